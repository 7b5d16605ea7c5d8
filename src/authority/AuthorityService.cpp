#include "authority/AuthorityService.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordChange.h"
#include "parent/SiteChanges.h"
#include "platform/ActivityLog.h"
#include "platform/AuthorityProtocol.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Installation.h"
#include "platform/MachineSettings.h"
#include "schedule/DailyAllowance.h"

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

AuthorityService::~AuthorityService() = default;

QDateTime AuthorityService::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_context.seams.now(), Clock::machineTimeZone());
}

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
    case Operation::DecideRequest:
        return decideRequest(request);
    case Operation::SaveAllowance:
        return saveAllowance(request);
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

std::unique_ptr<ActivityLog> AuthorityService::openRecord(QString *why) const
{
    const QString path = QDir(m_context.dataFolder).filePath(ActivityLog::fileName());
    // Made by this program, a file would belong to the child's account (see ActivityLog).
    if (Installation::isProtected() && !ActivityLog::sideFilesInPlace(path, why)) {
        *why += QStringLiteral("; a parent can set the record up with: sudo wisplet-admin setup ") +
                m_context.login;
        return nullptr;
    }
    if (!QFileInfo::exists(path)) {
        *why = path + QStringLiteral(" is missing");
        return nullptr;
    }
    auto log = std::make_unique<ActivityLog>();
    if (!log->open(path)) {
        *why = path + QStringLiteral(": ") + log->lastError();
        return nullptr;
    }
    return log;
}

AuthorityService::Outcome AuthorityService::decideRequest(const AuthorityRequest &request)
{
    using namespace AuthorityProtocol;
    QString why;
    const auto log = openRecord(&why);
    if (!log)
        return refuse(request, Failed, why);
    if (!log->decideRequest(request.requestId(), request.state(), now()))
        return refuse(request, BadRequest,
                      QStringLiteral("there is no open request ") +
                          QString::number(request.requestId()));
    return {Ok, {}, {}};
}

AuthorityService::Outcome AuthorityService::saveAllowance(const AuthorityRequest &request)
{
    using namespace AuthorityProtocol;
    QString error;
    const QString path = QDir(m_context.dataFolder).filePath(DailyAllowance::fileName());
    if (!DailyAllowance::applyChanges(path, request.allowance(), &error))
        return refuse(request, Failed, DailyAllowance::fileName() + QStringLiteral(": ") + error);
    return {Ok, {}, {}};
}

AuthorityService::Outcome AuthorityService::startRecording()
{
    using namespace AuthorityProtocol;
    const auto refuseRecord = [this](int exit, const QString &why) {
        if (m_context.logRefusal)
            m_context.logRefusal(QStringLiteral("refused record for ") + m_context.login +
                                 QStringLiteral(": ") + why);
        return Outcome{exit, {}, why};
    };
    if (m_context.login.isEmpty() || !QFileInfo(m_context.dataFolder).isDir())
        return refuseRecord(NotSetUp, QString(notSetUp).replace(QStringLiteral("<name>"),
                                                                m_context.login.isEmpty()
                                                                    ? QStringLiteral("<name>")
                                                                    : m_context.login));
    QString why;
    m_record = openRecord(&why);
    if (!m_record)
        return refuseRecord(Failed, why);
    // The only pruning: at the start of a run, by the days the parent keeps.
    m_record->prune(now(), ActivityLog::keepDays());
    m_pages.clear();
    m_entries = 0;
    return {Ok, {}, {}};
}

AuthorityService::Outcome AuthorityService::recordLine(QByteArrayView line)
{
    using namespace AuthorityProtocol;
    using Kind = AuthorityRequest::RecordEntry::Kind;
    const auto refuseLine = [this](const QString &why) {
        if (m_context.logRefusal)
            m_context.logRefusal(QStringLiteral("refused record for ") + m_context.login +
                                 QStringLiteral(": ") + why);
        return Outcome{BadRequest, {}, why};
    };
    if (!m_record)
        return refuseLine(QStringLiteral("the record is not open"));
    if (++m_entries > MaxRecordEntries)
        return refuseLine(QStringLiteral("too many entries for one run"));
    QString error;
    const auto entry = AuthorityRequest::parseRecord(line, now(), &error);
    if (!entry)
        return refuseLine(error);
    const QStringList &t = entry->texts;
    ActivityLog &log = *m_record;
    switch (entry->kind) {
    case Kind::Page:
        if (m_pages.contains(entry->handle))
            return refuseLine(QStringLiteral("a page's handle is used once"));
        m_pages.insert(entry->handle, log.pageShown(entry->time, t.at(0), t.at(1), t.at(2)));
        break;
    case Kind::Title:
    case Kind::Left: {
        // Only a page of this session: the rows of other runs are never changed.
        const auto row = m_pages.constFind(entry->handle);
        if (row == m_pages.cend())
            return refuseLine(QStringLiteral("no page of this run has that handle"));
        if (entry->kind == Kind::Title)
            log.pageTitled(*row, t.at(0));
        else
            log.pageLeft(*row, entry->time);
        break;
    }
    case Kind::Refusal:
        log.refusal(entry->time, t.at(0), t.at(1), t.at(2),
                    t.at(3) == QLatin1String("main") ? ActivityLog::Frame::Main
                                                     : ActivityLog::Frame::Quiet);
        break;
    case Kind::Approval:
        log.approval(entry->time, t.at(0), t.at(1), t.at(2), t.at(3));
        break;
    case Kind::TimeUp:
        log.timeUp(entry->time, t.at(0), t.at(1));
        break;
    case Kind::Extension:
        log.extension(entry->time, int(entry->number), entry->until);
        break;
    case Kind::WrongPassword:
        log.wrongPassword(entry->time, t.at(0));
        break;
    case Kind::Ask:
        log.addRequest(entry->time, t.at(0), t.at(1), t.at(2));
        break;
    case Kind::Active:
        log.raiseActiveSeconds(entry->time.date(), entry->number);
        break;
    }
    return {Ok, {}, {}};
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
