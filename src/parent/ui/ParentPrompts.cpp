#include "parent/ui/ParentPrompts.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordChange.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"

#include <QLabel>
#include <QLineEdit>

bool setUpParentPassword(ParentAccess &access)
{
    if (!fGetPass)
        return false;
    fGetPass->clearFields();
    centerOnScreen(fGetPass);
    if (showModal(fGetPass) != mrOk)
        return false;
    const PasswordChange::Result result =
        PasswordChange::save(access, fGetPass->passwordBox()->text(),
                             fGetPass->passwordAgainBox()->text(), fGetPass->questionBox()->text(),
                             fGetPass->answerBox()->text());
    // The dialog's boxes are not kept filled with the secrets once they are stored.
    fGetPass->clearFields();
    for (const QString &message : PasswordChange::messages(result))
        showMessage(message);
    return result == PasswordChange::Result::Saved;
}

void showForgottenPassword()
{
    const ParentAccess *access = ParentAccess::main();
    if (!fGetHint || !access)
        return;
    if (access->answerNeverSet()) {
        showMessage(answerNeverSetMessage());
        return;
    }
    fGetHint->clearFields();
    fGetHint->questionLabel()->setText(access->storedQuestion());
    fGetHint->setAccess(access);
    centerOnScreen(fGetHint);
    if (showModal(fGetHint) == mrOk && fGetHint->revealedPassword())
        showMessage(QStringLiteral(" Your password is: ") + *fGetHint->revealedPassword());
    fGetHint->clearFields();
}

QString answerNeverSetMessage()
{
    return QStringLiteral("No answer to the security question was ever set, so Wisplet cannot "
                          "show the password. Set a new password with its question and answer "
                          "(sudo wisplet-admin password).");
}
