// The browser's own logic, run by the system test under a child's account in the protected
// build: the same start (Installation::enterDataFolder), the same stores and checks as the
// windows call, without the windows. Each command prints what it saw; exit 0 when it worked.
#include "filter/UrlParts.h"
#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/PasswordChange.h"
#include "platform/ActivityLog.h"
#include "platform/Authority.h"
#include "platform/Failure.h"
#include "platform/Installation.h"
#include "schedule/DailyAllowance.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/WeeklySchedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const QString notSetUp = Installation::enterDataFolder();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("paths")) {
        out << "store " << Installation::storePath() << "\n"
            << "data " << Installation::dataRoot() << "\n"
            << "authority " << Installation::authorityProgram() << "\n"
            << "group " << Installation::groupName() << "\n";
        return 0;
    }
    if (!notSetUp.isEmpty()) {
        out << notSetUp << "\n";
        return 1;
    }
    ParentAccess access;
    access.load();
    ParentAccess::setMain(&access);
    try {
        if (command == QLatin1String("where")) {
            // The working folder, and the local hour and offset the schedule would use.
            const QDateTime now = QDateTime::currentDateTime();
            out << QDir::currentPath() << "\n"
                << "hour " << now.time().hour() << " offset " << now.offsetFromUtc() << "\n";
            return 0;
        }
        if (command == QLatin1String("check") && args.size() == 2)
            return access.checkPassword(args.at(1)) ? 0 : 1;
        if (command == QLatin1String("sites")) {
            ParentSiteList list;
            for (int r = 0; r < list.count(); ++r)
                out << list.url(r) << "\t" << list.title(r) << "\n";
            return 0;
        }
        if (command == QLatin1String("locked")) {
            WeeklySchedule matrix;
            matrix.load(QStringLiteral("schedule.dat"));
            ScheduleEnforcement enforcement(&matrix);
            out << (enforcement.isLockedAt(QDateTime::currentDateTime()) ? "locked" : "allowed")
                << "\n";
            return 0;
        }
        if (command == QLatin1String("settings") && args.size() == 2) {
            // The settings button's prompt, then what the window saves: a locked hour (Sunday
            // 10:00) and a site added with the Add button, saved as the window saves them.
            if (!access.checkPassword(args.at(1))) {
                out << "Sorry that's not the right password.\n";
                return 1;
            }
            WeeklySchedule matrix;
            matrix.load(QStringLiteral("schedule.dat"));
            matrix.setSlot(7, 10, slotDisallowed);
            matrix.save(QStringLiteral("schedule.dat"));
            ParentSiteList list;
            list.insert(QStringLiteral("http://settings.example/"), QStringLiteral("Settings"));
            QString error;
            if (!list.saveChanges(&error)) {
                out << error << "\n";
                return 1;
            }
            return 0;
        }
        if (command == QLatin1String("change-password") && args.size() == 3) {
            // The Set Password tab, opened after the password prompt.
            if (!access.checkPassword(args.at(1)))
                return 1;
            const auto result = PasswordChange::save(
                access, args.at(2), args.at(2), QStringLiteral("Colour?"), QStringLiteral("Blue"));
            for (const QString &m : PasswordChange::messages(result))
                out << m << "\n";
            return result == PasswordChange::Result::Saved ? 0 : 1;
        }
        if (command == QLatin1String("forgot") && args.size() == 2) {
            // The forgotten-password dialog: the question, then the password for the answer.
            out << access.storedQuestion() << "\n";
            const auto password = access.passwordForAnswer(args.at(1));
            if (!password)
                return 1;
            out << *password << "\n";
            return 0;
        }
        if (command == QLatin1String("approve-site") && args.size() == 4) {
            // "The entire website": the password in the approval dialog, then the site address
            // with its title into the parent's list, written at once.
            if (!access.checkPassword(args.at(3))) {
                out << "Sorry that's not the right password.\n";
                return 1;
            }
            const UrlParts parts = UrlParts::split(args.at(1));
            ParentSiteList list;
            list.addSite(parts.protocol + QStringLiteral("://") + parts.host, args.at(2));
            out << "added " << list.currentURL() << "\n";
            return 0;
        }
        if (command == QLatin1String("browse") && args.size() == 4) {
            // What the navigation filter and the guard record in a run: a page shown, titled
            // and left after a minute, a refusal, a quiet frame refusal, "Ask later" and the
            // day's active time; written when the run ends.
            ActivityLog::openForProgram();
            ActivityLog *log = ActivityLog::current();
            if (!log) {
                out << "no record\n";
                return 1;
            }
            const QDateTime now = QDateTime::currentDateTime();
            const qint64 page = log->pageShown(now, QStringLiteral("main"), args.at(1), {});
            log->pageTitled(page, QStringLiteral("Kids page"));
            log->pageLeft(page, now.addSecs(60));
            log->refusal(now, QStringLiteral("main"), args.at(2), {}, ActivityLog::Frame::Main);
            log->refusal(now, QStringLiteral("main"), args.at(2) + QStringLiteral("frame"), {},
                         ActivityLog::Frame::Quiet);
            log->addRequest(now, QStringLiteral("main"), args.at(3), QStringLiteral("Later"));
            log->raiseActiveSeconds(now.date(), 600);
            ActivityLog::closeForProgram();
            return 0;
        }
        if (command == QLatin1String("active-seconds")) {
            // The day's count the guard starts from, read as the browser reads it.
            ActivityLog log;
            if (!log.open(ActivityLog::fileName(), ActivityLog::Access::ReadOnly)) {
                out << log.lastError() << "\n";
                return 1;
            }
            out << log.activeSeconds(QDate::currentDate()) << "\n";
            return 0;
        }
        if (command == QLatin1String("write-record") && args.size() == 2) {
            // The record's file written directly, as any program of the account could try.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
            db.setDatabaseName(ActivityLog::fileName());
            if (!db.open()) {
                out << db.lastError().text() << "\n";
                return 1;
            }
            QSqlQuery q(db);
            if (!q.exec(args.at(1))) {
                out << q.lastError().text() << "\n";
                return 1;
            }
            return 0;
        }
        if (command == QLatin1String("decide") && args.size() == 4) {
            // The Activity tab's Refuse (or Allow) of a waiting request, after the settings
            // window's password prompt.
            if (!access.checkPassword(args.at(3)))
                return 1;
            ActivityLog::openForProgram();
            ActivityLog *log = ActivityLog::current();
            const bool decided =
                log && log->decideRequest(args.at(1).toLongLong(), args.at(2),
                                          QDateTime::currentDateTime(), access.confirmedPassword());
            if (log && !decided)
                out << log->lastError() << "\n";
            ActivityLog::closeForProgram();
            return decided ? 0 : 1;
        }
        if (command == QLatin1String("allowance") && args.size() == 4) {
            // The Schedule tab's minutes a day for one weekday, saved as the window saves them.
            if (!access.checkPassword(args.at(1)))
                return 1;
            DailyAllowance allowance;
            allowance.load();
            allowance.setMinutes(args.at(2).toInt(), args.at(3).toInt());
            QString error;
            if (!allowance.save(DailyAllowance::fileName(), &error)) {
                out << error << "\n";
                return 1;
            }
            return 0;
        }
    } catch (const Failure &f) {
        out << f.message() << "\n";
        return 1;
    }
    out << "usage: wisplet-system-probe paths | where | check PASSWORD | sites | locked | "
           "approve-site URL TITLE PASSWORD | settings PASSWORD | change-password OLD NEW | "
           "forgot ANSWER | browse SHOWN REFUSED ASKED | active-seconds | write-record SQL | "
           "decide ID STATE "
           "PASSWORD | allowance PASSWORD DAY MINUTES\n";
    return 2;
}
