// Installation as a desktop program: cmake --install into a temporary prefix, the files it puts
// there, and the desktop entry's launcher starting the browser in the user's data folder.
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
#include <memory>
#include <unistd.h>

namespace {

const QString appId = QStringLiteral("com.pellwick.Wisplet");

struct Ran {
    int code = -1;
    QString output;
};

Ran runTool(const QString &program, const QStringList &args,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(240000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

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
};

WISPLET_TEST_MAIN(TestInstall)
#include "TestInstall.moc"
