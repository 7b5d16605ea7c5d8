// The parent's command-line tool, run as a process on a temporary working folder and password
// store; what it writes is then read back through the browser's own stores and rules.
#include "SmallDisk.h"
#include "TestFolder.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeSites.h"
#include "filter/SiteClassifier.h"
#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/SitesFile.h"
#include "platform/Brand.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/WeeklySchedule.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result {
    int code = -1;
    QString out;
    QString err;
};

Result runAdmin(const QStringList &args, const QByteArray &input = {},
                std::function<void()> childSetup = {})
{
    QProcess p;
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(QStringLiteral(WISPLET_ADMIN), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    Result r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file under the folder (the data files and the password store) with its content.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(root).relativeFilePath(path),
                     it.fileInfo().isDir()         ? QByteArray("<folder>")
                     : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                   : QByteArray("<unreadable>"));
    }
    return files;
}

QByteArray scheduleBytes(std::initializer_list<std::pair<int, quint8>> cells)
{
    QByteArray bytes(WeeklySchedule::FileSize, '\0');
    for (auto [offset, value] : cells)
        bytes[offset] = char(value);
    return bytes;
}

// The lines of "schedule show" for one day, without the header and legend.
QString dayRow(const QString &table, const QString &day)
{
    for (const QString &line : table.split(QLatin1Char('\n')))
        if (line.startsWith(day))
            return line;
    return {};
}

QString marksOf(const QString &row)
{
    QString marks = row.mid(4);
    marks.remove(QLatin1Char(' '));
    return marks;
}

SiteClassifier::Coverage classifyInBrowser(const QString &address)
{
    ParentSiteList store;
    SafeSites none;
    return SiteClassifier(Brand::homeUrl(), &ParentListIndex::of(store), none).classify(address);
}

// The week as --json shows it: every hour allowed but the given (day, clock hour, value).
QJsonObject weekJson(std::initializer_list<std::tuple<int, int, const char *>> cells)
{
    const char *const names[] = {"monday", "tuesday",  "wednesday", "thursday",
                                 "friday", "saturday", "sunday"};
    QJsonArray days;
    for (int day = 1; day <= 7; ++day) {
        QJsonArray hours;
        for (int hour = 0; hour < 24; ++hour) {
            QString value = QStringLiteral("allowed");
            for (const auto &[d, h, v] : cells)
                if (d == day && h == hour)
                    value = QString::fromLatin1(v);
            hours.append(value);
        }
        days.append(QJsonObject{{QStringLiteral("day"), day},
                                {QStringLiteral("name"), QString::fromLatin1(names[day - 1])},
                                {QStringLiteral("hours"), hours}});
    }
    return {{QStringLiteral("days"), days}};
}

QJsonObject checkJson(const QString &address, const QString &checked, const char *source,
                      const QJsonValue &entry, const QJsonValue &title, const QJsonValue &line,
                      bool safeListFound = true)
{
    return {{QStringLiteral("address"), address},
            {QStringLiteral("checked"), checked},
            {QStringLiteral("safeSearch"), checked != address},
            {QStringLiteral("covered"), QLatin1String(source) != QLatin1String("none")},
            {QStringLiteral("source"), QString::fromLatin1(source)},
            {QStringLiteral("entry"), entry},
            {QStringLiteral("title"), title},
            {QStringLiteral("line"), line},
            {QStringLiteral("safeListFound"), safeListFound}};
}

QJsonObject record(const char *url, const char *title)
{
    return {{QStringLiteral("url"), QString::fromLatin1(url)},
            {QStringLiteral("title"), QString::fromLatin1(title)}};
}

} // namespace

class TestAdminTool : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void helpListsEveryCommand()
    {
        const Result r = runAdmin({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QLatin1String("Usage: wisplet-admin")));
        for (const char *command :
             {"password", "sites list", "sites add URL [TITLE]", "sites remove URL",
              "schedule show", "schedule allow DAY HOURS", "schedule disallow DAY HOURS",
              "check URL", "check -", "--dir FOLDER"})
            QVERIFY2(r.out.contains(QLatin1String(command)), command);
        QVERIFY(r.out.contains(folder->settingsFile()));
        QVERIFY(r.err.isEmpty());
        QVERIFY(snapshot(folder->path()).keys() == QStringList{QStringLiteral("machine")});
    }

    void passwordFromStandardInputIsAcceptedByTheBrowser()
    {
        const Result r = runAdmin({QStringLiteral("password")},
                                  "  s3cret Pw \n  s3cret Pw \n Name of our dog? \n  Rex \n");
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QLatin1String("The parent password is set")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QLatin1String("s3cret")));

        ParentAccess access;
        access.load();
        QVERIFY(access.hasPassword());
        QVERIFY(access.checkPassword(QStringLiteral("s3cret Pw")));
        // Stored trimmed, as the browser's set-password flow stores it; checks do not trim.
        QVERIFY(!access.checkPassword(QStringLiteral("  s3cret Pw ")));
        QVERIFY(!access.checkPassword(QStringLiteral("S3cret Pw")));
        QCOMPARE(access.storedQuestion(), QStringLiteral("Name of our dog?"));
        QCOMPARE(access.passwordForAnswer(QStringLiteral(" rex ")),
                 std::optional<QString>(QStringLiteral("s3cret Pw")));
        // Nothing of the secrets is kept in clear.
        const QByteArray stored = folder->read(QStringLiteral("machine/DWX/Wisplet.conf"));
        QVERIFY(!stored.contains("s3cret"));
        QVERIFY(!stored.contains("Rex"));
    }

    void passwordStoreStaysReadableForTheChild()
    {
        // An administrator's strict umask must not leave the store unreadable by the child's
        // account, where the browser runs.
        const Result r =
            runAdmin({QStringLiteral("password")}, "pw\npw\nq\na\n", [] { umask(077); });
        QCOMPARE(r.code, 0);
        const QFileInfo file(folder->settingsFile());
        QVERIFY(file.permissions().testFlag(QFileDevice::ReadOther));
        QVERIFY(QFileInfo(file.absolutePath()).permissions().testFlag(QFileDevice::ExeOther));
        QVERIFY(QFileInfo(file.absolutePath()).permissions().testFlag(QFileDevice::ReadOther));
    }

    void passwordStoreNotWritable_data()
    {
        QTest::addColumn<bool>("asAnotherUser");
        QTest::newRow("as the user who runs the tests") << false;
        QTest::newRow("as an account that is not root") << true;
    }
    void passwordStoreNotWritable()
    {
        QFETCH(bool, asAnotherUser);
        if (asAnotherUser && geteuid() != 0)
            QSKIP("only root can run the tool as another account");
        // A file where the store's folder would be: no account, root included, can create it.
        folder->write(QStringLiteral("blocked"), "x");
        qputenv("XDG_CONFIG_DIRS", folder->file(QStringLiteral("blocked/etc")).toLocal8Bit());
        if (asAnotherUser)
            QFile::setPermissions(folder->path(), QFile::permissions(folder->path()) |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther);
        const auto before = snapshot(folder->path());
        const Result r = runAdmin({QStringLiteral("password")}, "pw\npw\nq\na\n", [asAnotherUser] {
            if (asAnotherUser && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(99);
        });
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains(QLatin1String("cannot write the password store")),
                 qPrintable(r.err));
        // Sent to sudo only when it is not root already.
        const bool root = geteuid() == 0 && !asAnotherUser;
        QVERIFY2(r.err.contains(QLatin1String("run it with sudo")) != root, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(snapshot(folder->path()), before);
    }

    void savesAreJudgedByTheirOwnWrite_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");    // on stdout when it succeeds, stderr otherwise
        QTest::addColumn<QString>("notSaid"); // on stderr
        QTest::newRow("password into a store with a line it cannot parse")
            << QStringList{QStringLiteral("password")} << QByteArray("pw\npw\nq\na\n")
            << QStringLiteral("odd store line") << 0 << QStringLiteral("The parent password is set")
            << QStringLiteral("Failed to save");
        QTest::newRow("sites add on a full disk")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("www.kids.example")}
            << QByteArray() << QStringLiteral("full disk") << 4
            << QStringLiteral("Could not save the allowed sites to Sites.cds: No space left on "
                              "device")
            << QStringLiteral("Unknown error");
        QTest::newRow("sites remove on a full disk")
            << QStringList{QStringLiteral("sites"), QStringLiteral("remove"),
                           QStringLiteral("www.kept.example")}
            << QByteArray() << QStringLiteral("full disk") << 4
            << QStringLiteral("Could not save the allowed sites to Sites.cds: No space left on "
                              "device")
            << QStringLiteral("Unknown error");
        QTest::newRow("schedule change on a full disk")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("mon"), QStringLiteral("7")}
            << QByteArray() << QStringLiteral("full disk") << 4
            << QStringLiteral("Cannot open file \"schedule.dat\". No space left on device")
            << QStringLiteral("Unknown error");
    }
    void savesAreJudgedByTheirOwnWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, setUp);
        QFETCH(int, code);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
        std::unique_ptr<SmallDisk> disk;
        QString dir = folder->path();
        if (setUp == QLatin1String("odd store line")) {
            TestSupport::storePassword(QStringLiteral("old"));
            QFile conf(folder->settingsFile());
            QVERIFY(conf.open(QIODevice::Append));
            conf.write("a line \" no ini reader can parse\n");
        } else if (setUp == QLatin1String("full disk")) {
            dir = folder->file(QStringLiteral("small"));
            disk = std::make_unique<SmallDisk>(dir, 64);
            if (!disk->ok())
                QSKIP("a full disk needs a tmpfs of its own, which only root can mount");
            const QByteArray sites = SitesFile::write(
                {{QStringLiteral("http://www.kept.example"), QStringLiteral("Kept")}});
            QFile f(QDir(dir).filePath(QStringLiteral("Sites.cds")));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(sites) == sites.size());
            f.close();
            QFile s(QDir(dir).filePath(QStringLiteral("schedule.dat")));
            QVERIFY(s.open(QIODevice::WriteOnly) && s.write(scheduleBytes({})) == 168);
            s.close();
            disk->fill();
        }
        QMap<QString, QByteArray> before;
        if (disk)
            before = snapshot(dir);
        const Result r = runAdmin(QStringList{QStringLiteral("--dir"), dir} + args, input);
        QCOMPARE(r.code, code);
        QVERIFY2((code == 0 ? r.out : r.err).contains(said), qPrintable(r.err + r.out));
        QVERIFY2(!r.err.contains(notSaid), qPrintable(r.err));
        if (code != 0) {
            // Said once, and the files are as they were.
            QCOMPARE(r.err.count(said), 1);
            QCOMPARE(snapshot(dir), before);
        }
        if (setUp == QLatin1String("odd store line")) {
            ParentAccess access;
            access.load();
            QVERIFY(access.checkPassword(QStringLiteral("pw")));
        }
    }

    void passwordOnATerminalDoesNotEchoSecrets()
    {
        int master = -1;
        int slave = -1;
        QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        QProcess p;
        p.setChildProcessModifier([slave] {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDERR_FILENO);
        });
        p.start(QStringLiteral(WISPLET_ADMIN), {QStringLiteral("password")});
        QVERIFY(p.waitForStarted());
        ::close(slave);

        QByteArray screen;
        qsizetype seen = 0;
        // Reads what the terminal shows until text appears after what was already waited for
        // (or the tool ends).
        auto waitFor = [&](const QByteArray &text) {
            while (screen.indexOf(text, seen) < 0) {
                pollfd fd{master, POLLIN, 0};
                if (poll(&fd, 1, 30000) <= 0)
                    return false;
                char buf[512];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    return false;
                screen.append(buf, n);
            }
            seen = screen.indexOf(text, seen) + text.size();
            return true;
        };
        auto type = [&](const QByteArray &line) {
            QVERIFY(::write(master, line.constData(), size_t(line.size())) == line.size());
        };
        QVERIFY(waitFor("New parent password: "));
        type("Hidden1\n");
        QVERIFY(waitFor("The password again: "));
        type("Hidden2\n");
        // A password typed differently is asked for again, as the dialog stays open.
        QVERIFY(waitFor("Passwords are case sensitive."));
        QVERIFY(waitFor("New parent password: "));
        type("Hidden1\n");
        QVERIFY(waitFor("The password again: "));
        type("Hidden1\n");
        QVERIFY(waitFor("Security question: "));
        type("Shown question\n");
        QVERIFY(waitFor("Answer to the question: "));
        type("HiddenAnswer\n");
        QVERIFY(p.waitForFinished(60000));
        waitFor("\x01"); // drains what is left
        ::close(master);

        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(screen.contains("Shown question"), screen.constData());
        QVERIFY2(!screen.contains("Hidden"), screen.constData());
        ParentAccess access;
        access.load();
        QVERIFY(access.checkPassword(QStringLiteral("Hidden1")));
        QCOMPARE(access.storedQuestion(), QStringLiteral("Shown question"));
    }

    void sitesAddListRemove()
    {
        Result r = runAdmin({QStringLiteral("sites"), QStringLiteral("add"),
                             QStringLiteral("  www.zoo.example  "), QStringLiteral("  Zoo  ")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Added http://www.zoo.example/ (Zoo).\n"));
        r = runAdmin({QStringLiteral("--dir"), folder->path(), QStringLiteral("sites"),
                      QStringLiteral("add"), QStringLiteral("https://art.example/kids/")});
        QCOMPARE(r.code, 0);
        // The same site again, as it is typed in another way, is there already.
        r = runAdmin({QStringLiteral("sites"), QStringLiteral("add"),
                      QStringLiteral("HTTP://WWW.Zoo.Example"), QStringLiteral("Again")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("http://www.zoo.example/ is already on the parent's list "
                                       "(Zoo); nothing was added.\n"));

        // Title order, as the browser sees the list; an empty title first.
        r = runAdmin({QStringLiteral("sites"), QStringLiteral("list")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("https://art.example/kids/\t\n"
                                       "http://www.zoo.example/\tZoo\n"));

        r = runAdmin(
            {QStringLiteral("sites"), QStringLiteral("remove"), QStringLiteral("www.zoo.example")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Removed http://www.zoo.example/.\n"));
        r = runAdmin({QStringLiteral("sites"), QStringLiteral("list")});
        QCOMPARE(r.out, QStringLiteral("https://art.example/kids/\t\n"));
    }

    void siteAddedIsCoveredInTheBrowser()
    {
        QVERIFY(!classifyInBrowser(QStringLiteral("http://www.zoo.example/lions.html")).covered());
        const Result r = runAdmin({QStringLiteral("sites"), QStringLiteral("add"),
                                   QStringLiteral("www.zoo.example"), QStringLiteral("Zoo")});
        QCOMPARE(r.code, 0);
        const auto c = classifyInBrowser(QStringLiteral("http://www.zoo.example/lions.html"));
        QCOMPARE(c.source, SiteClassifier::Source::ParentList);
        QCOMPARE(c.entry, QStringLiteral("http://www.zoo.example/"));
        ParentSiteList store;
        QCOMPARE(store.count(), 1);
        QCOMPARE(store.title(0), QStringLiteral("Zoo"));
    }

    // What the parent types is kept in the form the engine reports its addresses in, so the
    // entry covers the pages it names.
    void siteIsAddedInTheBrowsersForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("page"); // as the engine reports it
        QTest::newRow("blank in the path")
            << QStringLiteral("http://h.example/kids games/")
            << QStringLiteral("http://h.example/kids%20games/")
            << QStringLiteral("http://h.example/kids%20games/lions.html");
        QTest::newRow("letters beyond ASCII in the path")
            << QStringLiteral("www.h.example/über")
            << QStringLiteral("http://www.h.example/%C3%BCber")
            << QStringLiteral("http://www.h.example/%C3%BCber/seite.html");
        QTest::newRow("host in capitals and other letters")
            << QStringLiteral("https://Bücher.Example/Kids")
            << QStringLiteral("https://xn--bcher-kva.example/Kids")
            << QStringLiteral("https://xn--bcher-kva.example/Kids/");
        QTest::newRow("backslash before the path")
            << QStringLiteral("http://h.example\\games") << QStringLiteral("http://h.example/games")
            << QStringLiteral("http://h.example/games/1");
        QTest::newRow("tab typed into the path")
            << QStringLiteral("http://h.example/ga\tmes")
            << QStringLiteral("http://h.example/games") << QStringLiteral("http://h.example/games");
    }

    void siteIsAddedInTheBrowsersForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, page);
        const Result r = runAdmin({QStringLiteral("sites"), QStringLiteral("add"), typed});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Added ") + stored + QStringLiteral(".\n"));
        ParentSiteList store;
        QCOMPARE(store.count(), 1);
        QCOMPARE(store.url(0), stored);
        const auto c = classifyInBrowser(page);
        QCOMPARE(c.source, SiteClassifier::Source::ParentList);
        QCOMPARE(c.entry, stored);
    }

    void entriesStoredAsTypedAreTheSameSite()
    {
        // Written as typed by an earlier version or the settings window.
        folder->write(QStringLiteral("Sites.cds"),
                      SitesFile::write({{QStringLiteral("http://h.example/kids games/"),
                                         QStringLiteral("Games")}}));
        Result r = runAdmin({QStringLiteral("sites"), QStringLiteral("add"),
                             QStringLiteral("h.example/kids%20games/")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("http://h.example/kids%20games/ is already on the "
                                       "parent's list (Games); nothing was added.\n"));
        r = runAdmin({QStringLiteral("sites"), QStringLiteral("remove"),
                      QStringLiteral("http://h.example/kids games/")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("Removed http://h.example/kids%20games/.\n"));
        ParentSiteList store;
        QCOMPARE(store.count(), 0);
    }

    void listOfMissingFileWritesNothing()
    {
        const Result r = runAdmin({QStringLiteral("sites"), QStringLiteral("list")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFileInfo::exists(folder->file(QStringLiteral("Sites.cds"))));
    }

    void scheduleShowsTheWeek()
    {
        // Monday 00:00 is slot 24, the last byte of Monday; Sunday 23:00 is offset 166.
        folder->write(QStringLiteral("schedule.dat"),
                      scheduleBytes({{WeeklySchedule::offset(1, 24), slotDisallowed},
                                     {WeeklySchedule::offset(1, 7), slotDisallowed},
                                     {WeeklySchedule::offset(3, 12), slotTempAllowed},
                                     {WeeklySchedule::offset(7, 23), slotDisallowed}}));
        const Result r = runAdmin({QStringLiteral("schedule"), QStringLiteral("show")});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.first().simplified(),
                 QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23"));
        QCOMPARE(marksOf(dayRow(r.out, QStringLiteral("Mon"))),
                 QStringLiteral("X......X................"));
        QCOMPARE(marksOf(dayRow(r.out, QStringLiteral("Wed"))),
                 QStringLiteral("............+..........."));
        QCOMPARE(marksOf(dayRow(r.out, QStringLiteral("Sun"))),
                 QStringLiteral(".......................X"));
        QCOMPARE(marksOf(dayRow(r.out, QStringLiteral("Tue"))), QString(24, QLatin1Char('.')));
    }

    void scheduleChanges_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("offsets"); // the cells that end up 1, all others 0
        QTest::newRow("evening hours of the week days")
            << QStringList{QStringLiteral("disallow"), QStringLiteral("mon-fri"),
                           QStringLiteral("20-23")}
            << QList<int>{19, 20, 21, 22, 43, 44, 45,  46,  67,  68,
                          69, 70, 91, 92, 93, 94, 115, 116, 117, 118};
        QTest::newRow("midnight hour is the same day's last slot")
            << QStringList{QStringLiteral("disallow"), QStringLiteral("Sunday"),
                           QStringLiteral("0")}
            << QList<int>{167};
        QTest::newRow("lists of days and hours")
            << QStringList{QStringLiteral("disallow"), QStringLiteral("sat,sun"),
                           QStringLiteral("0,6-7")}
            << QList<int>{143, 125, 126, 167, 149, 150};
        QTest::newRow("a range past midnight ends the next morning")
            << QStringList{QStringLiteral("disallow"), QStringLiteral("mon"),
                           QStringLiteral("20-6")}
            << QList<int>{WeeklySchedule::offset(1, 20), WeeklySchedule::offset(1, 21),
                          WeeklySchedule::offset(1, 22), WeeklySchedule::offset(1, 23),
                          WeeklySchedule::offset(2, 24), WeeklySchedule::offset(2, 1),
                          WeeklySchedule::offset(2, 2),  WeeklySchedule::offset(2, 3),
                          WeeklySchedule::offset(2, 4),  WeeklySchedule::offset(2, 5),
                          WeeklySchedule::offset(2, 6)};
        QTest::newRow("Sunday night runs into Monday")
            << QStringList{QStringLiteral("disallow"), QStringLiteral("sun"),
                           QStringLiteral("22-1")}
            << QList<int>{WeeklySchedule::offset(7, 22), WeeklySchedule::offset(7, 23),
                          WeeklySchedule::offset(1, 24), WeeklySchedule::offset(1, 1)};
        QTest::newRow("allow lifts a lock")
            << QStringList{QStringLiteral("allow"), QStringLiteral("all"), QStringLiteral("9")}
            << QList<int>{WeeklySchedule::offset(2, 10)};
    }

    void scheduleChanges()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<int>, offsets);
        // Two locks beforehand: Tuesday 9:00 and 10:00.
        folder->write(QStringLiteral("schedule.dat"),
                      scheduleBytes({{WeeklySchedule::offset(2, 9), slotDisallowed},
                                     {WeeklySchedule::offset(2, 10), slotDisallowed}}));
        if (!args.contains(QLatin1String("allow")))
            offsets << WeeklySchedule::offset(2, 9) << WeeklySchedule::offset(2, 10);
        const Result r = runAdmin(QStringList{QStringLiteral("schedule")} + args);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QLatin1String("Mon")), qPrintable(r.out));
        const QByteArray bytes = folder->read(QStringLiteral("schedule.dat"));
        QCOMPARE(bytes.size(), WeeklySchedule::FileSize);
        for (int i = 0; i < bytes.size(); ++i)
            QVERIFY2(quint8(bytes.at(i)) == (offsets.contains(i) ? 1 : 0),
                     qPrintable(QStringLiteral("offset %1").arg(i)));
    }

    void hourDisallowedIsLockedInTheBrowser()
    {
        const Result r = runAdmin({QStringLiteral("schedule"), QStringLiteral("disallow"),
                                   QStringLiteral("sat"), QStringLiteral("0-1")});
        QCOMPARE(r.code, 0);
        WeeklySchedule matrix;
        matrix.load(QStringLiteral("schedule.dat"));
        const ScheduleEnforcement rules(&matrix);
        const QDate saturday(2026, 12, 26);
        QCOMPARE(saturday.dayOfWeek(), 6);
        QVERIFY(rules.isLockedAt(QDateTime(saturday, QTime(0, 30))));
        QVERIFY(rules.isLockedAt(QDateTime(saturday, QTime(1, 59))));
        QVERIFY(!rules.isLockedAt(QDateTime(saturday, QTime(2, 0))));
        // The night from Saturday to Sunday belongs to Sunday.
        QVERIFY(!rules.isLockedAt(QDateTime(saturday.addDays(1), QTime(0, 30))));
        QVERIFY(!rules.isLockedAt(QDateTime(saturday.addDays(-1), QTime(23, 30))));
    }

    void scheduleKeepsWhatItDoesNotTouch()
    {
        // Values the program does not make stay as they are; a temporary allowance is saved
        // as a lock, as the browser's save does; bytes after the schedule are left alone.
        QByteArray bytes = scheduleBytes({{0, 7}, {1, slotTempAllowed}});
        bytes += "tail";
        folder->write(QStringLiteral("schedule.dat"), bytes);
        const Result r = runAdmin({QStringLiteral("schedule"), QStringLiteral("disallow"),
                                   QStringLiteral("tue"), QStringLiteral("3")});
        QCOMPARE(r.code, 0);
        const QByteArray after = folder->read(QStringLiteral("schedule.dat"));
        QCOMPARE(after.size(), WeeklySchedule::FileSize + 4);
        QCOMPARE(int(after.at(0)), 7);
        QCOMPARE(int(after.at(1)), int(slotDisallowed));
        QCOMPARE(int(after.at(WeeklySchedule::offset(2, 3))), int(slotDisallowed));
        QVERIFY(after.endsWith("tail"));
    }

    void check_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("checked"); // the form judged
        QTest::addColumn<QString>("output");
        const QString notCovered =
            QStringLiteral("Not covered: the browser would ask for the parent password.");
        QTest::newRow("home page") << Brand::homeUrl() << 0 << Brand::homeUrl()
                                   << QStringLiteral("Covered: home page ") + Brand::homeUrl();
        QTest::newRow("home page with its host in capitals")
            << Brand::homeUrl().toUpper() << 0 << Brand::homeUrl()
            << QStringLiteral("Covered: home page ") + Brand::homeUrl();
        QTest::newRow("parent's entry, asked before the safe list")
            << QStringLiteral("http://www.both.example/page.html") << 0
            << QStringLiteral("http://www.both.example/page.html")
            << QStringLiteral("Covered: parent's list entry http://www.both.example (Both)");
        QTest::newRow("parent's entry without a title")
            << QStringLiteral("https://art.example/kids/paint") << 0
            << QStringLiteral("https://art.example/kids/paint")
            << QStringLiteral("Covered: parent's list entry https://art.example/kids/");
        QTest::newRow("safe list entry")
            << QStringLiteral("http://www.safe.example/a") << 0
            << QStringLiteral("http://www.safe.example/a")
            << QStringLiteral("Covered: safe list entry http://www.safe.example (line 3 of "
                              "DWXSafeSites.txt)");
        QTest::newRow("www. text, as the address box takes it")
            << QStringLiteral("www.safe.example") << 0 << QStringLiteral("http://www.safe.example/")
            << QStringLiteral("Covered: safe list entry http://www.safe.example (line 3 of "
                              "DWXSafeSites.txt)");
        QTest::newRow("an entry kept with a blank never matches the engine's escaped form")
            << QStringLiteral("https://art.example/kids games/") << 1
            << QStringLiteral("https://art.example/kids%20games/") << notCovered;
        QTest::newRow("letters beyond ASCII are escaped")
            << QStringLiteral("www.safe.example/über") << 0
            << QStringLiteral("http://www.safe.example/%C3%BCber")
            << QStringLiteral("Covered: safe list entry http://www.safe.example (line 3 of "
                              "DWXSafeSites.txt)");
        QTest::newRow("an address with a scheme of its own stays as it is")
            << QStringLiteral("about:blank") << 0 << QStringLiteral("about:blank")
            << QStringLiteral("Covered: safe list entry about:blank (line 1 of DWXSafeSites.txt)");
        QTest::newRow("words are a search, as in the address box")
            << QStringLiteral("lions and tigers") << 1
            << QStringLiteral("https://www.google.com/search?&safe=vss&q=lions%20and%20tigers")
            << notCovered;
        QTest::newRow("not covered")
            << QStringLiteral("http://www.elsewhere.example/") << 1
            << QStringLiteral("http://www.elsewhere.example/") << notCovered;
        QTest::newRow("google search gets safe search first")
            << QStringLiteral("http://www.google.com/search?q=cats") << 1
            << QStringLiteral("http://www.google.com/search?q=cats")
            << QStringLiteral("Safe search: http://www.google.com/search?q=cats&safe=vss\n") +
                   notCovered;
    }

    void check()
    {
        QFETCH(QString, address);
        QFETCH(int, code);
        QFETCH(QString, checked);
        QFETCH(QString, output);
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://www.both.example"), QStringLiteral("Both")},
                              {QStringLiteral("https://art.example/kids/"), QString()},
                              {QStringLiteral("https://art.example/kids games/"), QString()}}));
        folder->write(QStringLiteral("DWXSafeSites.txt"),
                      "about:blank\r\nhttp://www.both.example\r\nhttp://www.safe.example\r\n");
        const auto before = snapshot(folder->path());
        const Result r = runAdmin({QStringLiteral("check"), address});
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QStringLiteral("Checked: ") + checked + QLatin1Char('\n') + output +
                            QLatin1Char('\n'));
        QCOMPARE(snapshot(folder->path()), before);
    }

    void checkManyFromStandardInput()
    {
        folder->write(QStringLiteral("Sites.cds"),
                      SitesFile::write(
                          {{QStringLiteral("http://www.both.example"), QStringLiteral("Both")}}));
        folder->write(QStringLiteral("DWXSafeSites.txt"),
                      "about:blank\r\nhttp://www.safe.example\r\n");
        const auto before = snapshot(folder->path());
        const QByteArray input = "http://www.both.example/a\n"
                                 "http://www.safe.example/b\r\n"
                                 "\n"
                                 "http://www.elsewhere.example/\n" +
                                 Brand::homeUrl().toUtf8() +
                                 "\nhttp://www.google.com/search?q=cats";
        const Result r = runAdmin({QStringLiteral("check"), QStringLiteral("-")}, input);
        QCOMPARE(r.out,
                 QStringLiteral("Covered: parent's list entry http://www.both.example (Both)\n"
                                "Covered: safe list entry http://www.safe.example (line 2 of "
                                "DWXSafeSites.txt)\n"
                                "Not an address: the line is blank.\n"
                                "Not covered: the browser would ask for the parent password.\n"
                                "Covered: home page ") +
                     Brand::homeUrl() +
                     QStringLiteral("\nNot covered: the browser would ask for the parent "
                                    "password.\n"));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(snapshot(folder->path()), before);

        // Every one covered: done.
        const Result all = runAdmin({QStringLiteral("check"), QStringLiteral("-")},
                                    "about:blank\nhttp://www.safe.example/\n");
        QCOMPARE(all.code, 0);
        QCOMPARE(all.out.count(QLatin1Char('\n')), 2);
        // No input, no verdict.
        const Result none = runAdmin({QStringLiteral("check"), QStringLiteral("-")});
        QCOMPARE(none.code, 0);
        QCOMPARE(none.out, QString());
    }

    void jsonOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("files"); // the folder holds the three data files
        QTest::addColumn<int>("code");
        QTest::addColumn<QJsonObject>("expected"); // "@store": the test's password store
        QTest::addColumn<QString>("message");      // expected on standard error; "" for none
        const QJsonValue null(QJsonValue::Null);
        const QString j = QStringLiteral("--json");
        const QString none;

        QTest::newRow("version")
            << QStringList{j, QStringLiteral("--version")} << QByteArray() << false << 0
            << QJsonObject{{QStringLiteral("program"), QStringLiteral("wisplet-admin")},
                           {QStringLiteral("version"), QStringLiteral(WISPLET_VERSION)}}
            << none;
        QTest::newRow("password") << QStringList{j, QStringLiteral("password")}
                                  << QByteArray("pw\npw\nq\na\n") << false << 0
                                  << QJsonObject{{QStringLiteral("passwordSet"), true},
                                                 {QStringLiteral("store"),
                                                  QStringLiteral("@store")}}
                                  << none;
        QTest::newRow("sites list in the browser's order")
            << QStringList{j, QStringLiteral("sites"), QStringLiteral("list")} << QByteArray()
            << true << 0
            << QJsonObject{{QStringLiteral("sites"),
                            QJsonArray{record("https://art.example/kids/", ""),
                                       record("http://www.zoo.example", "Again"),
                                       record("http://www.zoo.example", "Zoo")}}}
            << none;
        QTest::newRow("sites list without a list")
            << QStringList{j, QStringLiteral("sites"), QStringLiteral("list")} << QByteArray()
            << false << 0 << QJsonObject{{QStringLiteral("sites"), QJsonArray()}} << none;
        QTest::newRow("sites add, the address completed and the title trimmed")
            << QStringList{j, QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral(" www.new.example "), QStringLiteral("  New  ")}
            << QByteArray() << true << 0
            << QJsonObject{{QStringLiteral("added"), record("http://www.new.example/", "New")}}
            << none;
        QTest::newRow("sites add of an address on the list already")
            << QStringList{j, QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("WWW.ZOO.EXAMPLE"), QStringLiteral("Third")}
            << QByteArray() << true << 0
            << QJsonObject{{QStringLiteral("alreadyListed"),
                            record("http://www.zoo.example", "Zoo")}}
            << none;
        QTest::newRow("sites remove counts every entry, --json after the command")
            << QStringList{QStringLiteral("sites"), QStringLiteral("remove"),
                           QStringLiteral("www.zoo.example"), j}
            << QByteArray() << true << 0
            << QJsonObject{{QStringLiteral("removed"),
                            QJsonObject{
                                {QStringLiteral("url"), QStringLiteral("http://www.zoo.example/")},
                                {QStringLiteral("entries"), 2}}}}
            << none;
        QTest::newRow("schedule show")
            << QStringList{j, QStringLiteral("schedule"), QStringLiteral("show")} << QByteArray()
            << true << 0
            << weekJson({{1, 0, "disallowed"},
                         {2, 5, "unknown"},
                         {3, 12, "temporary"},
                         {7, 23, "disallowed"}})
            << none;
        // Saved as the browser saves: a temporary allowance becomes a lock again.
        QTest::newRow("schedule disallow shows the new week")
            << QStringList{j, QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("sat"), QStringLiteral("9-10")}
            << QByteArray() << true << 0
            << weekJson({{1, 0, "disallowed"},
                         {2, 5, "unknown"},
                         {3, 12, "disallowed"},
                         {6, 9, "disallowed"},
                         {6, 10, "disallowed"},
                         {7, 23, "disallowed"}})
            << none;
        QTest::newRow("check: the home page")
            << QStringList{j, QStringLiteral("check"), Brand::homeUrl()} << QByteArray() << true
            << 0
            << checkJson(Brand::homeUrl(), Brand::homeUrl(), "homePage", Brand::homeUrl(), null,
                         null)
            << none;
        QTest::newRow("check: the parent's first entry, with its title")
            << QStringList{j, QStringLiteral("check"), QStringLiteral("http://www.zoo.example/a")}
            << QByteArray() << true << 0
            << checkJson(QStringLiteral("http://www.zoo.example/a"),
                         QStringLiteral("http://www.zoo.example/a"), "parentList",
                         QStringLiteral("http://www.zoo.example"), QStringLiteral("Again"), null)
            << none;
        QTest::newRow("check: the parent's entry without a title")
            << QStringList{j, QStringLiteral("check"),
                           QStringLiteral("https://art.example/kids/paint")}
            << QByteArray() << true << 0
            << checkJson(QStringLiteral("https://art.example/kids/paint"),
                         QStringLiteral("https://art.example/kids/paint"), "parentList",
                         QStringLiteral("https://art.example/kids/"), QString(), null)
            << none;
        QTest::newRow("check: a safe list entry and its line")
            << QStringList{j, QStringLiteral("check"), QStringLiteral("http://www.safe.example/b")}
            << QByteArray() << true << 0
            << checkJson(QStringLiteral("http://www.safe.example/b"),
                         QStringLiteral("http://www.safe.example/b"), "safeList",
                         QStringLiteral("http://www.safe.example"), null, 3)
            << none;
        QTest::newRow("check: a Google search is given safe search, and not covered")
            << QStringList{j, QStringLiteral("check"),
                           QStringLiteral("http://www.google.com/search?q=cats")}
            << QByteArray() << true << 1
            << checkJson(QStringLiteral("http://www.google.com/search?q=cats"),
                         QStringLiteral("http://www.google.com/search?q=cats&safe=vss"), "none",
                         null, null, null)
            << none;
        QTest::newRow("status")
            << QStringList{j, QStringLiteral("status")} << QByteArray() << true << 0
            << QJsonObject{{QStringLiteral("installation"), QStringLiteral("unprotected")},
                           {QStringLiteral("store"), QStringLiteral("@store")},
                           {QStringLiteral("passwordSet"), false},
                           {QStringLiteral("folders"),
                            QJsonArray{QJsonObject{
                                {QStringLiteral("path"), QStringLiteral("@folder")},
                                {QStringLiteral("files"),
                                 QJsonObject{{QStringLiteral("Sites.cds"), true},
                                             {QStringLiteral("schedule.dat"), true},
                                             {QStringLiteral("DWXSafeSites.txt"), true}}},
                                {QStringLiteral("lastSafeListUpdate"), QStringLiteral("never")}}}}}
            << none;
        QTest::newRow("status of an empty folder with a password")
            << QStringList{j, QStringLiteral("status")} << QByteArray("password") << false << 0
            << QJsonObject{{QStringLiteral("installation"), QStringLiteral("unprotected")},
                           {QStringLiteral("store"), QStringLiteral("@store")},
                           {QStringLiteral("passwordSet"), true},
                           {QStringLiteral("folders"),
                            QJsonArray{QJsonObject{
                                {QStringLiteral("path"), QStringLiteral("@folder")},
                                {QStringLiteral("files"),
                                 QJsonObject{{QStringLiteral("Sites.cds"), false},
                                             {QStringLiteral("schedule.dat"), false},
                                             {QStringLiteral("DWXSafeSites.txt"), false}}},
                                {QStringLiteral("lastSafeListUpdate"), QStringLiteral("never")}}}}}
            << none;
        QTest::newRow("check without a safe list")
            << QStringList{j, QStringLiteral("check"), QStringLiteral("http://www.safe.example/")}
            << QByteArray() << false << 1
            << checkJson(QStringLiteral("http://www.safe.example/"),
                         QStringLiteral("http://www.safe.example/"), "none", null, null, null,
                         false)
            << QStringLiteral("Could not find the Pellwick safe site list.");
    }

    void jsonOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(bool, files);
        QFETCH(int, code);
        QFETCH(QJsonObject, expected);
        QFETCH(QString, message);
        if (files) {
            folder->write(
                QStringLiteral("Sites.cds"),
                SitesFile::write(
                    {{QStringLiteral("http://www.zoo.example"), QStringLiteral("Zoo")},
                     {QStringLiteral("https://art.example/kids/"), QString()},
                     {QStringLiteral("http://www.zoo.example"), QStringLiteral("Again")}}));
            folder->write(QStringLiteral("DWXSafeSites.txt"),
                          "about:blank\r\nhttp://www.zoo.example\r\nhttp://www.safe.example\r\n");
            folder->write(QStringLiteral("schedule.dat"),
                          scheduleBytes({{WeeklySchedule::offset(1, 24), slotDisallowed},
                                         {WeeklySchedule::offset(2, 5), 7},
                                         {WeeklySchedule::offset(3, 12), slotTempAllowed},
                                         {WeeklySchedule::offset(7, 23), slotDisallowed}}));
        }
        if (expected.value(QStringLiteral("store")) == QStringLiteral("@store"))
            expected[QStringLiteral("store")] = folder->settingsFile();
        if (expected.contains(QStringLiteral("folders"))) {
            QJsonObject only = expected[QStringLiteral("folders")].toArray().first().toObject();
            only[QStringLiteral("path")] = QDir(folder->path()).canonicalPath();
            expected[QStringLiteral("folders")] = QJsonArray{only};
        }
        // "password" as the input of another command: a parent password is stored first.
        if (input == "password" && args.last() != QLatin1String("password")) {
            TestSupport::storePassword(QStringLiteral("pw"));
            input.clear();
        }

        const Result r = runAdmin(args, input);
        QCOMPARE(r.code, code);
        // One object on one line, and nothing else on standard output.
        QVERIFY2(r.out.endsWith(QLatin1Char('\n')) && r.out.count(QLatin1Char('\n')) == 1,
                 qPrintable(r.out));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(doc.isObject());
        QCOMPARE(doc.object(), expected);
        if (message.isEmpty())
            QVERIFY2(!r.err.contains(QLatin1String("wisplet-admin:")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void jsonCheckManyFromStandardInput()
    {
        folder->write(QStringLiteral("Sites.cds"),
                      SitesFile::write({{QStringLiteral("http://www.zoo.example"), QString()}}));
        folder->write(QStringLiteral("DWXSafeSites.txt"), "about:blank\r\n");
        const Result r =
            runAdmin({QStringLiteral("--json"), QStringLiteral("check"), QStringLiteral("-")},
                     "http://www.zoo.example/a\n\nhttp://www.google.com/search?q=cats\n");
        QCOMPARE(r.code, 1);
        const QJsonValue null(QJsonValue::Null);
        // One object a line, one line for each address, in their order.
        const QList<QJsonObject> expected{
            checkJson(QStringLiteral("http://www.zoo.example/a"),
                      QStringLiteral("http://www.zoo.example/a"), "parentList",
                      QStringLiteral("http://www.zoo.example"), QString(), null),
            checkJson(QString(), QString(), "none", null, null, null),
            checkJson(QStringLiteral("http://www.google.com/search?q=cats"),
                      QStringLiteral("http://www.google.com/search?q=cats&safe=vss"), "none", null,
                      null, null)};
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), expected.size() + 1);
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(lines.at(i).toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(lines.at(i)));
            QCOMPARE(doc.object(), expected.at(i));
        }
    }

    void checkWithoutSafeList()
    {
        const Result r = runAdmin({QStringLiteral("check"), QStringLiteral("http://x.example/")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("Could not find the Pellwick safe site list.")),
                 qPrintable(r.err));
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("damage"); // a data file replaced by something unreadable
        QTest::addColumn<QString>("message");
        const QString none;
        QTest::newRow("no command")
            << QStringList{} << QByteArray() << none << QStringLiteral("Usage: wisplet-admin");
        QTest::newRow("unknown command")
            << QStringList{QStringLiteral("frobnicate")} << QByteArray() << none
            << QStringLiteral("unknown command \"frobnicate\"");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--force"), QStringLiteral("sites"),
                           QStringLiteral("list")}
            << QByteArray() << none << QStringLiteral("unknown option --force");
        QTest::newRow("folder that does not exist")
            << QStringList{QStringLiteral("--dir"), QStringLiteral("/nonexistent/wisplet"),
                           QStringLiteral("sites"), QStringLiteral("add"), QStringLiteral("a.b")}
            << QByteArray() << none << QStringLiteral("there is no folder /nonexistent/wisplet");
        QTest::newRow("unknown day")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("allow"),
                           QStringLiteral("funday"), QStringLiteral("9")}
            << QByteArray() << none << QStringLiteral("Unknown day \"funday\"");
        QTest::newRow("hour out of range")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("mon"), QStringLiteral("20-24")}
            << QByteArray() << none << QStringLiteral("Hours must be 0 to 23, not \"20-24\"");
        QTest::newRow("hours without an end")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("mon"), QStringLiteral("20-")}
            << QByteArray() << none << QStringLiteral("Hours must be 0 to 23, not \"20-\"");
        QTest::newRow("hours missing")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("allow"),
                           QStringLiteral("mon")}
            << QByteArray() << none << QStringLiteral("use schedule show");
        QTest::newRow("unknown schedule verb")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("clear")} << QByteArray()
            << none << QStringLiteral("use schedule show");
        QTest::newRow("empty address")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"), QStringLiteral("  ")}
            << QByteArray() << none << QStringLiteral("the address is empty");
        QTest::newRow("an address without a host")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("http://")}
            << QByteArray() << none << QStringLiteral("http:// names no site");
        QTest::newRow("a script instead of an address")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("javascript:alert(1)")}
            << QByteArray() << none << QStringLiteral("names no site");
        QTest::newRow("blanks inside the host")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("www.cats and dogs.example")}
            << QByteArray() << none << QStringLiteral("names no site");
        QTest::newRow("removing an address not on the list")
            << QStringList{QStringLiteral("sites"), QStringLiteral("remove"),
                           QStringLiteral("www.absent.example")}
            << QByteArray() << none << QStringLiteral("no entry http://www.absent.example");
        QTest::newRow("sites add with too many words")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"), QStringLiteral("a.b"),
                           QStringLiteral("Title"), QStringLiteral("more")}
            << QByteArray() << none << QStringLiteral("use sites list");
        QTest::newRow("damaged site list, add")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"), QStringLiteral("a.b")}
            << QByteArray() << QStringLiteral("Sites.cds")
            << QStringLiteral("Sites.cds is damaged");
        QTest::newRow("damaged site list, remove")
            << QStringList{QStringLiteral("sites"), QStringLiteral("remove"),
                           QStringLiteral("http://www.kept.example")}
            << QByteArray() << QStringLiteral("Sites.cds")
            << QStringLiteral("Sites.cds is damaged");
        QTest::newRow("damaged site list, list")
            << QStringList{QStringLiteral("sites"), QStringLiteral("list")} << QByteArray()
            << QStringLiteral("Sites.cds") << QStringLiteral("Sites.cds is damaged");
        QTest::newRow("damaged site list, check")
            << QStringList{QStringLiteral("check"), QStringLiteral("http://www.kept.example/")}
            << QByteArray() << QStringLiteral("Sites.cds")
            << QStringLiteral("Sites.cds is damaged");
        QTest::newRow("unreadable schedule")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("all"), QStringLiteral("0-23")}
            << QByteArray() << QStringLiteral("schedule.dat")
            << QStringLiteral("schedule.dat cannot be read");
        QTest::newRow("unreadable safe list")
            << QStringList{QStringLiteral("check"), QStringLiteral("http://www.kept.example/")}
            << QByteArray() << QStringLiteral("DWXSafeSites.txt")
            << QStringLiteral("the Pellwick safe site list.");
        QTest::newRow("bad input with --json: nothing on standard output")
            << QStringList{QStringLiteral("--json"), QStringLiteral("schedule"),
                           QStringLiteral("allow"), QStringLiteral("funday"), QStringLiteral("9")}
            << QByteArray() << none << QStringLiteral("Unknown day \"funday\"");
        QTest::newRow("damaged site list with --json")
            << QStringList{QStringLiteral("--json"), QStringLiteral("sites"),
                           QStringLiteral("list")}
            << QByteArray() << QStringLiteral("Sites.cds")
            << QStringLiteral("Sites.cds is damaged");
        QTest::newRow("passwords differ")
            << QStringList{QStringLiteral("password")} << QByteArray("one\ntwo\nq\na\n") << none
            << QStringLiteral("The password was not re-entered exactly the same. Passwords are "
                              "case sensitive.");
        QTest::newRow("password input cut short")
            << QStringList{QStringLiteral("password")} << QByteArray("one\none\nq\n") << none
            << QStringLiteral("expected four lines on standard input");
        const QString longHost =
            QStringLiteral("www.") + QString(300, QLatin1Char('a')) + QStringLiteral(".com");
        QTest::newRow("address longer than Sites.cds holds")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"), longHost} << QByteArray()
            << none
            << QStringLiteral("the address has 315 characters, and Sites.cds holds at most 255");
        QTest::newRow("title longer than Sites.cds holds")
            << QStringList{QStringLiteral("sites"), QStringLiteral("add"),
                           QStringLiteral("www.kids.example"), QString(256, QLatin1Char('t'))}
            << QByteArray() << none
            << QStringLiteral("the title has 256 characters, and Sites.cds holds at most 255");
        QTest::newRow("removing a long address that add refuses")
            << QStringList{QStringLiteral("sites"), QStringLiteral("remove"), longHost}
            << QByteArray() << none << QStringLiteral("no entry http://www.aaa");
        QTest::newRow("empty answer to the question")
            << QStringList{QStringLiteral("password")} << QByteArray("pw\npw\nq\n\n") << none
            << QStringLiteral("Please give an answer to the security question.");
        QTest::newRow("answer of blanks")
            << QStringList{QStringLiteral("password")} << QByteArray("pw\npw\nq\n   \n") << none
            << QStringLiteral("Please give an answer to the security question.");
        QTest::newRow("blank password")
            << QStringList{QStringLiteral("password")} << QByteArray("  \n  \nq\na\n") << none
            << QStringLiteral("the password is empty");
        // What belongs to the protected installation is refused by the build the tests use.
        QTest::newRow("setup outside the protected installation")
            << QStringList{QStringLiteral("setup"), QStringLiteral("anna")} << QByteArray() << none
            << QStringLiteral("setup belongs to the protected installation");
        QTest::newRow("another account's folder outside the protected installation")
            << QStringList{QStringLiteral("--user"), QStringLiteral("anna"),
                           QStringLiteral("sites"), QStringLiteral("list")}
            << QByteArray() << none
            << QStringLiteral("--user belongs to the protected installation");
        QTest::newRow("every account's list outside the protected installation")
            << QStringList{QStringLiteral("update-safe-list"), QStringLiteral("--all")}
            << QByteArray() << none
            << QStringLiteral("--all belongs to the protected installation");
        QTest::newRow("status with an argument")
            << QStringList{QStringLiteral("status"), QStringLiteral("now")} << QByteArray() << none
            << QStringLiteral("status takes no arguments");
    }

    void statusTellsWhatIsThere()
    {
        Result r = runAdmin({QStringLiteral("status")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QLatin1String("Installation: unprotected")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("Parent password: none")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("Sites.cds: missing")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("last safe list update: never")), qPrintable(r.out));
        TestSupport::storePassword(QStringLiteral("pw"));
        folder->write(QStringLiteral("Sites.cds"), SitesFile::write({}));
        folder->write(QStringLiteral("update-status"), "2026-12-24T04:00:00 updated, 12 lines\n");
        r = runAdmin({QStringLiteral("status")});
        QVERIFY2(r.out.contains(QLatin1String("Parent password: registered")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("Sites.cds: present")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("last safe list update: 2026-12-24T04:00:00 updated, "
                                              "12 lines")),
                 qPrintable(r.out));
    }

    void badInputChangesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, damage);
        QFETCH(QString, message);
        folder->write(QStringLiteral("Sites.cds"),
                      SitesFile::write(
                          {{QStringLiteral("http://www.kept.example"), QStringLiteral("Kept")}}));
        folder->write(QStringLiteral("schedule.dat"), scheduleBytes({{5, slotDisallowed}}));
        folder->write(QStringLiteral("DWXSafeSites.txt"), "http://www.safe.example\r\n");
        if (damage == QLatin1String("Sites.cds")) {
            folder->write(damage, "not a site list at all");
        } else if (!damage.isEmpty()) {
            // A folder in the file's place cannot be read as a file, even by root.
            QFile::remove(folder->file(damage));
            QDir(folder->path()).mkdir(damage);
        }
        const auto before = snapshot(folder->path());

        const Result r = runAdmin(args, input);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QCOMPARE(snapshot(folder->path()), before);
    }
};

WISPLET_TEST_MAIN(TestAdminTool)
#include "TestAdminTool.moc"
