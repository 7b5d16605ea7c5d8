#include "authority/AuthorityService.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordChange.h"
#include "parent/SiteChanges.h"
#include "platform/AuthorityProtocol.h"
#include "platform/Failure.h"
#include "platform/MachineSettings.h"

#include <QDir>
#include <QFileInfo>

using Operation = AuthorityRequest::Operation;

namespace {

const QString notSetUp = QStringLiteral(
    "Wisplet is not set up for this account. A parent can set it up with: sudo wisplet-admin "
    "setup <name>");

} // namespace

AuthorityService::AuthorityService(Context context)
    : m_context(std::move(context))
{}

QString AuthorityService::attemptsFile(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("attempts"));
}

AuthorityService::Outcome AuthorityService::refuse(const AuthorityRequest &request, int exit,
                                                   const QString &why)
{
    if (m_context.logRefusal)
        m_context.logRefusal(
            QStringLiteral("refused ") + AuthorityRequest::operationName(request.operation()) +
            QStringLiteral(" for ") + m_context.login + QStringLiteral(": ") + why);
    return {exit, {}, why};
}

AuthorityService::Outcome AuthorityService::refuseUnreadable(const QString &operation,
                                                             const QString &why)
{
    if (m_context.logRefusal)
        m_context.logRefusal(QStringLiteral("refused ") + operation + QStringLiteral(" for ") +
                             m_context.login + QStringLiteral(": ") + why);
    return {AuthorityProtocol::BadRequest, {}, why};
}

AuthorityService::Outcome AuthorityService::run(const AuthorityRequest &request)
{
    using namespace AuthorityProtocol;
    if (m_context.login.isEmpty() || !QFileInfo(m_context.dataFolder).isDir())
        return refuse(request, NotSetUp,
                      QString(notSetUp).replace(QStringLiteral("<name>"),
                                                m_context.login.isEmpty() ? QStringLiteral("<name>")
                                                                          : m_context.login));
    MachineSettings::Status status = MachineSettings::Status::Ok;
    if (!MachineSettings::openForReading(&status) && status == MachineSettings::Status::NotReadable)
        return refuse(request, Failed,
                      QStringLiteral("cannot read the password store ") +
                          MachineSettings::filePath());
    ParentAccess access;
    access.load();
    if (!access.hasPassword())
        return refuse(request, NotSetUp, QStringLiteral("no parent password is registered"));
    if (request.operation() == Operation::Question)
        return {Ok, {access.storedQuestion()}, {}};

    AttemptLimiter limiter(attemptsFile(m_context.dataFolder), m_context.seams);
    QString revealed;
    QString error;
    const auto result = limiter.attempt(
        [&] {
            if (request.operation() != Operation::Reveal)
                return access.checkPassword(request.secret());
            const auto password = access.passwordForAnswer(request.secret());
            if (password)
                revealed = *password;
            return password.has_value();
        },
        &error);
    if (result == AttemptLimiter::Result::CannotRecord)
        return refuse(request, Failed, QStringLiteral("cannot record the attempt: ") + error);
    if (result == AttemptLimiter::Result::Wrong)
        return refuse(request, Refused,
                      request.operation() == Operation::Reveal
                          ? QStringLiteral("wrong answer to the security question")
                          : QStringLiteral("wrong password"));
    switch (request.operation()) {
    case Operation::Check:
        return {Ok, {}, {}};
    case Operation::Reveal:
        return {Ok, {revealed}, {}};
    case Operation::SetPassword:
        // The rule every place that sets a password keeps; the values arrive trimmed.
        if (const auto problem = PasswordChange::check(request.newPassword(), request.newPassword(),
                                                       request.answer());
            problem != PasswordChange::Result::Saved)
            return refuse(request, BadRequest,
                          PasswordChange::messages(problem).join(QLatin1Char(' ')));
        access.setFromPlain(request.newPassword(), request.question(), request.answer());
        if (access.save() != ParentAccess::SaveResult::Saved)
            return refuse(request, Failed,
                          QStringLiteral("cannot write the password store ") +
                              MachineSettings::filePath());
        return {Ok, {}, {}};
    default:
        return write(request);
    }
}

AuthorityService::Outcome AuthorityService::write(const AuthorityRequest &request)
{
    using namespace AuthorityProtocol;
    QDir folder(m_context.dataFolder);
    if (request.operation() == Operation::SaveSchedule) {
        try {
            ScheduleFile::applyChanges(folder.filePath(QStringLiteral("schedule.dat")),
                                       request.cells(), {});
        } catch (const Failure &f) {
            return refuse(request, Failed, f.message());
        }
        return {Ok, {}, {}};
    }
    QString error;
    if (!request.sites().applyToFile(folder.filePath(QStringLiteral("Sites.cds")), &error))
        return refuse(request, Failed, QStringLiteral("Sites.cds: ") + error);
    return {Ok, {}, {}};
}
