// What wisplet-authority does for a child's account, run in-process on a temporary data folder
// and store, with the clock and the waits as seams (the system test runs the real program).
#include "FolderFixture.h"

#include "authority/AttemptLimiter.h"
#include "authority/AuthorityRequest.h"
#include "authority/AuthorityService.h"
#include "parent/ParentAccess.h"
#include "parent/SitesFile.h"
#include "platform/AuthorityProtocol.h"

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
