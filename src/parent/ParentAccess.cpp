#include "parent/ParentAccess.h"

#include "parent/PasswordCrypto.h"
#include "platform/MachineSettings.h"
#include "platform/Notices.h"
#include "platform/Text.h"

#include <QMetaType>
#include <QVariant>

namespace {
ParentAccess *mainAccess = nullptr;

const QString passwordValue = QStringLiteral("parentAccess");
const QString questionValue = QStringLiteral("parentAccessHintQ");
const QString answerValue = QStringLiteral("parentAccessHintA");
} // namespace

void ParentAccess::load()
{
    auto store = MachineSettings::openForReading();
    if (!store) {
        showMessage(QStringLiteral("No Password registered."));
        return;
    }
    const std::pair<const QString *, QString *> values[] = {
        {&passwordValue, &FParentPassword},
        {&questionValue, &FHintQuestion},
        {&answerValue, &FHintAnswer},
    };
    for (const auto &[name, field] : values) {
        if (!store->contains(*name)) {
            field->clear();
            continue;
        }
        // The ini store gives a plain text back as QString; anything typed (@Variant, @ByteArray,
        // a list, @Invalid) stands for a registry value that is not a string.
        const QVariant v = store->value(*name);
        if (v.typeId() != QMetaType::QString) {
            showMessage(QStringLiteral("Exception reading Password"));
            return;
        }
        *field = v.toString();
    }
}

bool ParentAccess::save()
{
    auto store = MachineSettings::openForWriting();
    if (!store)
        return false;
    upgradeStoredForms();
    store->setValue(passwordValue, FParentPassword);
    store->setValue(questionValue, FHintQuestion);
    store->setValue(answerValue, FHintAnswer);
    if (!store->sync()) {
        showMessage(QStringLiteral("Failed to save password in registry."));
        return false;
    }
    return true;
}

bool ParentAccess::checkPassword(const QString &text) const
{
    if (FParentPassword.isEmpty())
        return text.isEmpty();
    if (PasswordCrypto::isVerifier(FParentPassword))
        return PasswordCrypto::verify(FParentPassword, text);
    return text == FParentPassword;
}

void ParentAccess::setFromPlain(const QString &password, const QString &question,
                                const QString &answer)
{
    FParentPassword = password.isEmpty() ? QString() : PasswordCrypto::makeVerifier(password);
    FHintQuestion = question;
    FHintAnswer = PasswordCrypto::seal(password, normalisedAnswer(answer));
}

std::optional<QString> ParentAccess::passwordForAnswer(const QString &answer) const
{
    if (PasswordCrypto::isSealed(FHintAnswer))
        return PasswordCrypto::open(FHintAnswer, normalisedAnswer(answer));
    // Values from before sealing: the answer and, with luck, the password are in clear.
    if (normalisedAnswer(answer) != normalisedAnswer(FHintAnswer))
        return std::nullopt;
    if (PasswordCrypto::isVerifier(FParentPassword))
        return std::nullopt;
    return FParentPassword;
}

QString ParentAccess::normalisedAnswer(const QString &answer)
{
    return Text::upperAscii(Text::trim(answer));
}

void ParentAccess::upgradeStoredForms()
{
    const bool passwordInClear =
        !FParentPassword.isEmpty() && !PasswordCrypto::isVerifier(FParentPassword);
    const bool passwordKnown = FParentPassword.isEmpty() || passwordInClear;
    if (!PasswordCrypto::isSealed(FHintAnswer)) {
        // Without the plain password there is nothing to seal; the answer is never kept in clear.
        FHintAnswer = passwordKnown
                          ? PasswordCrypto::seal(FParentPassword, normalisedAnswer(FHintAnswer))
                          : QString();
    }
    if (passwordInClear)
        FParentPassword = PasswordCrypto::makeVerifier(FParentPassword);
}

ParentAccess *ParentAccess::main()
{
    return mainAccess;
}

void ParentAccess::setMain(ParentAccess *access)
{
    mainAccess = access;
}
