// The platform layer's rules: text helpers, the handler guard, the settings store, file times.
#include "NoticeRecorder.h"
#include "TestFolder.h"

#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/HandlerGuard.h"
#include "platform/MachineSettings.h"
#include "platform/ModalResult.h"
#include "platform/PluginsAhead.h"
#include "platform/Text.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScreen>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <dlfcn.h>
#include <unistd.h>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // The plugins the program's first steps use are in memory once the loading ahead is done,
    // so the window's thread only finds them there.
    void pluginsAheadLoadsTheStartUpPlugins_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("network information") << QStringLiteral("networkinformation/libqglib.so");
        QTest::newRow("network manager")
            << QStringLiteral("networkinformation/libqnetworkmanager.so");
        QTest::newRow("SQLite driver") << QStringLiteral("sqldrivers/libqsqlite.so");
        QTest::newRow("SVG icons") << QStringLiteral("iconengines/libqsvgicon.so");
    }
    void pluginsAheadLoadsTheStartUpPlugins()
    {
        QFETCH(QString, plugin);
        const QByteArray file = QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                                  QLatin1Char('/') + plugin);
        if (!QFile::exists(QString::fromLocal8Bit(file)))
            QSKIP("plugin not installed");
        {
            const PluginsAhead ahead;
        }
        void *loaded = dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD);
        QVERIFY2(loaded, file.constData());
        dlclose(loaded); // the reference RTLD_NOLOAD took
    }

    void clockReadsTheMachinesZoneNotTz()
    {
        // ctest starts this program with TZ set to a zone of its own (tests/platform).
        const QByteArray tz = qgetenv("TZ");
        if (tz.isEmpty())
            QSKIP("started without TZ");
        // The zone /etc/localtime names, read here as the tools of the system read it.
        const QString link = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
        const qsizetype at = link.indexOf(QLatin1String("/zoneinfo/"));
        if (at < 0)
            QSKIP("/etc/localtime names no zone on this machine");
        const QTimeZone machine(link.mid(at + 10).toUtf8());
        QVERIFY(machine.isValid());
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        if (machine.offsetFromUtc(utc) == QTimeZone(tz).offsetFromUtc(utc))
            QSKIP("the machine's zone is the one TZ names");
        // The library's own local time follows TZ...
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), QTimeZone(tz).offsetFromUtc(utc));
        // ...the program's clock does not.
        const QDateTime now = Clock::instance().now();
        QCOMPARE(now.offsetFromUtc(), machine.offsetFromUtc(utc));
        QVERIFY(qAbs(now.secsTo(utc)) < 5);
        QCOMPARE(now.time().hour(), utc.toTimeZone(machine).time().hour());
    }

    void trim_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("blanks and controls at both ends")
            << QStringLiteral(" \t\r\nabc \x01") << QStringLiteral("abc");
        QTest::newRow("inner blanks kept") << QStringLiteral(" a b ") << QStringLiteral("a b");
        QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
        QTest::newRow("non-breaking space is not trimmed")
            << QStringLiteral("\u00a0a\u00a0") << QStringLiteral("\u00a0a\u00a0");
    }
    void trim()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Text::trim(in), out);
    }

    void upperAsciiTouchesOnlyAtoZ()
    {
        QCOMPARE(Text::upperAscii(QStringLiteral("abz-é-ß")), QStringLiteral("ABZ-é-ß"));
        QVERIFY(Text::equalsIgnoreAsciiCase(QStringLiteral("HtTp"), QStringLiteral("http")));
        QVERIFY(!Text::equalsIgnoreAsciiCase(QStringLiteral("é"), QStringLiteral("É")));
    }

    void guardShowsFailureAndGoesOn()
    {
        NoticeRecorder notices;
        QVERIFY(
            !HandlerGuard::run([] { throw Failure(QStringLiteral("Protocol field is empty")); }));
        QVERIFY(HandlerGuard::run([] {}));
        QCOMPARE(notices.errors(), QStringList{QStringLiteral("Protocol field is empty")});
    }

    void guardRefusesFailedNavigation()
    {
        NoticeRecorder notices;
        bool cancel = false;
        HandlerGuard::runNavigation(&cancel, [] { throw std::runtime_error("boom"); });
        QVERIFY(cancel);
        QCOMPARE(notices.errors(), QStringList{QStringLiteral("boom")});
        bool untouched = false;
        HandlerGuard::runNavigation(&untouched, [] {});
        QVERIFY(!untouched);
    }

    void settingsStoreFollowsConfigDirs()
    {
        TestFolder folder;
        MachineSettings::Status status;
        QVERIFY(!MachineSettings::openForReading(&status));
        QCOMPARE(status, MachineSettings::Status::Missing);
        {
            auto w = MachineSettings::openForWriting();
            QVERIFY(w);
            w->setValue(QStringLiteral("parentAccessHintQ"), QStringLiteral("Pet?"));
            QVERIFY(w->sync());
        }
        QCOMPARE(MachineSettings::filePath(), folder.settingsFile());
        auto r = MachineSettings::openForReading(&status);
        QVERIFY(r);
        QCOMPARE(status, MachineSettings::Status::Ok);
        QCOMPARE(r->value(QStringLiteral("parentAccessHintQ")).toString(), QStringLiteral("Pet?"));
    }

    void settingsStoreIsFoundInALaterConfigFolder()
    {
        // A desktop's own folder comes first; the administrator's tool wrote /etc/xdg's.
        TestFolder folder;
        const QString desktopDir = folder.file(QStringLiteral("desktop-xdg"));
        QDir().mkpath(desktopDir);
        {
            auto w = MachineSettings::openForWriting();
            QVERIFY(w);
            w->setValue(QStringLiteral("parentAccessHintQ"), QStringLiteral("Pet?"));
            QVERIFY(w->sync());
        }
        qputenv("XDG_CONFIG_DIRS",
                (desktopDir + QLatin1Char(':') + folder.configDir()).toLocal8Bit());
        QCOMPARE(MachineSettings::filePath(), folder.settingsFile());
        auto r = MachineSettings::openForReading();
        QVERIFY(r);
        QCOMPARE(r->value(QStringLiteral("parentAccessHintQ")).toString(), QStringLiteral("Pet?"));
        QFile::remove(folder.settingsFile());
        QCOMPARE(MachineSettings::filePath(), desktopDir + QStringLiteral("/DWX/Wisplet.conf"));
    }

    void settingsStoreRefusesWritingWithoutRights()
    {
        if (geteuid() == 0)
            QSKIP("root may write everywhere");
        TestFolder folder;
        QFile::setPermissions(folder.configDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!MachineSettings::openForWriting());
        QFile::setPermissions(folder.configDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    }

    void fileTimesRoundTrip()
    {
        TestFolder folder;
        QVERIFY(!FileTimes::lastModified(QStringLiteral("missing.txt")).isValid());
        QVERIFY(!FileTimes::setLastModified(QStringLiteral("missing.txt"),
                                            QDateTime::currentDateTime()));
        folder.write(QStringLiteral("a.txt"), "x");
        const QDateTime when(QDate(2020, 5, 4), QTime(23, 59, 59));
        QVERIFY(FileTimes::setLastModified(QStringLiteral("a.txt"), when));
        QCOMPARE(FileTimes::lastModified(QStringLiteral("a.txt")), when);
    }

    void centerOnScreenKeepsSize()
    {
        QWidget w;
        w.resize(301, 201);
        centerOnScreen(&w);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w.size(), QSize(301, 201));
        QCOMPARE(w.frameGeometry().left(), (screen.width() - w.frameGeometry().width()) / 2);
        QCOMPARE(w.frameGeometry().top(), (screen.height() - w.frameGeometry().height()) / 2);
    }

    // A dialog shown modally belongs to the window below it: that window is its transient
    // parent, and it opens in the owner's middle, inside the owner's screen; a second dialog
    // over the first belongs to the first.
    void aModalDialogOpensOverItsOwner_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::newRow("in the screen's middle") << QRect(100, 80, 500, 400);
        QTest::newRow("near the screen's left edge") << QRect(0, 0, 150, 120);
    }
    void aModalDialogOpensOverItsOwner()
    {
        QFETCH(QRect, owner);
        QWidget window;
        window.setGeometry(owner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog first;
        first.resize(240, 160);
        QDialog second;
        second.resize(100, 60);
        QWindow *firstParent = nullptr;
        QWindow *secondParent = nullptr;
        QRect firstPlace;
        QRect secondPlace;
        QTimer::singleShot(50, &first, [&] {
            firstParent = first.windowHandle()->transientParent();
            firstPlace = first.frameGeometry();
            QTimer::singleShot(50, &second, [&] {
                secondParent = second.windowHandle()->transientParent();
                secondPlace = second.frameGeometry();
                second.reject();
                first.reject();
            });
            showModal(&second);
        });
        QCOMPARE(showModal(&first), int(mrCancel));
        QCOMPARE(firstParent, window.windowHandle());
        QCOMPARE(secondParent, first.windowHandle());
        const QRect area = window.screen()->availableGeometry();
        QVERIFY(area.contains(firstPlace));
        // In the middle, or as near it as the screen allows.
        const QPoint wanted = window.frameGeometry().center() - QPoint(120, 80);
        // (a frame's few pixels aside).
        const QPoint expected(qMax(area.left(), wanted.x()), qMax(area.top(), wanted.y()));
        QVERIFY2((firstPlace.topLeft() - expected).manhattanLength() <= 6,
                 qPrintable(QStringLiteral("%1,%2").arg(firstPlace.left()).arg(firstPlace.top())));
        QVERIFY((secondPlace.center() - firstPlace.center()).manhattanLength() <= 2);
    }
};

WISPLET_TEST_MAIN(TestPlatform)
#include "TestPlatform.moc"
