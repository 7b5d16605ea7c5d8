// End-to-end tests of the browser window's life cycle on the real engine, offscreen, against a
// loopback server.
#include "ProgramFixture.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "app/ui/TraceWindow.h"
#include "parent/ParentSiteList.h"
#include "parent/SitesFile.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/HandlerGuard.h"
#include "platform/ui/WebView.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

class TestBrowserWindow : public QObject, public ProgramFixture {
    Q_OBJECT

    int homeRequests() const { return server->requestCount("/home"); }

private slots:
    void init()
    {
        openProgram();
        server->page("/other", LoopbackServer::html("Other"));
    }

    void cleanup() { closeProgram(); }

    void mainWindowLooksAsItShould()
    {
        startProgram();
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Wisplet - Safe Surfing for Kids"));
        QVERIFY(mainWindow()->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(mainWindow()->font().family(), QStringLiteral("Verdana"));
        QVERIFY(mainWindow()->font().bold());
        QCOMPARE(QApplication::applicationDisplayName().isEmpty(), false);
        QVERIFY(mainWindow()->findChild<QWidget *>(QStringLiteral("wb1")));
        QVERIFY(mainWindow()->findChild<QWidget *>(QStringLiteral("pnlToolbar")));
        for (const char *hidden : {"btnAgeFile", "btnDebugLog", "btnDownloadTest"})
            QVERIFY(!mainWindow()->findChild<QWidget *>(QLatin1String(hidden))->isVisible());
    }

    // What start-up says of its files comes while the windows are created, in their order,
    // whichever windows are only made later.
    void startUpTellsOfItsFilesInOrder_data()
    {
        QTest::addColumn<bool>("passwordStored");
        QTest::newRow("password stored") << true;
        QTest::newRow("no password") << false;
    }
    void startUpTellsOfItsFilesInOrder()
    {
        QFETCH(bool, passwordStored);
        if (!passwordStored) {
            closeProgram();
            openProgram(Password::None);
        }
        folder->write(QStringLiteral("Sites.cds"), "not a packet at all");
        folder->write(QStringLiteral("schedule.dat.bad"), "damaged at an earlier start");
        createProgram();
        QStringList expected;
        if (!passwordStored)
            expected << QStringLiteral("No Password registered.");
        expected << QStringLiteral("The allowed sites could not be read from Sites.cds. The file "
                                   "was kept as ") +
                        QDir::toNativeSeparators(folder->file(QStringLiteral("Sites.cds.bad"))) +
                        QStringLiteral(" and Wisplet goes on with an empty list.")
                 << SettingsDialog::scheduleKeptAsideReminder();
        QCOMPARE(notices->texts(), expected);
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.bad")), QByteArray("not a packet at all"));
        QVERIFY(program->parentSites()->isEmpty());
    }

    // The windows made at their first use show what the program read at start-up, and each is
    // made once, under the name it is known by.
    void windowsMadeLaterShowWhatStartUpRead()
    {
        QByteArray schedule(168, '\0');
        schedule[10 - 1] = 1; // Monday 10:00 locked
        folder->write(QStringLiteral("schedule.dat"), schedule);
        QByteArray allowance(14, '\0');
        allowance[0] = 45; // Monday: 45 minutes
        folder->write(QStringLiteral("allowance.dat"), allowance);
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://zoo.example/"), QStringLiteral("Zoo")},
                              {QStringLiteral("http://art.example/"), QStringLiteral("Art")}}));
        createProgram();
        QVERIFY(notices->texts().isEmpty());
        QCOMPARE(program->parentSites()->count(), 2);
        QCOMPARE(program->parentSites()->title(0), QStringLiteral("Art"));
        QCOMPARE(program->scheduleGuard().schedule().slot(1, 10), quint8(1));

        SettingsDialog *settings = program->settingsDialog();
        QCOMPARE(settings->objectName(), QStringLiteral("fSettings"));
        QCOMPARE(settings->allowanceBoxes().value(0)->value(), 45);
        QCOMPARE(settings->schedule().slot(1, 10), quint8(1));
        QCOMPARE(program->parentSites()->count(), 2); // not read again
        QVERIFY(notices->texts().isEmpty());

        const QList<QPair<QWidget *, QString>> windows{
            {program->settingsDialog(), QStringLiteral("fSettings")},
            {program->unknownPageDialog(), QStringLiteral("fParentPass")},
            {program->timeUpDialog(), QStringLiteral("fTimePass")},
            {program->passwordDialog(), QStringLiteral("fPasswordDlg")},
            {program->favouritesDialog(), QStringLiteral("fViewSites")},
            {program->siteTitleDialog(), QStringLiteral("dlgGetTitle")},
            {program->downloadProgressWindow(), QStringLiteral("fDownloadProgress")},
            {program->setPasswordDialog(), QStringLiteral("fGetPass")},
            {program->securityQuestionDialog(), QStringLiteral("fGetHint")},
            {program->traceWindow(), QStringLiteral("fDebugWindow")},
            {program->scheduleHelpDialog(), QStringLiteral("fHelpSched")},
            {program->approvalDialog(), QStringLiteral("fApproveDlg")}};
        for (const auto &[window, name] : windows)
            QCOMPARE(window->objectName(), name);
        QCOMPARE(program->settingsDialog(), settings);
        QCOMPARE(static_cast<QWidget *>(program->approvalDialog()), windows.last().first);
    }

    void homePageLoadsOnFirstActivationOnly()
    {
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(homeRequests(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  server->url(QStringLiteral("/home")), 10000);
        auto *edURL = mainWindow()->findChild<QLineEdit *>(QStringLiteral("edURL"));
        QCOMPARE(edURL->text(), Toolbar::searchPrompt());

        // Leave for a popup and come back: the page on screen stays, the box gets the prompt
        // again after the child emptied it.
        edURL->clear();
        FilteredWindow *popup = mainWindow()->newPopup(false);
        popup->showPopup();
        popup->windowWidget()->activateWindow();
        QTRY_VERIFY(popup->windowWidget()->isActiveWindow());
        mainWindow()->activateWindow();
        QTRY_COMPARE(edURL->text(), Toolbar::searchPrompt());
        QTest::qWait(300);
        QCOMPARE(homeRequests(), 1);
    }

    // Each window follows the focus for itself: a move from one browser window to another is an
    // activation of the window the focus comes to, also after a popup has closed.
    void movingBetweenBrowserWindowsActivatesEachOfThem()
    {
        TraceRecorder trace;
        const auto activations = [&trace] {
            return trace.lines().count(QStringLiteral("++++On Activate"));
        };
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  server->url(QStringLiteral("/home")), 20000);
        QLineEdit *mainBox = mainWindow()->toolbar()->addressBox();
        auto *popup = static_cast<BrowserWindow *>(mainWindow()->newPopup(false));
        QPointer<BrowserWindow> watch(popup);
        QLineEdit *popupBox = popup->toolbar()->addressBox();
        popup->showPopup();
        popup->activateWindow();
        QTRY_VERIFY(popup->isActiveWindow());
        QTRY_COMPARE(activations(), 2); // the first of each window, after its showing

        mainBox->clear();
        mainWindow()->activateWindow();
        QTRY_COMPARE(mainBox->text(), Toolbar::searchPrompt());
        QCOMPARE(activations(), 3);

        popupBox->clear();
        popup->activateWindow();
        QTRY_COMPARE(popupBox->text(), Toolbar::searchPrompt());
        QCOMPARE(activations(), 4);

        mainBox->clear();
        popup->close();
        QTRY_VERIFY(watch.isNull());
        mainWindow()->activateWindow();
        QTRY_COMPARE(mainBox->text(), Toolbar::searchPrompt());
        QTest::qWait(200);
        QCOMPARE(activations(), 5);
    }

    void popupNeitherGoesHomeNorTakesTheFocus()
    {
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(homeRequests(), 1, 20000);
        auto *popup = static_cast<BrowserWindow *>(mainWindow()->newPopup(false));
        popup->showPopup();
        popup->activateWindow();
        QTRY_VERIFY(popup->isActiveWindow());
        QTest::qWait(300);
        QCOMPARE(homeRequests(), 1);
        QVERIFY(popup->webView()->currentAddress().isEmpty());
        auto *popupBox = popup->findChild<QLineEdit *>(QStringLiteral("edURL"));
        QVERIFY(!popupBox->hasFocus());
        QCOMPARE(popupBox->text(), Toolbar::initialText());
        QVERIFY(!popup->findChild<QWidget *>(QStringLiteral("pnlToolbar"))->isVisible());
    }

    void closingPopupLeavesMainWindowAlone()
    {
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  server->url(QStringLiteral("/home")), 20000);
        auto *popup = static_cast<BrowserWindow *>(mainWindow()->newPopup(false));
        popup->showPopup();
        QPointer<BrowserWindow> watch(popup);
        popup->close();
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!App::terminateRequested());
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
    }

    void closingMainWindowEndsProgramWithPopupsOpen()
    {
        startProgram();
        auto *popup = static_cast<BrowserWindow *>(mainWindow()->newPopup(false));
        popup->showPopup();
        QVERIFY(popup->isVisible());
        mainWindow()->close();
        QVERIFY(App::terminateRequested());
    }

    void failureInNavigationHandlerRefusesNavigation()
    {
        WebView control;
        connect(&control, &WebView::navigationRequested, this, [](NavigationRequest &r) {
            HandlerGuard::runNavigation(
                &r.cancel, [] { throw Failure(QStringLiteral("Host field is empty")); });
        });
        control.show();
        control.load(server->url(QStringLiteral("/other")));
        QTRY_COMPARE(notices->errors(), QStringList{QStringLiteral("Host field is empty")});
        QTest::qWait(500);
        QVERIFY(!server->wasRequested("127.0.0.1", "/other"));
    }

    void userAgentNamesWisplet()
    {
        QVERIFY(WebView::userAgent().contains(QStringLiteral("Mozilla/5.0")));
        QVERIFY(
            WebView::userAgent().endsWith(QStringLiteral(" Wisplet from: ") + Brand::makerSite()));
    }
};

WISPLET_TEST_MAIN(TestBrowserWindow)
#include "TestBrowserWindow.moc"
