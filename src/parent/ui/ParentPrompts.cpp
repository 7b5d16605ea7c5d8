#include "parent/ui/ParentPrompts.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordChange.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"

#include <QLabel>
#include <QLineEdit>

bool setUpParentPassword(SetPasswordDialog *dialog, ParentAccess &access)
{
    if (!dialog)
        return false;
    dialog->clearFields();
    centerOnScreen(dialog);
    if (showModal(dialog) != mrOk)
        return false;
    const PasswordChange::Result result = PasswordChange::save(
        access, dialog->passwordBox()->text(), dialog->passwordAgainBox()->text(),
        dialog->questionBox()->text(), dialog->answerBox()->text());
    // The dialog's boxes are not kept filled with the secrets once they are stored.
    dialog->clearFields();
    for (const QString &message : PasswordChange::messages(result))
        showMessage(message);
    return result == PasswordChange::Result::Saved;
}

void showForgottenPassword(SecurityQuestionDialog *dialog)
{
    const ParentAccess *access = ParentAccess::main();
    if (!dialog || !access)
        return;
    if (access->answerNeverSet()) {
        showMessage(answerNeverSetMessage());
        return;
    }
    dialog->clearFields();
    dialog->questionLabel()->setText(access->storedQuestion());
    dialog->setAccess(access);
    centerOnScreen(dialog);
    if (showModal(dialog) == mrOk && dialog->revealedPassword())
        showMessage(QStringLiteral(" Your password is: ") + *dialog->revealedPassword());
    dialog->clearFields();
}

QString answerNeverSetMessage()
{
    return QStringLiteral("No answer to the security question was ever set, so Wisplet cannot "
                          "show the password. Set a new password with its question and answer "
                          "(sudo wisplet-admin password).");
}
