#include "schedule/PasswordChange.h"

#include "parent/ParentAccess.h"
#include "platform/Notices.h"
#include "platform/Text.h"

bool PasswordChange::save(ParentAccess &access, const QString &password, const QString &password2,
                          const QString &question, const QString &answer)
{
    if (password != password2) {
        showMessage(QStringLiteral(
            "The password was not re-entered exactly the same. Passwords are case sensitive."));
        return false;
    }
    access.setFromPlain(Text::trim(password), Text::trim(question), Text::trim(answer));
    if (!access.save()) {
        showMessage(QStringLiteral(
            "Could not access registry, you may need adminstrative rights on this machine."));
        return false;
    }
    return true;
}
