#include "parent/ParentAccess.h"

#include "parent/PasswordCrypto.h"
#include "platform/Authority.h"
#include "platform/MachineSettings.h"
#include "platform/Text.h"

#include <QMetaType>
#include <QVariant>

namespace {
ParentAccess *mainAccess = nullptr;

const QString passwordValue = QStringLiteral("parentAccess");
const QString questionValue = QStringLiteral("parentAccessHintQ");
const QString answerValue = QStringLiteral("parentAccessHintA");
} // namespace

ParentAccess::LoadResult ParentAccess::load()
{
    if (Authority::isNeeded())
        return loadThroughAuthority();
    auto store = MachineSettings::openForReading();
    if (!store)
        return LoadResult::NoStore;
    const std::pair<const QString *, QString *> values[] = {
        {&passwordValue, &m_storedPassword},
        {&questionValue, &m_storedQuestion},
        {&answerValue, &m_storedAnswer},
    };
    for (const auto &[name, field] : values) {
        if (!store->contains(*name)) {
            field->clear();
            continue;
        }
        // The ini store gives a plain text back as QString; anything typed (@Variant, @ByteArray,
        // a list, @Invalid) stands for a registry value that is not a string.
        const QVariant v = store->value(*name);
        if (v.typeId() != QMetaType::QString)
            return LoadResult::NotAString;
        *field = v.toString();
    }
    return LoadResult::Loaded;
}

QStringList ParentAccess::messages(LoadResult result) const
{
    const QString none = QStringLiteral("No Password registered.");
    switch (result) {
    case LoadResult::Loaded:
        break;
    case LoadResult::NoStore:
        return {none};
    case LoadResult::NotAString:
        return {QStringLiteral("Exception reading Password")};
    case LoadResult::AuthorityFailed:
        return {m_authorityError, none};
    }
    return {};
}

QStringList ParentAccess::messages(SaveResult result)
{
    const QString rights = QStringLiteral(
        "Could not access registry, you may need adminstrative rights on this machine.");
    switch (result) {
    case SaveResult::Saved:
        break;
    case SaveResult::StoreNotWritable:
        return {rights};
    case SaveResult::WriteFailed:
        return {QStringLiteral("Failed to save password in registry."), rights};
    }
    return {};
}

ParentAccess::SaveResult ParentAccess::save()
{
    if (Authority::isNeeded())
        return saveThroughAuthority();
    auto store = MachineSettings::openForWriting();
    if (!store)
        return SaveResult::StoreNotWritable;
    upgradeStoredForms();
    store->setValue(passwordValue, m_storedPassword);
    store->setValue(questionValue, m_storedQuestion);
    store->setValue(answerValue, m_storedAnswer);
    if (!store->sync())
        return SaveResult::WriteFailed;
    return SaveResult::Saved;
}

bool ParentAccess::checkPassword(const QString &text) const
{
    if (Authority::isNeeded()) {
        if (!Authority::call(QStringLiteral("check"), {text}).ok())
            return false;
        m_confirmed = text;
        return true;
    }
    if (m_storedPassword.isEmpty())
        return text.isEmpty();
    if (PasswordCrypto::isVerifier(m_storedPassword))
        return PasswordCrypto::verify(m_storedPassword, text);
    return text == m_storedPassword;
}

void ParentAccess::setFromPlain(const QString &password, const QString &question,
                                const QString &answer)
{
    if (Authority::isNeeded()) {
        m_newPassword = password;
        m_storedQuestion = question;
        m_newAnswer = answer;
        return;
    }
    m_storedPassword = password.isEmpty() ? QString() : PasswordCrypto::makeVerifier(password);
    m_storedQuestion = question;
    m_storedAnswer = PasswordCrypto::seal(password, normalisedAnswer(answer));
}

std::optional<QString> ParentAccess::passwordForAnswer(const QString &answer) const
{
    // An empty answer never reveals a password that is set (see answerNeverSet).
    if (hasPassword() && normalisedAnswer(answer).isEmpty())
        return std::nullopt;
    if (Authority::isNeeded()) {
        const Authority::Reply reply = Authority::call(QStringLiteral("reveal"), {answer});
        if (!reply.ok() || reply.fields.size() != 1)
            return std::nullopt;
        return reply.fields.first();
    }
    if (PasswordCrypto::isSealed(m_storedAnswer))
        return PasswordCrypto::open(m_storedAnswer, normalisedAnswer(answer));
    // Values from before sealing: the answer and, with luck, the password are in clear.
    if (normalisedAnswer(answer) != normalisedAnswer(m_storedAnswer))
        return std::nullopt;
    if (PasswordCrypto::isVerifier(m_storedPassword))
        return std::nullopt;
    return m_storedPassword;
}

bool ParentAccess::answerNeverSet() const
{
    // Through the authority nothing is held here; it keeps the rule for the values it stores.
    if (Authority::isNeeded() || !hasPassword())
        return false;
    if (PasswordCrypto::isSealed(m_storedAnswer))
        return PasswordCrypto::open(m_storedAnswer, QString()).has_value();
    return normalisedAnswer(m_storedAnswer).isEmpty();
}

QString ParentAccess::normalisedAnswer(const QString &answer)
{
    return Text::upperAscii(Text::trim(answer));
}

void ParentAccess::upgradeStoredForms()
{
    const bool passwordInClear =
        !m_storedPassword.isEmpty() && !PasswordCrypto::isVerifier(m_storedPassword);
    const bool passwordKnown = m_storedPassword.isEmpty() || passwordInClear;
    if (!PasswordCrypto::isSealed(m_storedAnswer)) {
        // Without the plain password there is nothing to seal; the answer is never kept in clear.
        m_storedAnswer =
            passwordKnown ? PasswordCrypto::seal(m_storedPassword, normalisedAnswer(m_storedAnswer))
                          : QString();
    }
    if (passwordInClear)
        m_storedPassword = PasswordCrypto::makeVerifier(m_storedPassword);
}

ParentAccess *ParentAccess::main()
{
    return mainAccess;
}

void ParentAccess::setMain(ParentAccess *access)
{
    mainAccess = access;
}

ParentAccess::LoadResult ParentAccess::loadThroughAuthority()
{
    const Authority::Reply reply = Authority::call(QStringLiteral("question"));
    m_registered = reply.ok();
    if (reply.ok() && reply.fields.size() == 1) {
        m_storedQuestion = reply.fields.first();
        return LoadResult::Loaded;
    }
    if (reply.exit != AuthorityProtocol::NotSetUp) {
        // The authority could not answer; without it nothing can be checked.
        m_authorityError = reply.error;
        return LoadResult::AuthorityFailed;
    }
    return LoadResult::NoStore;
}

ParentAccess::SaveResult ParentAccess::saveThroughAuthority()
{
    const Authority::Reply reply =
        Authority::call(QStringLiteral("set-password"),
                        {m_confirmed, m_newPassword, m_storedQuestion, m_newAnswer});
    if (!reply.ok())
        return SaveResult::StoreNotWritable;
    m_confirmed = m_newPassword;
    m_registered = true;
    return SaveResult::Saved;
}
