// ./x run and ./x bench with stand-ins on PATH for the programs they start: what the script
// leaves running when it ends, and which build folder and type the benchmarks get.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>

namespace {

void writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/bash\n" + body + '\n');
    f.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// Alive and not merely waiting to be reaped.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

qint64 pidIn(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}

} // namespace

class TestEntryScript : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    // Stand-ins: every package counts as installed, cmake only notes its arguments, Xvfb and
    // the browser note their process ids.
    void prepare(const QByteArray &browser)
    {
        writeScript(path(QStringLiteral("bin/dpkg-query")), "echo 'install ok installed'");
        writeScript(path(QStringLiteral("bin/cmake")),
                    "echo \"$*\" >> \"" + path(QStringLiteral("cmake.log")).toLocal8Bit() + "\"");
        writeScript(path(QStringLiteral("bin/Xvfb")),
                    "echo $$ > \"" + path(QStringLiteral("xvfb.pid")).toLocal8Bit() +
                        "\"; exec sleep 600");
        QDir().mkpath(path(QStringLiteral("build")));
        QFile(path(QStringLiteral("build/build.ninja"))).open(QIODevice::WriteOnly);
        // The demo's browser and the real one note which of them ran.
        for (const char *program : {"wisplet", "wisplet-demo"})
            writeScript(path(QStringLiteral("build/src/app/") + QLatin1String(program)),
                        "echo $$ > \"" + path(QStringLiteral("app.pid")).toLocal8Bit() +
                            "\"\necho " + program + " > \"" +
                            path(QStringLiteral("app.name")).toLocal8Bit() + "\"\n" + browser);
        // wisplet-admin: no password until one is piped into "password", which it keeps.
        const QByteArray store = path(QStringLiteral("store.txt")).toLocal8Bit();
        writeScript(path(QStringLiteral("build/src/admin/wisplet-admin")),
                    "case \"$*\" in\n"
                    "  *status*) [ -s \"" +
                        store +
                        "\" ] && echo 'Parent password: registered' "
                        "|| echo 'Parent password: none' ;;\n"
                        "  *password*) head -n1 > \"" +
                        store +
                        "\" ;;\n"
                        "esac");
        writeScript(path(QStringLiteral("build/tools/wisplet-screenshot")), "exit 0");
    }

    void start(QProcess &x, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QLatin1Char(':') +
                                               env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("WISPLET_BUILD_DIR"), path(QStringLiteral("build")));
        env.insert(QStringLiteral("WISPLET_BENCH_BUILD_DIR"), path(QStringLiteral("bench")));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        x.setProcessEnvironment(env);
        x.setProcessChannelMode(QProcess::MergedChannels);
        x.start(QStringLiteral("bash"), QStringList{QStringLiteral(WISPLET_ENTRY_SCRIPT)} + args);
        QVERIFY(x.waitForStarted());
    }

    QString cmakeLog() const
    {
        QFile f(dir->filePath(QStringLiteral("cmake.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir.reset(); }

    void runLeavesNothingRunning_data()
    {
        QTest::addColumn<QByteArray>("browser");
        QTest::addColumn<int>("signal"); // sent to the script once the browser runs; 0: none
        QTest::newRow("the browser ends by itself") << QByteArray("exit 0") << 0;
        QTest::newRow("the browser fails") << QByteArray("exit 3") << 0;
        QTest::newRow("Ctrl+C") << QByteArray("exec sleep 600") << int(SIGINT);
        QTest::newRow("terminated") << QByteArray("exec sleep 600") << int(SIGTERM);
    }

    void runLeavesNothingRunning()
    {
        QFETCH(QByteArray, browser);
        QFETCH(int, signal);
        prepare(browser);
        QProcess x;
        start(x, {QStringLiteral("run")});
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(path(QStringLiteral("app.pid"))) > 0, 20000);
        const qint64 xvfb = pidIn(path(QStringLiteral("xvfb.pid")));
        const qint64 app = pidIn(path(QStringLiteral("app.pid")));
        QVERIFY(xvfb > 0);
        if (signal) {
            QVERIFY(running(app));
            ::kill(pid_t(x.processId()), signal);
        }
        QVERIFY2(x.state() == QProcess::NotRunning || x.waitForFinished(20000),
                 x.readAll().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(!running(xvfb), "Xvfb was left running", 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(!running(app), "the browser was left running", 5000);
    }

    // ./x run: the demo browser with a demo password made once and printed every time;
    // --first-run: the real browser in a fresh folder, with no password made for it.
    void runPreparesTheDemoOrTheFirstRun()
    {
        prepare("exit 0");
        const auto run = [this](const QStringList &args) {
            QProcess x;
            start(x, args);
            x.waitForFinished(20000);
            QFile name(path(QStringLiteral("app.name")));
            name.open(QIODevice::ReadOnly);
            return std::pair{QString::fromLocal8Bit(x.readAll()),
                             QString::fromLocal8Bit(name.readAll().trimmed())};
        };
        const auto [first, firstProgram] = run({QStringLiteral("run")});
        QCOMPARE(firstProgram, QStringLiteral("wisplet-demo"));
        QFile store(path(QStringLiteral("store.txt")));
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QString password = QString::fromLocal8Bit(store.readAll().trimmed());
        QVERIFY(!password.isEmpty());
        QVERIFY2(first.contains(QStringLiteral("demo parent password: ") + password),
                 qPrintable(first));
        const auto [second, secondProgram] = run({QStringLiteral("run")});
        QVERIFY2(second.contains(QStringLiteral("demo parent password: ") + password),
                 qPrintable(second));

        QFile::remove(path(QStringLiteral("store.txt")));
        const auto [fresh, freshProgram] =
            run({QStringLiteral("run"), QStringLiteral("--first-run")});
        QCOMPARE(freshProgram, QStringLiteral("wisplet"));
        QVERIFY2(!fresh.contains(QStringLiteral("demo parent password")), qPrintable(fresh));
        QVERIFY(!QFile::exists(path(QStringLiteral("store.txt"))));
    }

    void benchBuildsInItsOwnReleaseFolder_data()
    {
        QTest::addColumn<QByteArray>("cache"); // the bench folder's CMakeCache.txt; empty: none
        QTest::addColumn<bool>("reconfigured");
        QTest::newRow("first run") << QByteArray() << true;
        QTest::newRow("folder made with another build type")
            << QByteArray("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n") << true;
        QTest::newRow("Release folder") << QByteArray("CMAKE_BUILD_TYPE:STRING=Release\n") << false;
    }

    void benchBuildsInItsOwnReleaseFolder()
    {
        QFETCH(QByteArray, cache);
        QFETCH(bool, reconfigured);
        prepare("exit 0");
        const QString bench = path(QStringLiteral("bench"));
        if (!cache.isEmpty()) {
            QDir().mkpath(bench);
            QFile f(bench + QStringLiteral("/CMakeCache.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cache);
            QFile(bench + QStringLiteral("/build.ninja")).open(QIODevice::WriteOnly);
        }
        QProcess x;
        start(x, {QStringLiteral("bench")});
        QVERIFY(x.state() == QProcess::NotRunning || x.waitForFinished(20000));
        QCOMPARE(x.exitCode(), 0);
        const QString log = cmakeLog();
        const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList configures;
        for (const QString &l : lines)
            if (l.contains(QLatin1String("-DCMAKE_BUILD_TYPE")))
                configures << l;
        QCOMPARE(configures.size(), reconfigured ? 1 : 0);
        if (reconfigured) {
            QVERIFY2(configures.first().contains(QStringLiteral("-B ") + bench), qPrintable(log));
            QVERIFY2(configures.first().endsWith(QLatin1String("-DCMAKE_BUILD_TYPE=Release")),
                     qPrintable(log));
        }
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &l) {
                                 return l.startsWith(QStringLiteral("--build ") + bench +
                                                     QLatin1Char(' '));
                             }),
                 qPrintable(log));
        // The tests' folder is left as it is.
        QVERIFY2(!log.contains(path(QStringLiteral("build"))), qPrintable(log));
    }
};

QTEST_GUILESS_MAIN(TestEntryScript)
#include "TestEntryScript.moc"
