#pragma once

#include <QString>

class ParentAccess;
class SecurityQuestionDialog;
class SetPasswordDialog;

// Runs the set-password dialog and stores what the parent typed; true when a password was set
// and stored.
bool setUpParentPassword(SetPasswordDialog *dialog, ParentAccess &access);

// The forgotten-password flow on the main window's password store: the security question in
// dialog, and on the right answer the password in a message.
void showForgottenPassword(SecurityQuestionDialog *dialog);

// What the forgotten-password flow says instead of asking, when the stored answer is empty.
QString answerNeverSetMessage();
