#pragma once

// Creates the program's windows once, in their fixed order, and destroys them at the end.
namespace Startup {

void createWindows();
void destroyWindows();

} // namespace Startup
