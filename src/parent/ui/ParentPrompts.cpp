#include "parent/ui/ParentPrompts.h"

#include "parent/ParentAccess.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Text.h"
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
    access.setFromPlain(Text::trim(fGetPass->passwordBox()->text()),
                        Text::trim(fGetPass->questionBox()->text()),
                        Text::trim(fGetPass->answerBox()->text()));
    // The dialog's boxes are not kept filled with the secrets once they are stored.
    fGetPass->clearFields();
    if (!access.save()) {
        showMessage(QStringLiteral(
            "Could not access registry, you may need adminstrative rights on this machine."));
        return false;
    }
    return true;
}

void showForgottenPassword()
{
    const ParentAccess *access = ParentAccess::main();
    if (!fGetHint || !access)
        return;
    fGetHint->clearFields();
    fGetHint->questionLabel()->setText(access->storedQuestion());
    fGetHint->setAccess(access);
    centerOnScreen(fGetHint);
    if (showModal(fGetHint) == mrOk && fGetHint->revealedPassword())
        showMessage(QStringLiteral(" Your password is: ") + *fGetHint->revealedPassword());
    fGetHint->clearFields();
}
