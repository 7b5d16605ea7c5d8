// The navigation filter end to end: the program's windows on the real engine, offscreen, against
// a loopback server that stands for many hosts under .localhost.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "filter/SafeListFile.h"
#include "filter/SiteClassifier.h"
#include "filter/StarterSafeList.h"
#include "filter/UrlParts.h"
#include "filter/ui/NavigationFilter.h"
#include "parent/ParentSiteList.h"
#include "platform/Application.h"
#include "platform/ui/WebView.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {
const int kLoad = 20000;
const QString kCancelled = QStringLiteral("Navigate cancelled : URL = ");
} // namespace

class TestNavigationFilter : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<ModalDriver> driver;
    std::unique_ptr<TraceRecorder> trace;

    QString at(const char *host, const char *path) const
    {
        return server->url(QString::fromLatin1(path), QString::fromLatin1(host));
    }
    QString allowed(const char *path) const { return at("allowed.localhost", path); }
    QString refused(const char *path) const { return at("refused.localhost", path); }
    bool refusedHostAsked() const { return server->anyRequestTo("refused.localhost"); }

    bool cancelled(const QString &address) const
    {
        return trace->contains(QStringLiteral("Navigate cancelled : URL = ") + address);
    }

    void startProgram()
    {
        ProgramFixture::startProgram();
        waitForHome();
    }

    static void runScript(BrowserWindow *window, const QString &script)
    {
        window->webView()->browserPage()->runJavaScript(script);
    }

    static void waitForLoad(BrowserWindow *window, const QString &url)
    {
        QTRY_COMPARE_WITH_TIMEOUT(window->webView()->currentAddress(), url, kLoad);
    }

    // A popup the main window's page opens on an allowed page, once that page is in it; null
    // when no popup came or its page did not arrive.
    QPointer<BrowserWindow> openPopupAt(const char *path) const
    {
        runScript(mainWindow(),
                  QStringLiteral("window.open('") + allowed(path) + QStringLiteral("');"));
        QPointer<BrowserWindow> popup = waitForPopup();
        if (!popup ||
            !QTest::qWaitFor(
                [&] { return popup && popup->webView()->currentAddress() == allowed(path); },
                kLoad))
            return nullptr;
        return popup;
    }

    BrowserWindow *waitForPopup() const
    {
        if (!QTest::qWaitFor([this] { return program->popups().size() == 1; }, kLoad))
            return nullptr;
        return program->popups().value(0);
    }

    // Answers the unknown-page window with an approval of the given kind and the right password.
    void approveNext(const char *choice)
    {
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnApprove")));
        driver->on(QStringLiteral("fApproveDlg"),
                   DialogSteps::approveAs(choice, QStringLiteral("secret")));
    }
    void ignoreNext()
    {
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnCancel")));
    }

private slots:
    void init()
    {
        trace = std::make_unique<TraceRecorder>();
        openProgram();
        driver = std::make_unique<ModalDriver>();
        server->page("/page", LoopbackServer::html("Page"));
        server->page("/games/page", LoopbackServer::html("Games"));
        server->page("/other", LoopbackServer::html("Other"));
        folder->write(SafeListFile::fileName(), "about:blank\r\nhttp://allowed.localhost\r\n");
    }

    void cleanup()
    {
        closeProgram();
        trace.reset();
        driver.reset();
    }

    void allowedPageLoads()
    {
        startProgram();
        mainWindow()->webView()->load(allowed("/page"));
        waitForLoad(mainWindow(), allowed("/page"));
        QVERIFY(server->wasRequested("allowed.localhost", "/page"));
        QVERIFY(driver->unexpected().isEmpty());
        QTRY_VERIFY(trace->contains(QStringLiteral("Download complete: ") + allowed("/page")));
        QVERIFY(trace->contains(QStringLiteral("Navigate Complete: ") + allowed("/page")));
        QVERIFY(trace->contains(QStringLiteral("Complete document was loaded")));
    }

    void parentsListAllowsAndItsCursorFollows()
    {
        startProgram();
        program->parentSites()->insert(QStringLiteral("http://zoo.localhost/cages/"),
                                       QStringLiteral("Cages"));
        program->parentSites()->insert(QStringLiteral("http://games.localhost"),
                                       QStringLiteral("Games"));
        const QString page = at("games.localhost", "/page");
        mainWindow()->webView()->load(page);
        waitForLoad(mainWindow(), page);
        QVERIFY(driver->unexpected().isEmpty());
        QCOMPARE(program->parentSites()->currentURL(), QStringLiteral("http://games.localhost"));

        // No record covers the next one: the cursor ends past the last record.
        ignoreNext();
        mainWindow()->webView()->load(at("zoo.localhost", "/shop"));
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(at("zoo.localhost", "/shop")), kLoad);
        QCOMPARE(program->parentSites()->current(), program->parentSites()->count());
    }

    void refusedPageNeverReachesServer()
    {
        startProgram();
        ignoreNext();
        mainWindow()->webView()->load(refused("/page"));
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(refused("/page")), kLoad);
        QCOMPARE(driver->handled(), QStringList{QStringLiteral("fParentPass")});
        QVERIFY(!refusedHostAsked());
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
        // Refusing adds nothing anywhere.
        QCOMPARE(mainWindow()->safeSites().size(), 2);
        QCOMPARE(program->parentSites()->count(), 0);
    }

    void redirectToRefusedHostIsStoppedBeforeItIsAsked()
    {
        server->redirect("/jump", refused("/target"), 302, "allowed.localhost");
        startProgram();
        ignoreNext();
        mainWindow()->webView()->load(allowed("/jump"));
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(refused("/target")), kLoad);
        QVERIFY(server->wasRequested("allowed.localhost", "/jump"));
        QVERIFY(!refusedHostAsked());
        QVERIFY(trace->contains(QStringLiteral("Navigate URL:") + refused("/target") +
                                QStringLiteral(" >>> TargetFrameName:")));
    }

    void redirectWithinAllowedHostsLoads()
    {
        server->redirect("/jump", allowed("/page"), 301, "allowed.localhost");
        startProgram();
        mainWindow()->webView()->load(allowed("/jump"));
        waitForLoad(mainWindow(), allowed("/page"));
        QVERIFY(driver->unexpected().isEmpty());
    }

    void refusedFrameIsNotLoaded()
    {
        server->page("/framed",
                     LoopbackServer::html("Framed", "<iframe src=\"" + refused("/ad").toUtf8() +
                                                        "\"></iframe><iframe src=\"" +
                                                        allowed("/page").toUtf8() + "\"></iframe>"),
                     "allowed.localhost");
        startProgram();
        mainWindow()->webView()->load(allowed("/framed"));
        // Refused quietly: traced, and no window asks.
        QTRY_VERIFY_WITH_TIMEOUT(
            trace->contains(QStringLiteral("Frame refused : URL = ") + refused("/ad")), kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(server->wasRequested("allowed.localhost", "/page"), kLoad);
        QCOMPARE(mainWindow()->webView()->currentAddress(), allowed("/framed"));
        QVERIFY(!refusedHostAsked());
        QVERIFY(driver->handled().isEmpty());
        QVERIFY(trace->contains(QStringLiteral("Navigate URL:") + refused("/ad") +
                                QStringLiteral(" >>> TargetFrameName:frame")));
    }

    // Addresses that a splitter reading the text as written would take for allowed.localhost,
    // or for refused.localhost, while the engine connects to the other host.
    void addressesBuiltToMislead_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("engineLoads");
        QTest::addColumn<bool>("allowedHost");

        QTest::newRow("bookmark holding the allowed host as user information")
            << QStringLiteral("http://refused.localhost:%1#@allowed.localhost/") << QString()
            << false;
        QTest::newRow("query holding the allowed host as user information")
            << QStringLiteral("http://refused.localhost:%1?@allowed.localhost/") << QString()
            << false;
        QTest::newRow("user information that looks like the allowed host")
            << QStringLiteral("http://allowed.localhost:%1@refused.localhost:%1/") << QString()
            << false;
        QTest::newRow("backslash before the refused host")
            << QStringLiteral("http://allowed.localhost:%1\\\\@refused.localhost/")
            << QStringLiteral("http://allowed.localhost:%1/@refused.localhost/") << true;
        QTest::newRow("host in capitals")
            << QStringLiteral("HTTP://ALLOWED.LOCALHOST:%1/page")
            << QStringLiteral("http://allowed.localhost:%1/page") << true;
        QTest::newRow("escaped dot in the host")
            << QStringLiteral("http://allowed%2Elocalhost:%1/page")
            << QStringLiteral("http://allowed.localhost:%1/page") << true;
        QTest::newRow("tab inside the host")
            << QStringLiteral("http://allo\\twed.localhost:%1/page")
            << QStringLiteral("http://allowed.localhost:%1/page") << true;
    }

    void addressesBuiltToMislead()
    {
        QFETCH(QString, address);
        QFETCH(QString, engineLoads);
        QFETCH(bool, allowedHost);
        const QString port = QString::number(server->port());
        address = address.arg(port);
        engineLoads = engineLoads.arg(port);

        server->page("/start", LoopbackServer::html("Start"), "allowed.localhost");
        server->page("/@refused.localhost/", LoopbackServer::html("Odd path"), "allowed.localhost");
        startProgram();
        mainWindow()->webView()->load(allowed("/start"));
        waitForLoad(mainWindow(), allowed("/start"));
        // A link of the page, as the engine parses it.
        runScript(mainWindow(),
                  QStringLiteral("location.href = '") + address + QStringLiteral("';"));
        if (allowedHost) {
            waitForLoad(mainWindow(), engineLoads);
            QVERIFY(driver->unexpected().isEmpty());
        } else {
            // The unknown-page window asks about the refused host, and is refused.
            QTRY_COMPARE_WITH_TIMEOUT(driver->unexpected(),
                                      QStringList{QStringLiteral("fParentPass")}, kLoad);
            QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(trace->lines().cbegin(), trace->lines().cend(),
                            [](const QString &l) {
                                return l.startsWith(kCancelled) &&
                                       UrlParts::split(l.mid(kCancelled.size())).host ==
                                           u"refused.localhost";
                            }),
                kLoad);
            QCOMPARE(mainWindow()->webView()->currentAddress(), allowed("/start"));
        }
        QVERIFY(!refusedHostAsked());
    }

    void approvalChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("windowEntry");
        QTest::addColumn<QString>("parentRecord");

        const QString site = QStringLiteral("http://unknown.localhost");
        QTest::newRow("the entire website")
            << "rbAll" << true << site << site + QStringLiteral("|Zoo");
        QTest::newRow("this specific page only")
            << "rbItem" << true << QStringLiteral("PAGE") << QString();
        QTest::newRow("the entire website temporarily") << "rbOnce" << true << site << QString();
        QTest::newRow("ignore it") << "" << false << QString() << QString();
    }

    void approvalChoices()
    {
        QFETCH(QString, choice);
        QFETCH(bool, loads);
        QFETCH(QString, windowEntry);
        QFETCH(QString, parentRecord);

        const QString page = at("unknown.localhost", "/games/page?level=2");
        if (windowEntry == QLatin1String("PAGE"))
            windowEntry = page;
        startProgram();
        if (choice.isEmpty())
            ignoreNext();
        else
            approveNext(qPrintable(choice));
        if (choice == QLatin1String("rbAll"))
            driver->on(QStringLiteral("dlgGetTitle"),
                       DialogSteps::typeTitle(QStringLiteral("Zoo")));
        mainWindow()->webView()->load(page);
        if (loads) {
            waitForLoad(mainWindow(), page);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(cancelled(page), kLoad);
            QVERIFY(!server->anyRequestTo("unknown.localhost"));
        }
        QCOMPARE(driver->pending(), 0);
        QVERIFY(driver->unexpected().isEmpty());

        // The maker's list stays as read; a site goes to the run's approvals, a page to the
        // window's own.
        QCOMPARE(mainWindow()->safeSites().size(), 2);
        const bool pageOnly = !windowEntry.isEmpty() && windowEntry == page;
        QCOMPARE(program->runApprovals().toStringList(),
                 windowEntry.isEmpty() || pageOnly ? QStringList() : QStringList{windowEntry});
        QCOMPARE(mainWindow()->pageApprovals().toStringList(),
                 pageOnly ? QStringList{windowEntry} : QStringList());
        if (parentRecord.isEmpty()) {
            QCOMPARE(program->parentSites()->count(), 0);
            QVERIFY(!QFile::exists(folder->file(ParentSiteList::fileName())));
        } else {
            QCOMPARE(program->parentSites()->count(), 1);
            QCOMPARE(program->parentSites()->url(0) + QLatin1Char('|') +
                         program->parentSites()->title(0),
                     parentRecord);
            QVERIFY(QFile::exists(folder->file(ParentSiteList::fileName())));
        }

        if (loads && windowEntry != page) {
            // A site approval covers the site's other pages without asking again.
            mainWindow()->webView()->load(at("unknown.localhost", "/other"));
            waitForLoad(mainWindow(), at("unknown.localhost", "/other"));
            QVERIFY(driver->unexpected().isEmpty());
        }
    }

    void aSiteTooLongForTheParentsListIsAllowedForThisRunOnly()
    {
        // A host of 252 characters: with "http://" and the port the site passes 255, and cut to
        // fit it would cover other sites than the one approved.
        const QString host = QString(63, QLatin1Char('a')) + QLatin1Char('.') +
                             QString(63, QLatin1Char('b')) + QLatin1Char('.') +
                             QString(63, QLatin1Char('c')) + QLatin1Char('.') +
                             QString(50, QLatin1Char('d')) + QStringLiteral(".localhost");
        const QString page = at(host.toLatin1().constData(), "/page");
        startProgram();
        approveNext("rbAll");
        mainWindow()->webView()->load(page);
        waitForLoad(mainWindow(), page);
        QCOMPARE(notices->count(QStringLiteral(
                     "This site's address is longer than the allowed sites can keep (255 "
                     "characters), so it is allowed only until Wisplet is closed.")),
                 1);
        QVERIFY(driver->unexpected().isEmpty()); // no title is asked for
        QCOMPARE(program->parentSites()->count(), 0);
        QVERIFY(!QFile::exists(folder->file(ParentSiteList::fileName())));
        QVERIFY(program->runApprovals().toStringList().last().size() > 255);
        // For this run the site's other pages need no approval.
        mainWindow()->webView()->load(at(host.toLatin1().constData(), "/other"));
        waitForLoad(mainWindow(), at(host.toLatin1().constData(), "/other"));
        QVERIFY(driver->unexpected().isEmpty());
    }

    void approvalWindowShowsTheFullAddress()
    {
        startProgram();
        QString shown;
        driver->on(QStringLiteral("fParentPass"), [&shown](QWidget *w) {
            shown = w->findChild<QLabel *>(QStringLiteral("lblURL"))->text();
            ModalDriver::click(QStringLiteral("btnCancel"))(w);
        });
        const QString page = at("unknown.localhost", "/a/b.html?x=1&y=2#part");
        mainWindow()->webView()->load(page);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kLoad);
        QCOMPARE(shown, page);
    }

    // Such an address opens no page and starts no other program; no bare error box either.
    void addressOfNoWebPageIsRefusedQuietly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no protocol") << QStringLiteral("data:text/html,<p>hi</p>");
        QTest::newRow("no host") << QStringLiteral("file:///etc/hostname");
    }

    void addressOfNoWebPageIsRefusedQuietly()
    {
        QFETCH(QString, address);
        startProgram();
        mainWindow()->webView()->load(address);
        QTRY_VERIFY_WITH_TIMEOUT(trace->contains(QStringLiteral("Navigate cancelled : URL = ") +
                                                 QUrl(address).toString(QUrl::FullyEncoded)),
                                 kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->webView()->page()->isLoading(), kLoad);
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
        QVERIFY(notices->errors().isEmpty());
        QVERIFY(driver->handled().isEmpty());
    }

    void pageNotAllowedAfterArrivalGoesBack()
    {
        server->page("/games/", LoopbackServer::html("Games"), "allowed.localhost");
        folder->write(SafeListFile::fileName(), "about:blank\r\nhttp://allowed.localhost/games/\r\n"
                                                "http://allowed.localhost/page\r\n");
        startProgram();
        mainWindow()->webView()->load(allowed("/page"));
        waitForLoad(mainWindow(), allowed("/page"));
        mainWindow()->webView()->load(allowed("/games/"));
        waitForLoad(mainWindow(), allowed("/games/"));
        // The page moves itself to an address no list covers, without a navigation.
        runScript(mainWindow(), QStringLiteral("history.pushState(null, '', '/outside');"));
        QTRY_VERIFY_WITH_TIMEOUT(
            trace->contains(QStringLiteral("Go Back. Navigate Completed with unsafe URL = ") +
                            allowed("/outside")),
            kLoad);
        // Back in the history; the engine skips the entry that a script added without a click.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->webView()->currentAddress() == allowed("/games/") ||
                                     mainWindow()->webView()->currentAddress() == allowed("/page"),
                                 kLoad);
        QCOMPARE(server->requestCount("/home", "127.0.0.1"), 1);
        // Left without a question: the parent is asked before a navigation, never after it.
        QVERIFY(driver->handled().isEmpty());
    }

    void pageNotAllowedAfterArrivalWithoutEarlierPageGoesHome()
    {
        server->page("/games/", LoopbackServer::html("Games"), "allowed.localhost");
        folder->write(SafeListFile::fileName(),
                      "about:blank\r\nhttp://allowed.localhost/games/\r\n");
        startProgram();
        // The games page takes the home page's place in the history.
        runScript(mainWindow(), QStringLiteral("location.replace('") + allowed("/games/") +
                                    QStringLiteral("');"));
        waitForLoad(mainWindow(), allowed("/games/"));
        QVERIFY(!mainWindow()->webView()->canGoBack());
        runScript(mainWindow(), QStringLiteral("history.replaceState(null, '', '/outside');"));
        QTRY_VERIFY_WITH_TIMEOUT(
            trace->contains(QStringLiteral("  Unsafe URL = ") + allowed("/outside")), kLoad);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/home", "127.0.0.1"), 2, kLoad);
        waitForLoad(mainWindow(), server->url(QStringLiteral("/home")));
    }

    void linkWithTargetBlankOpensFilteredPopup()
    {
        server->page("/links",
                     LoopbackServer::html("Links", "<a id=\"l\" target=\"_blank\" href=\"" +
                                                       allowed("/page").toUtf8() + "\">go</a>"),
                     "allowed.localhost");
        startProgram();
        mainWindow()->webView()->load(allowed("/links"));
        waitForLoad(mainWindow(), allowed("/links"));
        runScript(mainWindow(), QStringLiteral("document.getElementById('l').click();"));
        BrowserWindow *popup = waitForPopup();
        QVERIFY(popup);
        waitForLoad(popup, allowed("/page"));
        QVERIFY(popup->isPopup());
        QVERIFY(popup->isVisible());
        QVERIFY(!popup->findChild<QWidget *>(QStringLiteral("pnlToolbar"))->isVisible());
        QVERIFY(trace->contains(QStringLiteral("NEW window ")));
        QCOMPARE(mainWindow()->webView()->currentAddress(), allowed("/links"));

        // The popup's navigations go by the program's list.
        popup->safeSites().assign({QStringLiteral("about:blank")});
        ignoreNext();
        popup->webView()->load(allowed("/other"));
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(allowed("/other")), kLoad);
        QVERIFY(!server->wasRequested("allowed.localhost", "/other"));
        QCOMPARE(popup->webView()->currentAddress(), allowed("/page"));
    }

    void windowOpenPopupIsFilteredAndIgnoreStaysThere()
    {
        startProgram();
        mainWindow()->webView()->load(allowed("/page"));
        waitForLoad(mainWindow(), allowed("/page"));

        ignoreNext();
        runScript(mainWindow(),
                  QStringLiteral("window.open('") + refused("/popup") + QStringLiteral("');"));
        BrowserWindow *popup = waitForPopup();
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(refused("/popup")), kLoad);
        QVERIFY(!refusedHostAsked());
        QVERIFY(!popup->findChild<QWidget *>(QStringLiteral("pnlToolbar"))->isVisible());

        // Approved in the popup for this page only: the popup shows it, the main window does not.
        const QString page = at("unknown.localhost", "/page");
        approveNext("rbItem");
        popup->webView()->load(page);
        waitForLoad(popup, page);
        QCOMPARE(popup->pageApprovals().toStringList(), QStringList{page});

        ignoreNext();
        mainWindow()->webView()->load(page);
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(page), kLoad);
        QCOMPARE(server->requestCount("/page", "unknown.localhost"), 1);
        QVERIFY(mainWindow()->pageApprovals().isEmpty());
        QVERIFY(program->runApprovals().isEmpty());
        QCOMPARE(mainWindow()->webView()->currentAddress(), allowed("/page"));
    }

    void siteApprovedForThisRunInPopupHoldsInEveryWindow()
    {
        startProgram();
        QPointer<BrowserWindow> popup = openPopupAt("/page");
        QVERIFY(popup);

        // "The entire website temporarily", approved in the popup...
        approveNext("rbOnce");
        popup->webView()->load(at("unknown.localhost", "/page"));
        waitForLoad(popup, at("unknown.localhost", "/page"));

        // ...holds in the main window without asking, also once the popup is gone.
        mainWindow()->webView()->load(at("unknown.localhost", "/other"));
        waitForLoad(mainWindow(), at("unknown.localhost", "/other"));
        popup->close();
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), kLoad);
        mainWindow()->webView()->load(at("unknown.localhost", "/games/page"));
        waitForLoad(mainWindow(), at("unknown.localhost", "/games/page"));
        QCOMPARE(driver->handled(),
                 (QStringList{QStringLiteral("fParentPass"), QStringLiteral("fApproveDlg")}));
        QVERIFY(driver->unexpected().isEmpty());
        QCOMPARE(server->requestCount("/other", "unknown.localhost"), 1);
        QCOMPARE(program->runApprovals().toStringList(),
                 QStringList{QStringLiteral("http://unknown.localhost")});
    }

    void pageClosingItsPopupClosesOnlyThePopup()
    {
        startProgram();
        QPointer<BrowserWindow> popup = openPopupAt("/page");
        QVERIFY(popup);
        runScript(popup, QStringLiteral("window.close();"));
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), kLoad);
        QVERIFY(trace->contains(QStringLiteral("WB1.CloseQuery")));
        QVERIFY(!App::terminateRequested());
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
    }

    void arrivalNoListCoversIsLeftWithoutAQuestion()
    {
        folder->write(SafeListFile::fileName(), "http://allowed.localhost\r\n");
        startProgram();
        mainWindow()->webView()->load(allowed("/page"));
        waitForLoad(mainWindow(), allowed("/page"));
        // As the control reports an arrival at an address no list covers.
        emit mainWindow()->webView()->addressChanged(QStringLiteral("data:text/html,<h1>x</h1>"));
        waitForLoad(mainWindow(), server->url(QStringLiteral("/home")));
        QVERIFY(driver->handled().isEmpty());
        QVERIFY(notices->errors().isEmpty());
    }

    void popupClosedByItsPageWhileAskingClosesAfterTheAnswer()
    {
        startProgram();
        QPointer<BrowserWindow> popup = openPopupAt("/page");
        QVERIFY(popup);
        bool closedWhileAsking = false;
        driver->on(QStringLiteral("fParentPass"), [&](QWidget *ask) {
            // The control asks to close its window while the parent is being asked about the
            // window's next page.
            bool mayClose = true;
            emit popup->webView()->closeRequested(mayClose);
            QTest::qWait(500);
            closedWhileAsking = popup.isNull();
            ModalDriver::click(QStringLiteral("btnCancel"))(ask);
        });
        popup->webView()->load(at("unknown.localhost", "/page"));
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), kLoad);
        QVERIFY(trace->contains(QStringLiteral("WB1.CloseQuery")));
        QVERIFY(!closedWhileAsking);
        QVERIFY(!server->anyRequestTo("unknown.localhost"));
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(!App::terminateRequested());
    }

    void popupStillLoadingShowsItsPageAndOutlivesARefusal()
    {
        // The popup's page arrives but its body never ends.
        LoopbackServer::Reply stalled;
        stalled.headers = {{"Content-Type", "text/html"}};
        stalled.body = LoopbackServer::html("Stalled", QByteArray(4096, 'x'));
        stalled.stallAfterBytes = 256;
        server->route("/stalled", stalled, "allowed.localhost");
        startProgram();
        QPointer<BrowserWindow> popup = openPopupAt("/stalled");
        QVERIFY(popup);
        WebView *view = popup->webView();
        // The window shows what has come so far.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Stalled"), kLoad);

        // A navigation refused while it still loads leaves the window working.
        ignoreNext();
        view->load(at("unknown.localhost", "/page"));
        QTRY_COMPARE_WITH_TIMEOUT(driver->pending(), 0, kLoad);
        view->load(allowed("/other"));
        waitForLoad(popup, allowed("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Other"), kLoad);
        QVERIFY(!server->anyRequestTo("unknown.localhost"));
        QVERIFY(driver->unexpected().isEmpty());
        QVERIFY(popup->isVisible());
    }

    void popupWithoutEarlierPageGoesBlank()
    {
        server->page("/games/", LoopbackServer::html("Games"), "allowed.localhost");
        folder->write(SafeListFile::fileName(),
                      "about:blank\r\nhttp://allowed.localhost/games/\r\n");
        startProgram();
        QPointer<BrowserWindow> popup = openPopupAt("/games/");
        QVERIFY(popup);
        ignoreNext();
        runScript(popup, QStringLiteral("history.replaceState(null, '', '/outside');"));
        waitForLoad(popup, QStringLiteral("about:blank"));
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
    }

    void navigationForNewWindowOpensShownPopup()
    {
        startProgram();
        mainWindow()->webView()->load(allowed("/page"), 1, QString(), QByteArray(), QString());
        BrowserWindow *popup = waitForPopup();
        QVERIFY(popup);
        waitForLoad(popup, allowed("/page"));
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->parent(), mainWindow());
        QVERIFY(!popup->findChild<QWidget *>(QStringLiteral("pnlToolbar"))->isVisible());
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
        QVERIFY(std::any_of(trace->lines().cbegin(), trace->lines().cend(), [](const QString &l) {
            return l.startsWith(
                QStringLiteral("Create popup form, and redirect navigation there. URL:"));
        }));
    }

    void googleSearchIsForcedIntoSafeSearch()
    {
        server->page("/search", LoopbackServer::html("Results"), "www.google.localhost");
        folder->write(SafeListFile::fileName(), "about:blank\r\nhttp://www.google.localhost\r\n");
        startProgram();
        const QString search = at("www.google.localhost", "/search?q=cats&safe=off");
        mainWindow()->webView()->load(search);
        waitForLoad(mainWindow(), at("www.google.localhost", "/search?q=cats&safe=vss"));
        QVERIFY(cancelled(search));
        QCOMPARE(server->requestCount("/search?q=cats&safe=off", "www.google.localhost"), 0);
        QCOMPARE(server->requestCount("/search?q=cats&safe=vss", "www.google.localhost"), 1);

        // A search address that a page gives itself after arrival is searched again, safely.
        runScript(mainWindow(),
                  QStringLiteral("history.replaceState(null, '', '/search?q=dogs');"));
        waitForLoad(mainWindow(), at("www.google.localhost", "/search?q=dogs&safe=vss"));
        QCOMPARE(server->requestCount("/search?q=dogs&safe=vss", "www.google.localhost"), 1);
    }

    void anUnreadableSafeListIsReportedOncePerWindow_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        // A link to nowhere is a name the parent gave: it is not replaced by the starter list.
        QTest::newRow("a link to a missing file") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void anUnreadableSafeListIsReportedOncePerWindow()
    {
        QFETCH(bool, folderInItsPlace);
        QFile::remove(folder->file(SafeListFile::fileName()));
        if (folderInItsPlace)
            QVERIFY(QDir(folder->path()).mkdir(SafeListFile::fileName()));
        else
            QVERIFY(QFile::link(folder->file(QStringLiteral("gone.txt")),
                                folder->file(SafeListFile::fileName())));
        SiteList none;
        const QString message =
            SafeListFile::message(SafeListFile::read(SafeListFile::fileName(), none));
        startProgram();
        QCOMPARE(notices->count(message), 1);
        // The empty list is read again before each unknown address; the parent heard it once.
        for (const char *path : {"/page", "/other"}) {
            ignoreNext();
            mainWindow()->webView()->load(allowed(path));
            QTRY_VERIFY_WITH_TIMEOUT(cancelled(allowed(path)), kLoad);
        }
        QCOMPARE(notices->count(message), 1);

        // Once the file is there, the next classification loads it.
        if (folderInItsPlace)
            QVERIFY(QDir(folder->path()).rmdir(SafeListFile::fileName()));
        else
            QVERIFY(QFile::remove(folder->file(SafeListFile::fileName())));
        folder->write(SafeListFile::fileName(), "about:blank\r\nhttp://allowed.localhost\r\n");
        mainWindow()->webView()->load(allowed("/page"));
        waitForLoad(mainWindow(), allowed("/page"));
        QCOMPARE(mainWindow()->safeSites().size(), 2);
    }

    // A new data folder: the starter list is written as the safe list, nothing is told, and
    // its sites are allowed; today's file needs no update question.
    void aMissingListBecomesTheStarterList()
    {
        QFile::remove(folder->file(SafeListFile::fileName()));
        startProgram();
        waitForHome();
        QCOMPARE(folder->read(SafeListFile::fileName()), StarterSafeList::content());
        QVERIFY(StarterSafeList::content().startsWith("about:blank\n"));
        QVERIFY2(notices->shown().isEmpty(), qPrintable(notices->texts().join(u'|')));
        SiteClassifier classifier(QString(), nullptr, mainWindow()->safeSites());
        QVERIFY(classifier.classify(QStringLiteral("https://pbskids.org/games")).covered());
        QVERIFY(!classifier.classify(QStringLiteral("http://unknown.example/")).covered());
    }
};

WISPLET_TEST_MAIN(TestNavigationFilter)
#include "TestNavigationFilter.moc"
