#pragma once

#include "ModalDriver.h"

// Steps that answer the program's own dialogs as a parent would, through their controls' names.
namespace DialogSteps {

// "Safety Check" (fPasswordDlg): types the password and presses OK.
ModalDriver::Step typePassword(const QString &password);
// The approval dialog (fApproveDlg): picks the choice, types the password and presses OK.
ModalDriver::Step approveAs(const char *choice, const QString &password);
// "Set Wisplet Password" (fGetPass): fills the four boxes and presses OK.
ModalDriver::Step fillSetUp(const QString &password, const QString &again, const QString &question,
                            const QString &answer);
// The forgotten-password window (fGetHint): types the answer and presses OK.
ModalDriver::Step answerHint(const QString &answer);
// The title window (dlgGetTitle): types the title and presses OK.
ModalDriver::Step typeTitle(const QString &title);
// "Time is Up!" (fTimePass): asks for the minutes, types the password and presses Continue.
ModalDriver::Step grant(int minutes, const QString &password);

} // namespace DialogSteps
