// What wisplet-authority does for a child's account, run in-process on a temporary data folder
// and store, with the clock and the waits as seams (the system test runs the real program).
#include "FolderFixture.h"

#include "authority/AttemptLimiter.h"
#include "authority/AuthorityRequest.h"
#include "authority/AuthorityService.h"
#include "parent/ParentAccess.h"
#include "parent/SitesFile.h"
#include "platform/ActivityLog.h"
#include "platform/AuthorityProtocol.h"
#include "platform/Clock.h"
#include "schedule/DailyAllowance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace AuthorityProtocol;

namespace {
const QString password = QStringLiteral("Open Sesame");
const QString question = QStringLiteral("First pet?");
const QString answer = QStringLiteral("Rex");

QByteArray wire(const QStringList &fields)
{
    return encode(fields);
}
} // namespace

class TestAuthorityService : public QObject, public FolderFixture {
    Q_OBJECT

    qint64 clock = 1'700'000'000'000; // milliseconds
    QList<qint64> sleeps;
    QStringList refusals;

    AuthorityService service(const QString &dataFolder = QString())
    {
        return AuthorityService({QStringLiteral("alice"),
                                 dataFolder.isNull() ? folder->path() : dataFolder,
                                 {[this] { return clock; },
                                  [this](qint64 s) {
                                      sleeps.append(s);
                                      clock += s;
                                  }},
                                 [this](const QString &line) { refusals.append(line); }});
    }

    AuthorityService::Outcome ask(const char *operation, const QStringList &fields,
                                  AuthorityService *s = nullptr)
    {
        QString error;
        const auto request =
            AuthorityRequest::parse(QString::fromLatin1(operation), wire(fields), &error);
        if (!request)
            return {BadRequest, {}, error};
        if (s)
            return s->run(*request);
        AuthorityService own = service();
        return own.run(*request);
    }

    QList<SiteRecord> sites() const
    {
        return SitesFile::read(folder->read(QStringLiteral("Sites.cds")))
            .value_or(QList<SiteRecord>{{QStringLiteral("unreadable"), {}}});
    }

private slots:
    void init()
    {
        openFolder();
        TestSupport::storePassword(password, question, answer);
        sleeps.clear();
        refusals.clear();
    }
    void cleanup() { closeFolder(); }

    void requestsOfTheWrongFormAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("unknown operation") << "delete-all" << QStringList{password};
        QTest::newRow("operation in capitals") << "CHECK" << QStringList{password};
        QTest::newRow("check without a password") << "check" << QStringList{};
        QTest::newRow("check with two fields")
            << "check" << QStringList{password, QStringLiteral("x")};
        QTest::newRow("question with input") << "question" << QStringList{QStringLiteral("x")};
        QTest::newRow("add-site without a title")
            << "add-site" << QStringList{password, QStringLiteral("a")};
        QTest::newRow("add-site with a blank address")
            << "add-site" << QStringList{password, QStringLiteral("  "), QStringLiteral("T")};
        QTest::newRow("save-sites with a change cut short")
            << "save-sites" << QStringList{password, QStringLiteral("+"), QStringLiteral("a")};
        QTest::newRow("save-sites with a change that is neither + nor -")
            << "save-sites"
            << QStringList{password, QStringLiteral("*"), QStringLiteral("a"), QStringLiteral("T")};
        QTest::newRow("save-schedule with an offset past the week")
            << "save-schedule" << QStringList{password, QStringLiteral("168"), QStringLiteral("1")};
        QTest::newRow("save-schedule with a negative offset")
            << "save-schedule" << QStringList{password, QStringLiteral("-1"), QStringLiteral("1")};
        QTest::newRow("save-schedule with a value over a byte")
            << "save-schedule" << QStringList{password, QStringLiteral("0"), QStringLiteral("256")};
        QTest::newRow("save-schedule with a sign")
            << "save-schedule" << QStringList{password, QStringLiteral("+5"), QStringLiteral("1")};
        QTest::newRow("save-schedule with a blank")
            << "save-schedule" << QStringList{password, QStringLiteral("5 "), QStringLiteral("1")};
        QTest::newRow("save-schedule with a value missing")
            << "save-schedule" << QStringList{password, QStringLiteral("5")};
        QTest::newRow("set-password to an empty password")
            << "set-password"
            << QStringList{password, QStringLiteral("   "), QStringLiteral("Q"),
                           QStringLiteral("A")};
        QTest::newRow("set-password without the answer")
            << "set-password" << QStringList{password, QStringLiteral("new"), QStringLiteral("Q")};
        QTest::newRow("decide-request without a state")
            << "decide-request" << QStringList{password, QStringLiteral("1")};
        QTest::newRow("decide-request of request 0")
            << "decide-request"
            << QStringList{password, QStringLiteral("0"), QStringLiteral("refused")};
        QTest::newRow("decide-request of a negative request")
            << "decide-request"
            << QStringList{password, QStringLiteral("-3"), QStringLiteral("refused")};
        QTest::newRow("decide-request of a request past 18 digits")
            << "decide-request"
            << QStringList{password, QStringLiteral("1234567890123456789"),
                           QStringLiteral("refused")};
        QTest::newRow("decide-request back to open")
            << "decide-request"
            << QStringList{password, QStringLiteral("1"), QStringLiteral("open")};
        QTest::newRow("decide-request with a state in capitals")
            << "decide-request"
            << QStringList{password, QStringLiteral("1"), QStringLiteral("Refused")};
        QTest::newRow("save-allowance with a day missing its minutes")
            << "save-allowance" << QStringList{password, QStringLiteral("1")};
        QTest::newRow("save-allowance for weekday 0")
            << "save-allowance" << QStringList{password, QStringLiteral("0"), QStringLiteral("30")};
        QTest::newRow("save-allowance for weekday 8")
            << "save-allowance" << QStringList{password, QStringLiteral("8"), QStringLiteral("30")};
        QTest::newRow("save-allowance past a day's minutes")
            << "save-allowance"
            << QStringList{password, QStringLiteral("1"), QStringLiteral("1441")};
        QTest::newRow("save-allowance with negative minutes")
            << "save-allowance" << QStringList{password, QStringLiteral("1"), QStringLiteral("-1")};
        QTest::newRow("save-allowance with a day twice")
            << "save-allowance"
            << QStringList{password, QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("1"),
                           QStringLiteral("0")};
        QTest::newRow("the record stream is no one-shot operation") << "record" << QStringList{};
    }
    void requestsOfTheWrongFormAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, fields);
        QString error;
        QVERIFY(!AuthorityRequest::parse(operation, wire(fields), &error));
        QVERIFY(!error.isEmpty());
    }

    void theRightPasswordPassesAndAWrongOneIsRefusedAndLogged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("exit");
        QTest::newRow("the password") << password << int(Ok);
        QTest::newRow("other case") << password.toLower() << int(Refused);
        QTest::newRow("a blank after it") << password + QLatin1Char(' ') << int(Refused);
        QTest::newRow("empty") << QString() << int(Refused);
    }
    void theRightPasswordPassesAndAWrongOneIsRefusedAndLogged()
    {
        QFETCH(QString, typed);
        QFETCH(int, exit);
        QCOMPARE(ask("check", {typed}).exit, exit);
        if (exit == Ok) {
            QVERIFY(refusals.isEmpty());
        } else {
            QCOMPARE(refusals.size(), 1);
            QVERIFY2(refusals.first().contains(QStringLiteral("check for alice")),
                     qPrintable(refusals.first()));
            // The log names what was refused, never what was typed.
            QVERIFY(typed.isEmpty() || !refusals.first().contains(typed));
        }
    }

    void wrongPasswordsWaitLongerAndLonger()
    {
        QList<qint64> waits;
        for (int i = 1; i <= 13; ++i) {
            sleeps.clear();
            QCOMPARE(ask("check", {QStringLiteral("guess %1").arg(i)}).exit, int(Refused));
            waits.append(sleeps.isEmpty() ? 0 : sleeps.first() / 1000);
        }
        QCOMPARE(waits, (QList<qint64>{0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 60, 60}));
        // The right password waits its turn too, and clears the count.
        sleeps.clear();
        QCOMPARE(ask("check", {password}).exit, int(Ok));
        QCOMPARE(sleeps, QList<qint64>{60'000});
        sleeps.clear();
        QCOMPARE(ask("check", {QStringLiteral("typo")}).exit, int(Refused));
        QVERIFY(sleeps.isEmpty());
    }

    void timeAlreadyWaitedCounts()
    {
        for (int i = 0; i < 8; ++i)
            ask("check", {QStringLiteral("guess")});
        clock += 3'250; // the wait after eight is 8 s
        sleeps.clear();
        ask("check", {QStringLiteral("guess")});
        QCOMPARE(sleeps, QList<qint64>{4'750});
    }

    void aTryIsCountedBeforeItIsChecked()
    {
        AttemptLimiter limiter(AuthorityService::attemptsFile(folder->path()),
                               {[this] { return clock; }, [](qint64) {}});
        QByteArray during;
        QString error;
        const auto result = limiter.attempt(
            [&] {
                during = folder->read(QStringLiteral("attempts"));
                return false;
            },
            &error);
        QCOMPARE(result, AttemptLimiter::Result::Wrong);
        // Ending the program during the check would leave the try counted.
        QCOMPARE(during, QByteArray::number(1) + ' ' + QByteArray::number(clock) + '\n');
    }

    void aDamagedAttemptRecordCountsAsManyWrongTries()
    {
        folder->write(QStringLiteral("attempts"), "zero, honestly");
        QCOMPARE(ask("check", {password}).exit, int(Ok));
        QCOMPARE(sleeps, QList<qint64>{AttemptLimiter::MaxWait * 1000});
    }

    void anAttemptThatCannotBeRecordedIsNotChecked()
    {
        QDir().mkdir(folder->file(QStringLiteral("attempts")));
        const auto outcome = ask("check", {password});
        QCOMPARE(outcome.exit, int(Failed));
        QVERIFY(outcome.message.contains(QStringLiteral("cannot record")));
    }

    void securityAnswerRevealsThePasswordAndWrongAnswersCount()
    {
        auto outcome = ask("reveal", {QStringLiteral("  rex ")});
        QCOMPARE(outcome.exit, int(Ok));
        QCOMPARE(outcome.fields, QStringList{password});
        for (int i = 0; i < AttemptLimiter::FreeTries; ++i)
            QCOMPARE(ask("reveal", {QStringLiteral("Fido")}).exit, int(Refused));
        sleeps.clear();
        QCOMPARE(ask("check", {QStringLiteral("x")}).exit, int(Refused));
        QCOMPARE(sleeps, QList<qint64>{1000});
        QCOMPARE(ask("question", {}).fields, QStringList{question});
    }

    void sitesChangeOnlyWithThePasswordAndKeepOtherWriters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong password") << QStringLiteral("nope");
        QTest::newRow("right password") << password;
    }
    void sitesChangeOnlyWithThePasswordAndKeepOtherWriters()
    {
        QFETCH(QString, typed);
        const QList<SiteRecord> before{{QStringLiteral("http://a.example"), QStringLiteral("A")},
                                       {QStringLiteral("http://b.example"), QStringLiteral("B")}};
        folder->write(QStringLiteral("Sites.cds"), SitesFile::write(before));
        const QByteArray bytes = folder->read(QStringLiteral("Sites.cds"));
        const bool right = typed == password;
        QCOMPARE(
            ask("add-site", {typed, QStringLiteral("http://c.example"), QStringLiteral("C")}).exit,
            int(right ? Ok : Refused));
        QCOMPARE(ask("save-sites", {typed, QStringLiteral("-"), QStringLiteral("http://a.example"),
                                    QStringLiteral("A"), QStringLiteral("+"),
                                    QStringLiteral("http://d.example"), QStringLiteral("D\tmine")})
                     .exit,
                 int(right ? Ok : Refused));
        if (!right) {
            QCOMPARE(folder->read(QStringLiteral("Sites.cds")), bytes);
            return;
        }
        QCOMPARE(sites(), (QList<SiteRecord>{
                              {QStringLiteral("http://b.example"), QStringLiteral("B")},
                              {QStringLiteral("http://c.example"), QStringLiteral("C")},
                              {QStringLiteral("http://d.example"), QStringLiteral("D\tmine")}}));
    }

    void scheduleChangesOnlyTheCellsAsked()
    {
        QByteArray disk(168, '\0');
        disk[100] = 1;
        folder->write(QStringLiteral("schedule.dat"), disk);
        QCOMPARE(ask("save-schedule",
                     {QStringLiteral("wrong"), QStringLiteral("0"), QStringLiteral("1")})
                     .exit,
                 int(Refused));
        QCOMPARE(folder->read(QStringLiteral("schedule.dat")), disk);
        QCOMPARE(ask("save-schedule",
                     {password, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("23"),
                      QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("1")})
                     .exit,
                 int(Ok));
        QByteArray expected = disk;
        expected[0] = 1;
        expected[23] = 1;
        QCOMPARE(folder->read(QStringLiteral("schedule.dat")), expected);
    }

    void passwordChangeNeedsTheCurrentPassword()
    {
        const QByteArray store = [&] {
            QFile f(folder->settingsFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QCOMPARE(ask("set-password", {QStringLiteral("wrong"), QStringLiteral("New One"),
                                      QStringLiteral("Colour?"), QStringLiteral("Blue")})
                     .exit,
                 int(Refused));
        QFile f(folder->settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), store);
        QCOMPARE(ask("set-password", {password, QStringLiteral("  New One "),
                                      QStringLiteral(" Colour? "), QStringLiteral("Blue")})
                     .exit,
                 int(Ok));
        QCOMPARE(ask("check", {password}).exit, int(Refused));
        QCOMPARE(ask("check", {QStringLiteral("New One")}).exit, int(Ok));
        QCOMPARE(ask("question", {}).fields, QStringList{QStringLiteral("Colour?")});
        QCOMPARE(ask("reveal", {QStringLiteral("blue")}).fields,
                 QStringList{QStringLiteral("New One")});
        // The same rule as the dialogs: a password with an empty answer is refused.
        QCOMPARE(ask("set-password", {QStringLiteral("New One"), QStringLiteral("Other"),
                                      QStringLiteral("Q"), QStringLiteral("  ")})
                     .exit,
                 int(BadRequest));
        QCOMPARE(ask("check", {QStringLiteral("New One")}).exit, int(Ok));
        QCOMPARE(ask("reveal", {QString()}).exit, int(Refused));
    }

    // Record lines as the browser writes them, near the service's clock.
    QString at(qint64 secondsFromNow) const
    {
        return ActivityLog::timeText(QDateTime::fromMSecsSinceEpoch(clock, Clock::machineTimeZone())
                                         .addSecs(secondsFromNow));
    }
    QString today() const
    {
        return QDateTime::fromMSecsSinceEpoch(clock, Clock::machineTimeZone())
            .date()
            .toString(Qt::ISODate);
    }
    QByteArray line(const QStringList &fields) const
    {
        return AuthorityProtocol::encodeLine(fields).chopped(1);
    }

    void recordLinesOfTheWrongFormAreRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        const QString a = QStringLiteral("http://a.example/");
        QTest::newRow("empty line") << QByteArray();
        QTest::newRow("a kind only the log knows")
            << line({QStringLiteral("update"), at(0), QStringLiteral("updated"), a});
        QTest::newRow("SQL for a kind") << QByteArray("DELETE FROM pages");
        QTest::newRow("a raw blank inside a field")
            << QByteArray("page 1 ") + at(0).toLatin1() + " main http://a .example/ T";
        QTest::newRow("a field that is not percent-encoded")
            << line({QStringLiteral("wrong-password"), at(0)}) + " fPass/Dlg";
        QTest::newRow("a field too few") << line(
            {QStringLiteral("page"), QStringLiteral("1"), at(0), QStringLiteral("main"), a});
        QTest::newRow("a field too many")
            << line({QStringLiteral("ask"), at(0), QStringLiteral("main"), a, QStringLiteral("T"),
                     QStringLiteral("allowed site")});
        QTest::newRow("handle 0") << line(
            {QStringLiteral("page"), QStringLiteral("0"), at(0), QStringLiteral("main"), a, {}});
        QTest::newRow("a handle with a sign")
            << line({QStringLiteral("left"), QStringLiteral("+1"), at(0)});
        QTest::newRow("a time without seconds")
            << line({QStringLiteral("wrong-password"), at(0).left(16), QStringLiteral("fP")});
        QTest::newRow("a time with a zone") << line(
            {QStringLiteral("wrong-password"), at(0) + QStringLiteral("Z"), QStringLiteral("fP")});
        QTest::newRow("a time of no calendar")
            << line({QStringLiteral("wrong-password"), QStringLiteral("2023-02-30T10:00:00"),
                     QStringLiteral("fP")});
        QTest::newRow("a time two days ago")
            << line({QStringLiteral("wrong-password"), at(-2 * 86400), QStringLiteral("fP")});
        QTest::newRow("a time two days ahead (never pruned)") << line({QStringLiteral("refusal"),
                                                                       at(2 * 86400),
                                                                       QStringLiteral("main"),
                                                                       a,
                                                                       {},
                                                                       QStringLiteral("main")});
        QTest::newRow("an unknown window") << line({QStringLiteral("refusal"),
                                                    at(0),
                                                    QStringLiteral("settings"),
                                                    a,
                                                    {},
                                                    QStringLiteral("main")});
        QTest::newRow("an unknown frame") << line({QStringLiteral("refusal"),
                                                   at(0),
                                                   QStringLiteral("main"),
                                                   a,
                                                   {},
                                                   QStringLiteral("top")});
        QTest::newRow("a blank address") << line(
            {QStringLiteral("ask"), at(0), QStringLiteral("main"), QStringLiteral(" "), {}});
        QTest::newRow("an address past 4096 characters")
            << line({QStringLiteral("ask"),
                     at(0),
                     QStringLiteral("main"),
                     a + QString(4096, QLatin1Char('x')),
                     {}});
        QTest::newRow("a title past 1024 characters")
            << line({QStringLiteral("ask"), at(0), QStringLiteral("main"), a,
                     QString(1025, QLatin1Char('t'))});
        QTest::newRow("a line past 16 KiB") << QByteArray("title 1 ") + QByteArray(16 * 1024, 'x');
        QTest::newRow("an unknown approval scope")
            << line({QStringLiteral("approval"), at(0), QStringLiteral("main"), a,
                     QStringLiteral("every site"), a});
        QTest::newRow("an unknown time-is-up reason") << line(
            {QStringLiteral("time-up"), at(0), QStringLiteral("bedtime"), QStringLiteral("ended")});
        QTest::newRow("an extension past a day")
            << line({QStringLiteral("extension"), at(0), QStringLiteral("1441"), at(60)});
        QTest::newRow("an empty prompt") << line({QStringLiteral("wrong-password"), at(0), {}});
        QTest::newRow("active time of a day given as a time")
            << line({QStringLiteral("active"), at(0), QStringLiteral("60")});
        QTest::newRow("active time past a day's seconds")
            << line({QStringLiteral("active"), today(), QStringLiteral("86401")});
    }
    void recordLinesOfTheWrongFormAreRefused()
    {
        QFETCH(QByteArray, line);
        QString error;
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock, Clock::machineTimeZone());
        QVERIFY(!AuthorityRequest::parseRecord(line, now, &error));
        QVERIFY(!error.isEmpty());
    }

    void theRecordOnlyGrows()
    {
        const QString path = folder->file(ActivityLog::fileName());
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock, Clock::machineTimeZone());
        {
            ActivityLog earlier;
            QVERIFY(earlier.open(path));
            // A page of an earlier run, and one older than the days kept.
            QVERIFY(earlier.pageShown(now.addSecs(-3600), QStringLiteral("main"),
                                      QStringLiteral("http://earlier.example/"),
                                      QStringLiteral("Earlier")) == 1);
            earlier.pageShown(now.addDays(-ActivityLog::DefaultKeepDays - 1),
                              QStringLiteral("main"), QStringLiteral("http://old.example/"), {});
            earlier.raiseActiveSeconds(now.date(), 900);
        }
        AuthorityService s = service();
        QCOMPARE(s.startRecording().exit, int(Ok));
        const QString a = QStringLiteral("http://a.example/page");
        const auto send = [&](const QStringList &fields) {
            return s.recordLine(line(fields)).exit;
        };
        QCOMPARE(send({QStringLiteral("page"),
                       QStringLiteral("1"),
                       at(0),
                       QStringLiteral("main"),
                       a,
                       {}}),
                 int(Ok));
        QCOMPARE(send({QStringLiteral("title"), QStringLiteral("1"), QStringLiteral("A page")}),
                 int(Ok));
        QCOMPARE(send({QStringLiteral("left"), QStringLiteral("1"), at(90)}), int(Ok));
        QCOMPARE(send({QStringLiteral("refusal"),
                       at(1),
                       QStringLiteral("popup"),
                       QStringLiteral("http://b.example/'); DROP TABLE pages; --"),
                       {},
                       QStringLiteral("quiet")}),
                 int(Ok));
        QCOMPARE(send({QStringLiteral("ask"), at(2), QStringLiteral("main"), a,
                       QStringLiteral("Later")}),
                 int(Ok));
        QCOMPARE(send({QStringLiteral("active"), today(), QStringLiteral("60")}), int(Ok));
        // The same handle again would name a second row as the first.
        QCOMPARE(send({QStringLiteral("page"),
                       QStringLiteral("1"),
                       at(3),
                       QStringLiteral("main"),
                       a,
                       {}}),
                 int(BadRequest));

        AuthorityService next = service();
        QCOMPARE(next.startRecording().exit, int(Ok));
        // Handle 1 was the first session's: this one may not retitle it, nor the earlier run's
        // row 1.
        QCOMPARE(next.recordLine(line({QStringLiteral("title"), QStringLiteral("1"),
                                       QStringLiteral("Forged")}))
                     .exit,
                 int(BadRequest));
        QVERIFY(!refusals.isEmpty());

        ActivityLog read;
        QVERIFY(read.open(path, ActivityLog::Access::ReadOnly));
        const auto rows = read.day(now.date()) + read.day(now.date().addDays(-1));
        QStringList seen;
        for (const ActivityLog::Entry &e : rows)
            seen << e.kind + QLatin1Char(' ') + e.address + QLatin1Char(' ') + e.title +
                        QLatin1Char(' ') + QString::number(e.seconds);
        seen.sort();
        QCOMPARE(seen, (QStringList{QStringLiteral("page http://a.example/page A page 90"),
                                    QStringLiteral("page http://earlier.example/ Earlier 0"),
                                    QStringLiteral("refusal http://b.example/'); DROP TABLE "
                                                   "pages; --  0")}));
        // The old row went at the session's start; the day's count never goes down.
        QVERIFY(read.day(now.addDays(-ActivityLog::DefaultKeepDays - 1).date()).isEmpty());
        QCOMPARE(read.activeSeconds(now.date()), 900);
        const auto requests = read.requests(true);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().title, QStringLiteral("Later"));
    }

    void aRequestIsDecidedOnlyWithThePassword()
    {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock, Clock::machineTimeZone());
        qint64 id = 0;
        {
            ActivityLog log;
            QVERIFY(log.open(folder->file(ActivityLog::fileName())));
            id = log.addRequest(now, QStringLiteral("main"), QStringLiteral("http://a.example/"),
                                {});
        }
        const QString number = QString::number(id);
        QCOMPARE(
            ask("decide-request", {QStringLiteral("nope"), number, QStringLiteral("refused")}).exit,
            int(Refused));
        ActivityLog log;
        QVERIFY(log.open(folder->file(ActivityLog::fileName()), ActivityLog::Access::ReadOnly));
        QCOMPARE(log.request(id)->state, QStringLiteral("open"));
        QCOMPARE(ask("decide-request", {password, number, QStringLiteral("allowed page")}).exit,
                 int(Ok));
        QCOMPARE(log.request(id)->state, QStringLiteral("allowed page"));
        QCOMPARE(log.request(id)->decided, now);
        // Decided once: a second decision, or one of a request that is not there, is refused.
        QCOMPARE(ask("decide-request", {password, number, QStringLiteral("refused")}).exit,
                 int(BadRequest));
        QCOMPARE(
            ask("decide-request", {password, QString::number(id + 1), QStringLiteral("refused")})
                .exit,
            int(BadRequest));
        QCOMPARE(log.request(id)->state, QStringLiteral("allowed page"));
    }

    void theAllowanceChangesOnlyTheDaysAskedAndNeverADamagedFile()
    {
        const QString name = DailyAllowance::fileName();
        DailyAllowance other;
        other.setMinutes(3, 90);
        QString error;
        QVERIFY(other.save(folder->file(name), &error));
        const QByteArray before = folder->read(name);
        QCOMPARE(ask("save-allowance",
                     {QStringLiteral("nope"), QStringLiteral("1"), QStringLiteral("30")})
                     .exit,
                 int(Refused));
        QCOMPARE(folder->read(name), before);
        QCOMPARE(ask("save-allowance", {password, QStringLiteral("1"), QStringLiteral("30"),
                                        QStringLiteral("7"), QStringLiteral("1440")})
                     .exit,
                 int(Ok));
        DailyAllowance now;
        QCOMPARE(now.load(folder->file(name)), DailyAllowance::LoadResult::Loaded);
        QCOMPARE((QList<int>{now.minutes(1), now.minutes(3), now.minutes(7), now.minutes(2)}),
                 (QList<int>{30, 90, 1440, 0}));
        folder->write(name, "not fourteen bytes");
        QCOMPARE(ask("save-allowance", {password, QStringLiteral("1"), QStringLiteral("0")}).exit,
                 int(Failed));
        QCOMPARE(folder->read(name), QByteArray("not fourteen bytes"));
    }

    void nothingIsDoneForAnAccountThatIsNotSetUp()
    {
        AuthorityService missing = service(folder->file(QStringLiteral("no-such-folder")));
        const auto outcome = ask("check", {password}, &missing);
        QCOMPARE(outcome.exit, int(NotSetUp));
        QCOMPARE(outcome.message,
                 QStringLiteral("Wisplet is not set up for this account. A parent can set it up "
                                "with: sudo wisplet-admin setup alice"));
        QCOMPARE(refusals.size(), 1);
    }

    void nothingIsDoneWithoutARegisteredPassword()
    {
        QFile::remove(folder->settingsFile());
        for (const char *operation : {"check", "question"}) {
            const auto outcome =
                ask(operation,
                    operation == QByteArray("check") ? QStringList{QString()} : QStringList{});
            QCOMPARE(outcome.exit, int(NotSetUp));
        }
        // The first password is root's to set: an empty current password opens nothing.
        QCOMPARE(ask("set-password", {QStringLiteral(""), QStringLiteral("mine"),
                                      QStringLiteral("Q"), QStringLiteral("A")})
                     .exit,
                 int(NotSetUp));
        QVERIFY(!QFile::exists(folder->settingsFile()));
    }
};

QTEST_GUILESS_MAIN(TestAuthorityService)
#include "TestAuthorityService.moc"
