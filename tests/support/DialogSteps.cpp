#include "DialogSteps.h"

namespace DialogSteps {

ModalDriver::Step typePassword(const QString &password)
{
    return ModalDriver::seq({ModalDriver::setText(QStringLiteral("edPassword"), password),
                             ModalDriver::click(QStringLiteral("OKBtn"))});
}

ModalDriver::Step approveAs(const char *choice, const QString &password)
{
    return ModalDriver::seq({ModalDriver::check(QLatin1String(choice)),
                             ModalDriver::setText(QStringLiteral("edPassword"), password),
                             ModalDriver::click(QStringLiteral("OKBtn"))});
}

ModalDriver::Step fillSetUp(const QString &password, const QString &again, const QString &question,
                            const QString &answer)
{
    return ModalDriver::seq({ModalDriver::setText(QStringLiteral("edPassword"), password),
                             ModalDriver::setText(QStringLiteral("edPassword2"), again),
                             ModalDriver::setText(QStringLiteral("edHintQ"), question),
                             ModalDriver::setText(QStringLiteral("edHintA"), answer),
                             ModalDriver::click(QStringLiteral("btnOK"))});
}

ModalDriver::Step answerHint(const QString &answer)
{
    return ModalDriver::seq({ModalDriver::setText(QStringLiteral("edHintA"), answer),
                             ModalDriver::click(QStringLiteral("btnOK"))});
}

ModalDriver::Step typeTitle(const QString &title)
{
    return ModalDriver::seq({ModalDriver::setText(QStringLiteral("edTitle"), title),
                             ModalDriver::click(QStringLiteral("OKBtn"))});
}

ModalDriver::Step grant(int minutes, const QString &password)
{
    return ModalDriver::seq(
        {ModalDriver::setText(QStringLiteral("cbTime"), QString::number(minutes)),
         ModalDriver::setText(QStringLiteral("edPassword"), password),
         ModalDriver::click(QStringLiteral("btnContinue"))});
}

} // namespace DialogSteps
