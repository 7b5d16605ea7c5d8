// Installation as a desktop program: cmake --install into a temporary prefix, the files it puts
// there, and the desktop entry's launcher starting the browser in the user's data folder; then
// the Debian package: built, checked by lintian, installed (on the machine itself when run as
// root), and purged without a trace.
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString appId = QStringLiteral("com.pellwick.Wisplet");

struct Ran {
    int code = -1;
    QString output; // standard output, with standard error unless it is asked for apart
    QString errors;
};

enum class Errors { Merged, Apart };

Ran runTool(const QString &program, const QStringList &args,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
            Errors errors = Errors::Merged, const QByteArray &input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (errors == Errors::Merged)
        p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        return {-1, program + QStringLiteral(" did not start"), {}};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(240000))
        return {-1, program + QStringLiteral(" did not finish"), {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            errors == Errors::Apart ? QString::fromLocal8Bit(p.readAllStandardError()) : QString()};
}

// A page as man shows it on an 80-column terminal; groff's complaints go to the errors.
Ran showManPage(const QString &file)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return runTool(QStringLiteral("man"),
                   {QStringLiteral("--warnings"), QStringLiteral("-l"), file}, env, Errors::Apart);
}

// What bash offers for the words typed so far (the last one is the word being completed),
// through the function the completion script registers for wisplet-admin.
Ran completeUnderBash(const QString &script, const QStringList &words)
{
    const QString driver = QStringLiteral(
        "source \"$1\" || exit 3; shift\n"
        "spec=$(complete -p wisplet-admin) || exit 4\n"
        "fn=${spec##*-F }; fn=${fn%% *}\n"
        "COMP_WORDS=(wisplet-admin \"$@\"); COMP_CWORD=$#\n"
        "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
        "\"$fn\" wisplet-admin \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n");
    return runTool(QStringLiteral("bash"),
                   QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                               QStringLiteral("-c"), driver, QStringLiteral("bash"), script} +
                       words,
                   QProcessEnvironment::systemEnvironment(), Errors::Apart);
}

// Only one test at a time may install the package on this machine, whichever checkout it
// comes from; the lock ends with the process.
class MachineInstallLock {
public:
    MachineInstallLock()
        : m_fd(::open("/tmp/wisplet-package-test.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~MachineInstallLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The entries of a text's sections: the lines that start at the entry's indent, under a
// heading at the left margin that is one of the sections.
QStringList entriesOf(const QString &text, const QStringList &sections, int indent)
{
    QStringList found;
    bool inSection = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.at(0).isSpace()) {
            inSection = sections.contains(line.trimmed());
        } else if (inSection && line.size() > indent && line.left(indent).trimmed().isEmpty() &&
                   !line.at(indent).isSpace()) {
            found << line.trimmed();
        }
    }
    found.sort();
    return found;
}

QProcessEnvironment aptEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    // The store of an installed program is in /etc/xdg, not in the test's own folder.
    env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    return env;
}

Ran apt(const QStringList &args)
{
    return runTool(QStringLiteral("apt-get"),
                   QStringList{QStringLiteral("-y"), QStringLiteral("-o"),
                               QStringLiteral("DPkg::Lock::Timeout=120")} +
                       args,
                   aptEnvironment());
}

// dpkg's two-letter state of the package ("ii" installed, "rc" only its configuration left),
// empty when dpkg has no record of it.
QString packageState()
{
    const Ran r = runTool(
        QStringLiteral("dpkg-query"),
        {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Abbrev}"), QStringLiteral("wisplet")},
        QProcessEnvironment::systemEnvironment(), Errors::Apart);
    return r.code == 0 ? r.output.trimmed() : QString();
}

const QString machineStore = QStringLiteral("/etc/xdg/DWX/Wisplet.conf");
const QString protectedData = QStringLiteral("/var/lib/wisplet");

QString desktopValue(const QString &entry, const QString &key)
{
    const QRegularExpression re(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(entry).captured(1);
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> prefixDir;
    QString prefix;
    std::unique_ptr<QTemporaryDir> packageDir;
    QString deb; // the package built by packageBuilds()

    QString installed(const QString &relative) const { return QDir(prefix).filePath(relative); }
    QString desktopEntry() const
    {
        QFile f(
            installed(QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        prefixDir = std::make_unique<QTemporaryDir>();
        prefix = prefixDir->path();
        const Ran r = runTool(QStringLiteral(WISPLET_CMAKE),
                              {QStringLiteral("--install"), QStringLiteral(WISPLET_BUILD_DIR),
                               QStringLiteral("--prefix"), prefix});
        QVERIFY2(r.code == 0, qPrintable(r.output));
    }

    void programsInBin()
    {
        for (const char *name : {"bin/wisplet", "bin/wisplet-admin"}) {
            const QFileInfo program(installed(QLatin1String(name)));
            QVERIFY2(program.isFile() && program.isExecutable(), name);
        }
        // The installed tool runs from its new place.
        const Ran r =
            runTool(installed(QStringLiteral("bin/wisplet-admin")), {QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.output.startsWith(QLatin1String("Usage: wisplet-admin")));
        const Ran version =
            runTool(installed(QStringLiteral("bin/wisplet-admin")), {QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.output, QStringLiteral("wisplet-admin " WISPLET_VERSION "\n"));
    }

    void helpAndManualPageSayTheSame()
    {
        const Ran help =
            runTool(installed(QStringLiteral("bin/wisplet-admin")), {QStringLiteral("--help")},
                    QProcessEnvironment::systemEnvironment(), Errors::Apart);
        QCOMPARE(help.code, 0);
        const Ran page =
            showManPage(installed(QStringLiteral("share/man/man8/wisplet-admin.8.gz")));
        QCOMPARE(page.code, 0);
        // The same commands and options, written the same way.
        const QStringList inHelp =
            entriesOf(help.output, {QStringLiteral("Commands:"), QStringLiteral("Options:")}, 2);
        QVERIFY(inHelp.contains(QStringLiteral("schedule disallow DAY HOURS")));
        QVERIFY(inHelp.contains(QStringLiteral("--json")));
        QCOMPARE(entriesOf(page.output, {QStringLiteral("COMMANDS"), QStringLiteral("OPTIONS")}, 7),
                 inHelp);
        // The same exit codes.
        QStringList helpCodes;
        const QString exitStatus =
            help.output.mid(help.output.indexOf(QLatin1String("Exit status:")));
        QRegularExpressionMatchIterator codes =
            QRegularExpression(QStringLiteral("(?:^|[:,]\\s+)(\\d+) ")).globalMatch(exitStatus);
        while (codes.hasNext())
            helpCodes << codes.next().captured(1);
        QVERIFY(helpCodes.size() >= 5);
        QCOMPARE(entriesOf(page.output, {QStringLiteral("EXIT STATUS")}, 7), helpCodes);
    }

    void desktopEntryNamesTheLauncher()
    {
        const QString entry = desktopEntry();
        QVERIFY(!entry.isEmpty());
        QCOMPARE(desktopValue(entry, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(desktopValue(entry, QStringLiteral("Icon")), appId);
        const QString exec = desktopValue(entry, QStringLiteral("Exec"));
        QVERIFY2(exec.startsWith(prefix + QLatin1Char('/')), qPrintable(exec));
        QVERIFY(QFileInfo(exec).isExecutable());
        // One menu entry for the program.
        const QStringList entries = QDir(installed(QStringLiteral("share/applications")))
                                        .entryList({QStringLiteral("*.desktop")});
        QCOMPARE(entries, QStringList{appId + QStringLiteral(".desktop")});

        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty()) {
            qInfo("desktop-file-validate is not installed: the entry is not validated");
            return;
        }
        const Ran r = runTool(validator, {installed(QStringLiteral("share/applications/") + appId +
                                                    QStringLiteral(".desktop"))});
        QVERIFY2(r.code == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
    }

    void icons_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void icons()
    {
        QFETCH(int, size);
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) +
                                       appId + QStringLiteral(".png"));
        QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, with the icon's rounded corners left clear.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    void scalableIcon()
    {
        QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + appId +
                            QStringLiteral(".svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    void metainfo()
    {
        const QString path =
            installed(QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        QVERIFY(xml.contains(QByteArray("<id>" + appId.toUtf8() + "</id>")));
        QVERIFY(xml.contains(
            QByteArray("<launchable type=\"desktop-id\">" + appId.toUtf8() + ".desktop<")));
        QVERIFY(!xml.contains('@')); // every placeholder was filled in

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty()) {
            qInfo("appstreamcli is not installed: the metainfo is not validated");
            return;
        }
        const Ran r =
            runTool(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
        QVERIFY2(r.code == 0, qPrintable(r.output));
    }

    void launcherStartsInTheDataFolder_data()
    {
        QTest::addColumn<QString>("dataHome"); // "-" leaves XDG_DATA_HOME out
        QTest::addColumn<QString>("expected"); // below the temporary home
        QTest::newRow("default data folder")
            << QStringLiteral("-") << QStringLiteral(".local/share/DWX/Wisplet");
        QTest::newRow("XDG_DATA_HOME")
            << QStringLiteral("@/xdg-data") << QStringLiteral("xdg-data/DWX/Wisplet");
        QTest::newRow("relative XDG_DATA_HOME is ignored")
            << QStringLiteral("xdg-data") << QStringLiteral(".local/share/DWX/Wisplet");
    }

    void launcherStartsInTheDataFolder()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        TestFolder folder;
        const QString home = folder.file(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        if (dataHome != QLatin1String("-"))
            env.insert(QStringLiteral("XDG_DATA_HOME"),
                       QString(dataHome).replace(QLatin1Char('@'), home));

        const QString exec = desktopValue(desktopEntry(), QStringLiteral("Exec"));
        const QString browser =
            QFileInfo(installed(QStringLiteral("bin/wisplet"))).canonicalFilePath();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        // Its own process group, so the browser and the engine's helpers end together.
        p.setChildProcessModifier([] { setpgid(0, 0); });
        p.start(exec, {});
        QVERIFY(p.waitForStarted());
        const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
        // The launcher hands over to the browser in the same process.
        for (int i = 0;
             i < 3000 && QFileInfo(proc + QStringLiteral("exe")).symLinkTarget() != browser &&
             p.state() == QProcess::Running;
             ++i)
            QTest::qWait(10);
        const QString exe = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
        const QString cwd = QFileInfo(proc + QStringLiteral("cwd")).symLinkTarget();
        ::kill(-pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        QCOMPARE(exe, browser);
        QCOMPARE(cwd, QDir(QDir(home).canonicalPath()).filePath(expected));
    }

    void browserStartsTheEngineWithTheSafeSearchLock()
    {
        TestFolder folder;
        TestSupport::storePassword(QStringLiteral("secret"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Flags of someone else's: kept, but a connection-level rule that would undo the lock
        // is dropped.
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--disable-gpu --host-rules=\"MAP * 127.0.0.1\""));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.setChildProcessModifier([] { setpgid(0, 0); });
        p.start(installed(QStringLiteral("bin/wisplet")), {});
        QVERIFY(p.waitForStarted());
        // The engine's helper processes get the browser's environment as it stands when the
        // engine starts them.
        const QByteArray parentLine = "\nPPid:\t" + QByteArray::number(p.processId()) + '\n';
        QByteArray flags;
        for (int i = 0; i < 3000 && flags.isEmpty() && p.state() == QProcess::Running; ++i) {
            const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
            for (const QString &pid : pids) {
                QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
                if (!status.open(QIODevice::ReadOnly) || !status.readAll().contains(parentLine))
                    continue;
                QFile variables(QStringLiteral("/proc/") + pid + QStringLiteral("/environ"));
                if (!variables.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray &entry : variables.readAll().split('\0'))
                    if (entry.startsWith("QTWEBENGINE_CHROMIUM_FLAGS="))
                        flags = entry.mid(27);
            }
            if (flags.isEmpty())
                QTest::qWait(10);
        }
        ::kill(-pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        QVERIFY2(!flags.isEmpty(), "no helper process of the engine was seen");
        QVERIFY2(flags.contains("--host-resolver-rules=MAP google.* forcesafesearch.google.com,"
                                "MAP www.google.* forcesafesearch.google.com"),
                 flags.constData());
        QVERIFY2(flags.contains("--disable-gpu"), flags.constData());
        QVERIFY2(!flags.contains("--host-rules"), flags.constData());
    }

    void manualPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name"); // the NAME line
        QTest::newRow("wisplet(1)") << QStringLiteral("share/man/man1/wisplet.1.gz")
                                    << QStringLiteral("wisplet - web browser for young children");
        QTest::newRow("wisplet-admin(8)")
            << QStringLiteral("share/man/man8/wisplet-admin.8.gz")
            << QStringLiteral("wisplet-admin - set up Wisplet, the web browser for young children");
    }

    void manualPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, name);
        const Ran r = showManPage(installed(page));
        QCOMPARE(r.code, 0);
        // groff says nothing: no bad request, no line it could not fit.
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
        QVERIFY2(r.output.contains(name), qPrintable(r.output));
        QVERIFY2(r.output.contains(QStringLiteral("Wisplet ") + QStringLiteral(WISPLET_VERSION)),
                 qPrintable(r.output));
    }

    void bashCompletion_data()
    {
        QTest::addColumn<QStringList>("words"); // after the program's name; "@" is a temp folder
        QTest::addColumn<QString>("offered");   // one a line, sorted
        QTest::newRow("every command")
            << QStringList{QString()}
            << QStringLiteral("activity\nallowance\ncheck\nhelp\npassword\nrequests\nschedule\nsetu"
                              "p\nsites\nstatus\n"
                              "update-safe-list");
        QTest::newRow("a command from its start")
            << QStringList{QStringLiteral("sch")} << QStringLiteral("schedule");
        QTest::newRow("options") << QStringList{QStringLiteral("--")}
                                 << QStringLiteral("--dir\n--help\n--json\n--user\n--version");
        QTest::newRow("a command after an option and its folder")
            << QStringList{QStringLiteral("--json"), QStringLiteral("--dir"),
                           QStringLiteral("/tmp"), QStringLiteral("si")}
            << QStringLiteral("sites");
        QTest::newRow("the folder after --dir")
            << QStringList{QStringLiteral("--dir"), QStringLiteral("@/a")}
            << QStringLiteral("@/alpha");
        QTest::newRow("what sites does") << QStringList{QStringLiteral("sites"), QString()}
                                         << QStringLiteral("add\nlist\nremove");
        QTest::newRow("what schedule does") << QStringList{QStringLiteral("schedule"), QString()}
                                            << QStringLiteral("allow\ndisallow\nshow");
        QTest::newRow("days of a schedule change")
            << QStringList{QStringLiteral("schedule"), QStringLiteral("disallow"),
                           QStringLiteral("m")}
            << QStringLiteral("mon\nmon-fri");
        QTest::newRow("an account after --user")
            << QStringList{QStringLiteral("--user"), QStringLiteral("roo")}
            << QStringLiteral("root");
        QTest::newRow("a command after --user and its account")
            << QStringList{QStringLiteral("--user"), QStringLiteral("root"), QStringLiteral("st")}
            << QStringLiteral("status");
        QTest::newRow("the option of update-safe-list")
            << QStringList{QStringLiteral("update-safe-list"), QString()}
            << QStringLiteral("--all");
        QTest::newRow("nothing after a whole command")
            << QStringList{QStringLiteral("sites"), QStringLiteral("list"), QString()} << QString();
    }

    void bashCompletion()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, offered);
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("alpha"))));
        folder.write(QStringLiteral("apple.txt"), "not a folder");
        words.replaceInStrings(QStringLiteral("@"), folder.path());
        offered.replace(QLatin1Char('@'), folder.path());
        const Ran r = completeUnderBash(
            installed(QStringLiteral("share/bash-completion/completions/wisplet-admin")), words);
        QVERIFY2(r.code == 0 && r.errors.isEmpty(), qPrintable(r.errors));
        QCOMPARE(r.output.trimmed(), offered);
    }

    void packageBuilds()
    {
        packageDir = std::make_unique<QTemporaryDir>();
        const Ran r =
            runTool(QStringLiteral(WISPLET_CPACK),
                    {QStringLiteral("--config"),
                     QStringLiteral(WISPLET_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-G"),
                     QStringLiteral("DEB"), QStringLiteral("-B"), packageDir->path()});
        QVERIFY2(r.code == 0, qPrintable(r.output));
        const QStringList debs =
            QDir(packageDir->path())
                .entryList({QStringLiteral("wisplet_") + QStringLiteral(WISPLET_VERSION) +
                            QStringLiteral("_*.deb")});
        QCOMPARE(debs.size(), 1);
        deb = QDir(packageDir->path()).filePath(debs.first());

        const Ran description = runTool(QStringLiteral("dpkg-deb"),
                                        {QStringLiteral("-f"), deb, QStringLiteral("Description")});
        QCOMPARE(description.code, 0);
        for (const QString &line : description.output.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        const Ran files = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        for (const char *file :
             {"./usr/share/doc/wisplet/copyright", "./usr/share/doc/wisplet/changelog.gz",
              "./usr/share/man/man1/wisplet.1.gz", "./usr/share/man/man8/wisplet-admin.8.gz",
              "./usr/share/bash-completion/completions/wisplet-admin"})
            QVERIFY2(files.output.contains(QLatin1String(file)), file);
    }

    void packageIsLintianClean()
    {
        QVERIFY2(!deb.isEmpty(), "no package was built");
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        QVERIFY2(!lintian.isEmpty(), "lintian is not installed (./x test installs it)");
        const Ran r =
            runTool(lintian, {deb}, QProcessEnvironment::systemEnvironment(), Errors::Apart);
        // Errors (E:) and warnings (W:); information (I:) and notes are not faults.
        QStringList complaints;
        for (const QString &line : r.output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
                complaints << line;
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
        QVERIFY2(r.code == 0, qPrintable(r.output + r.errors));
    }

    // As root, on the machine itself with apt: install, the store made by the tool, remove
    // (which keeps the store), purge (which leaves nothing of ours). Otherwise the package's
    // files are unpacked into a scratch root and used from there.
    void packageInstallsAndPurges()
    {
        QVERIFY2(!deb.isEmpty(), "no package was built");
        QTemporaryDir scratch;
        const bool onMachine = geteuid() == 0;
        QString root;
        MachineInstallLock lock;
        if (onMachine) {
            QVERIFY(lock.held());
            if (!packageState().isEmpty() && packageState().at(1) != QLatin1Char('n'))
                QSKIP("A wisplet package is installed on this machine; the test leaves it alone.");
            if (QFileInfo::exists(machineStore))
                QSKIP("This machine has a Wisplet password store; the test leaves it alone.");
            if (QFileInfo::exists(protectedData))
                QSKIP("This machine has Wisplet's protected data folders; the test leaves them "
                      "alone.");
        } else {
            root = scratch.path();
            const Ran r = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
            QVERIFY2(r.code == 0, qPrintable(r.output));
        }
        // Whatever fails below, the machine is left as it was: without the package, and
        // without the store, which did not exist before.
        struct Purge {
            bool active;
            ~Purge()
            {
                if (!active)
                    return;
                if (!packageState().isEmpty())
                    apt({QStringLiteral("purge"), QStringLiteral("wisplet")});
                QFile::remove(machineStore);
                QFile::remove(machineStore + QStringLiteral(".swap"));
                QDir().rmdir(QFileInfo(machineStore).absolutePath());
                QDir(protectedData).removeRecursively();
            }
        } purge{onMachine};
        if (onMachine) {
            const Ran r =
                apt({QStringLiteral("install"), QStringLiteral("--no-install-recommends"), deb});
            QVERIFY2(r.code == 0, qPrintable(r.output));
            QCOMPARE(packageState(), QStringLiteral("ii"));
            // man finds the pages where it looks for every program's.
            const Ran where = runTool(QStringLiteral("man"),
                                      {QStringLiteral("-w"), QStringLiteral("wisplet-admin")});
            QCOMPARE(where.output.trimmed(),
                     QStringLiteral("/usr/share/man/man8/wisplet-admin.8.gz"));
        }

        for (const char *page :
             {"/usr/share/man/man1/wisplet.1.gz", "/usr/share/man/man8/wisplet-admin.8.gz"}) {
            const Ran r = showManPage(root + QLatin1String(page));
            QVERIFY2(r.code == 0 && r.errors.isEmpty(), qPrintable(r.errors));
            QVERIFY(r.output.contains(QLatin1String("NAME")));
        }
        const Ran offered = completeUnderBash(
            root + QStringLiteral("/usr/share/bash-completion/completions/wisplet-admin"),
            {QStringLiteral("sc")});
        QCOMPARE(offered.output.trimmed(), QStringLiteral("schedule"));
        const QString tool = root + QStringLiteral("/usr/bin/wisplet-admin");
        const Ran version = runTool(onMachine ? QStringLiteral("wisplet-admin") : tool,
                                    {QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.output, QStringLiteral("wisplet-admin " WISPLET_VERSION "\n"));
        if (!onMachine)
            return;

        // The store, as a parent makes it with sudo; remove keeps it, purge takes it.
        const Ran password = runTool(tool, {QStringLiteral("password")}, aptEnvironment(),
                                     Errors::Merged, "pw\npw\nq\na\n");
        QVERIFY2(password.code == 0, qPrintable(password.output));
        QVERIFY(QFileInfo::exists(machineStore));
        // What a protected installation leaves beside it: the store's swap file and a child's
        // data folder.
        QFile swap(machineStore + QStringLiteral(".swap"));
        QVERIFY(swap.open(QIODevice::WriteOnly));
        swap.close();
        QVERIFY(QDir().mkpath(protectedData + QStringLiteral("/child")));
        QFile sites(protectedData + QStringLiteral("/child/Sites.cds"));
        QVERIFY(sites.open(QIODevice::WriteOnly));
        sites.close();
        Ran r = apt({QStringLiteral("remove"), QStringLiteral("wisplet")});
        QVERIFY2(r.code == 0, qPrintable(r.output));
        QVERIFY(!QFileInfo::exists(tool));
        QVERIFY(QFileInfo::exists(machineStore));
        QVERIFY(QFileInfo::exists(protectedData + QStringLiteral("/child/Sites.cds")));
        QCOMPARE(packageState(), QStringLiteral("rc"));

        r = apt({QStringLiteral("purge"), QStringLiteral("wisplet")});
        QVERIFY2(r.code == 0, qPrintable(r.output));
        QVERIFY2(packageState().isEmpty() || packageState().at(1) == QLatin1Char('n'),
                 qPrintable(packageState()));
        QStringList left;
        const Ran contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        for (const QString &line : contents.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "-rw-r--r-- root/root 1015 2026-12-24 09:09 ./usr/share/doc/wisplet/copyright"
            const QString path = line.section(QLatin1Char(' '), -1).mid(1);
            if (!line.startsWith(QLatin1Char('d')) && QFileInfo::exists(path))
                left << path;
        }
        for (const char *folder :
             {"/usr/share/doc/wisplet", "/usr/libexec/wisplet", "/etc/xdg/DWX", "/var/lib/wisplet"})
            if (QFileInfo::exists(QLatin1String(folder)))
                left << QLatin1String(folder);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }
};

WISPLET_TEST_MAIN(TestInstall)
#include "TestInstall.moc"
