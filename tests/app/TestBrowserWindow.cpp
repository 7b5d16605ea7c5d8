// End-to-end tests of the browser window's life cycle on the real engine, offscreen, against a
// loopback server.
#include "ProgramFixture.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/HandlerGuard.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QLineEdit>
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
