#pragma once

// Ending the program is a request that the message loop carries out once the running handler
// has returned; a modal window opened after the request closes at once as cancelled.
namespace App {

void requestTerminate();
bool terminateRequested();

// The program's main loop announces itself, so the request ends it; without it (tests) the
// request only closes the modal windows and is remembered.
void setMainLoopRunning(bool running);
// The window layer closes its open modal windows through this when the request comes.
void setCloseModalsHook(void (*hook)());

// Tests only: forget an earlier request.
void resetTerminateForTests();

} // namespace App
