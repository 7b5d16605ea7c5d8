#pragma once

// Ending the program is a request that the message loop carries out once the running handler
// has returned; a modal window opened after the request closes at once as cancelled.
namespace App {

void RequestTerminate();
bool TerminateRequested();
// Tests only: forget an earlier request.
void ResetTerminateForTests();

} // namespace App
