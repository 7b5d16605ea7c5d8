// End-to-end tests of the child's toolbar and address box on the real engine, offscreen, against
// a loopback server: the address rules, history buttons, home, stop, the logo, favourites,
// setup, printing, the artwork and a screenshot of the whole window.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/PictureButton.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "parent/ParentSiteList.h"
#include "platform/Brand.h"
#include "platform/ui/WebView.h"
#include "schedule/ui/SettingsDialog.h"

#include "TabOrder.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
QString search(const QString &encodedWords)
{
    return QStringLiteral("https://www.google.com/search?&safe=vss&q=") + encodedWords;
}

// Average colour saturation (0..255) of the visible pixels of a picture.
int saturation(const QImage &image)
{
    qint64 sum = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 200)
                continue;
            sum += c.hsvSaturation();
            ++n;
        }
    return n ? int(sum / n) : -1;
}

int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}
} // namespace

class TestToolbar : public QObject, public ProgramFixture {
    Q_OBJECT

    QStringList navigations;
    bool refuseAll = false;

    Toolbar *toolbar() const { return mainWindow()->toolbar(); }
    QLineEdit *edURL() const { return toolbar()->addressBox(); }

    void startProgram()
    {
        createProgram();
        // Every main-frame navigation is recorded after the filter has seen it; the tests that
        // only look at addresses refuse them, so nothing leaves the machine.
        connect(mainWindow()->webView(), &WebView::navigationRequested, this,
                [this](NavigationRequest &r) {
                    if (!r.isMainFrame)
                        return;
                    navigations.append(r.address);
                    if (refuseAll)
                        r.cancel = true;
                });
        showMainWindow();
        waitForHome();
        QTRY_COMPARE(edURL()->text(), Toolbar::searchPrompt());
    }

    // Types text as keys into a widget, one character at a time, whatever its script.
    static void type(QWidget *w, const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    void goTo(const QString &path)
    {
        edURL()->setText(server->url(path));
        QTest::keyClick(edURL(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), server->url(path),
                                  10000);
    }

    QString pageTitle() const { return mainWindow()->webView()->page()->title(); }

private slots:
    void init()
    {
        openProgram();
        server->page("/home", LoopbackServer::html("Home", "<h1>Home</h1>"));
        for (const char *p : {"/other", "/third", "/fav1", "/fav2", "/fav3"})
            server->page(p, LoopbackServer::html(QByteArray(p).mid(1)));
        LoopbackServer::Reply slow;
        slow.delayMs = 8000;
        slow.body = LoopbackServer::html("Slow");
        slow.headers = {{"Content-Type", "text/html"}};
        server->route("/slow", slow);
        // Every host the tests go to is on the maker's list, so no approval window opens.
        folder->write(QStringLiteral("DWXSafeSites.txt"),
                      "http://127.0.0.1\r\nhttps://www.google.com\r\nhttp://www.example.com\r\n"
                      "http://kids.example.org\r\nhttps://kids.example.org\r\n"
                      "http://www.pellwick.com\r\n");
        navigations.clear();
        refuseAll = false;
    }

    void cleanup() { closeProgram(); }

    void toolbarLooksAsItShould()
    {
        startProgram();
        QCOMPARE(toolbar()->objectName(), QStringLiteral("pnlToolbar"));
        QCOMPARE(toolbar()->height(), 60);
        QCOMPARE(toolbar()->geometry().top(), 0);
        QCOMPARE(toolbar()->palette().color(QPalette::Window), QColor(220, 239, 59));
        QCOMPARE(toolbar()->frameShadow(), QFrame::Sunken);
        QCOMPARE(toolbar()->lineWidth(), 2);
        const struct {
            const char *name;
            QRect geometry;
            const char *hint;
        } controls[] = {
            {"sbtnBack", {178, 4, 58, 52}, "Go Back"},
            {"sbtnCancel", {236, 4, 58, 52}, "Stop"},
            {"sbtnForward", {294, 4, 58, 52}, "Go Forward"},
            {"sbtnHome", {371, 4, 55, 52}, "Go to Home"},
            {"sbtnFaves", {427, 4, 58, 52}, "Favourites"},
            {"sbtnSearch", {794, 7, 49, 47}, "Search"},
            {"sbtnPrint", {884, 4, 53, 52}, "Print"},
            {"sbtnConfig", {941, 4, 53, 52}, "Setup Wisplet"},
        };
        for (const auto &c : controls) {
            auto *b = toolbar()->findChild<QToolButton *>(QLatin1String(c.name));
            QVERIFY2(b, c.name);
            QCOMPARE(b->geometry(), c.geometry);
            QCOMPARE(b->accessibleName(), QLatin1String(c.hint));
            QCOMPARE(b->toolTip(), QLatin1String(c.hint));
            QVERIFY(b->autoRaise());
            // Tab reaches it; a click leaves the keyboard where it was.
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
        }
        QCOMPARE(edURL()->geometry(), QRect(520, 18, 272, 24));
        QCOMPARE(edURL()->font().pixelSize(), 15);
        QVERIFY(!edURL()->font().bold());
        // The prompt fits the box whole.
        QVERIFY(QFontMetrics(edURL()->font()).horizontalAdvance(Toolbar::searchPrompt()) <
                edURL()->contentsRect().width() - 4);
        QVERIFY(!edURL()->accessibleName().isEmpty());
        QCOMPARE(toolbar()->logo()->geometry(), QRect(5, 4, 159, 52));
        QVERIFY(!toolbar()->logo()->pixmap().isNull());
        QVERIFY(opaquePixels(toolbar()->logo()->pixmap().toImage()) > 159 * 52 / 4);
        // The hint is kept for screen readers but never pops up.
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5),
                       toolbar()->homeButton()->mapToGlobal(QPoint(5, 5)));
        QVERIFY(QApplication::sendEvent(toolbar()->homeButton(), &tip));
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(opaquePixels(QApplication::windowIcon().pixmap(64, 64).toImage()) > 64 * 64 / 2);
    }

    void pictureButtonsHaveThreeLooks_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *b : {"sbtnBack", "sbtnCancel", "sbtnForward", "sbtnHome", "sbtnFaves",
                              "sbtnSearch", "sbtnPrint", "sbtnConfig"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }

    void pictureButtonsHaveThreeLooks()
    {
        QFETCH(QString, button);
        createProgram();
        auto *b = mainWindow()->findChild<PictureButton *>(button);
        QVERIFY(b);
        for (qreal ratio : {1.0, 2.0}) {
            const QImage normal = b->picture(PictureButton::Normal, ratio);
            const QImage disabled = b->picture(PictureButton::Disabled, ratio);
            const QImage pressed = b->picture(PictureButton::Pressed, ratio);
            QCOMPARE(normal.size(), QSize(45, 45) * ratio);
            for (const QImage &look : {normal, disabled, pressed})
                QVERIFY(opaquePixels(look) > look.width() * look.height() / 2);
            QVERIFY(normal != disabled);
            QVERIFY(normal != pressed);
            QVERIFY(disabled != pressed);
            // Disabled is grey; the others are in colour.
            QVERIFY2(saturation(disabled) < 25, qPrintable(QString::number(saturation(disabled))));
            QVERIFY2(saturation(normal) > 45, qPrintable(QString::number(saturation(normal))));
            QVERIFY2(saturation(pressed) > 45, qPrintable(QString::number(saturation(pressed))));
        }
        b->setEnabled(true);
        QCOMPARE(b->currentLook(), PictureButton::Normal);
        const QImage shownNormal = b->grab().toImage();
        b->setDown(true);
        QCOMPARE(b->currentLook(), PictureButton::Pressed);
        const QImage shownPressed = b->grab().toImage();
        b->setDown(false);
        b->setEnabled(false);
        QCOMPARE(b->currentLook(), PictureButton::Disabled);
        const QImage shownDisabled = b->grab().toImage();
        QVERIFY(shownNormal != shownPressed);
        QVERIFY(shownNormal != shownDisabled);
    }

    // The box's text rule itself is TestAddressTarget's table; these are the ways from the box
    // to the engine, and the address the engine is asked for.
    void addressBoxNavigatesTo_data()
    {
        QTest::addColumn<QString>("before"); // the box's text before the child acts
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter"); // Enter in the box, else the search button
        QTest::addColumn<QString>("expected");
        const QString prompt = Toolbar::searchPrompt();
        QTest::newRow("words typed over the prompt, then Enter")
            << prompt << "red fish blue fish" << true
            << search(QStringLiteral("red%20fish%20blue%20fish"));
        QTest::newRow("WWW. in capitals, then Enter")
            << prompt << "WWW.example.com/Page.html" << true << "http://www.example.com/Page.html";
        QTest::newRow("www. text with a blank after the host, then Enter")
            << prompt << "www.example.com " << true << "http://www.example.com/";
        QTest::newRow("search button with words")
            << prompt << "dinosaurs" << false << search(QStringLiteral("dinosaurs"));
        QTest::newRow("search button on the prompt searches no words")
            << prompt << "" << false << search(QString());
        QTest::newRow("the start-up text is searched for")
            << Toolbar::initialText() << "" << false
            << search(QStringLiteral("%20Enter%20search%20words%20or%20a%20website%20here"));
    }

    void addressBoxNavigatesTo()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, expected);
        startProgram();
        refuseAll = true;
        navigations.clear();
        edURL()->setText(before);
        edURL()->setFocus();
        type(edURL(), typed);
        if (byEnter)
            QTest::keyClick(edURL(), Qt::Key_Return);
        else
            QTest::mouseClick(toolbar()->goButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!navigations.isEmpty(), 10000);
        QCOMPARE(navigations.first(), expected);
    }

    // Enter goes nowhere on the prompt, in an empty box and in a blank one (the search button
    // would search); one wait covers the three, and a stray load would show its address.
    void enterWithoutWordsGoesNowhere()
    {
        startProgram();
        refuseAll = true;
        navigations.clear();
        edURL()->setFocus();
        for (const QString &before : {Toolbar::searchPrompt(), QString(), QStringLiteral("   ")}) {
            edURL()->setText(before);
            QTest::keyClick(edURL(), Qt::Key_Return);
        }
        QTest::qWait(500);
        QCOMPARE(navigations, QStringList());
    }

    // Enter pressed in the "Unknown Web Page" window or the approval dialog closes it; its
    // release then reaches the address box below, which must not search again.
    void keyReleaseAfterAnotherWindowDoesNothing_data()
    {
        QTest::addColumn<bool>("approve"); // approved with Enter in the password box, else ignored
        QTest::addColumn<int>("fetched");  // requests the server gets for the page
        QTest::newRow("Enter ignores the page") << false << 0;
        QTest::newRow("Enter approves the page") << true << 1;
    }

    void keyReleaseAfterAnotherWindowDoesNothing()
    {
        QFETCH(bool, approve);
        QFETCH(int, fetched);
        server->page("/new", LoopbackServer::html("New"), "unknown.localhost");
        startProgram();
        // Enter goes down in a window and the window closes; the release comes later.
        auto pressEnter = [](QWidget *window) {
            QWidget *w = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyPress(w, Qt::Key_Return);
        };
        ModalDriver driver;
        if (approve) {
            driver.on(QStringLiteral("fParentPass"),
                      ModalDriver::click(QStringLiteral("btnApprove")));
            driver.on(QStringLiteral("fApproveDlg"), [](QWidget *dialog) {
                ModalDriver::check(QStringLiteral("rbItem"))(dialog);
                ModalDriver::setText(QStringLiteral("edPassword"),
                                     QStringLiteral("secret"))(dialog);
                QTest::keyPress(ModalDriver::control(dialog, QStringLiteral("edPassword")),
                                Qt::Key_Return);
            });
        } else {
            driver.on(QStringLiteral("fParentPass"), pressEnter);
        }
        const QString address =
            server->url(QStringLiteral("/new"), QStringLiteral("unknown.localhost"));
        edURL()->setText(address);
        edURL()->setFocus();
        QTest::keyClick(edURL(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(driver.pending(), 0, 10000);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        if (approve)
            QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), address, 10000);
        // The release, where the focus goes back to.
        QTest::keyRelease(edURL(), Qt::Key_Return);
        QTest::qWait(1500);
        QCOMPARE(driver.unexpected(), QStringList());
        QCOMPARE(driver.handled().count(QStringLiteral("fParentPass")), 1);
        QCOMPARE(server->requestCount("/new", "unknown.localhost"), fetched);
        // The box's own Enter still searches.
        if (!approve)
            driver.on(QStringLiteral("fParentPass"),
                      ModalDriver::click(QStringLiteral("btnCancel")));
        navigations.clear();
        QTest::keyClick(edURL(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(navigations.contains(address), 10000);
    }

    void typingOverThePromptReplacesIt()
    {
        startProgram();
        TraceRecorder trace;
        edURL()->setFocus();
        QTest::keyClick(edURL(), Qt::Key_K);
        QCOMPARE(edURL()->text(), QStringLiteral("k"));
        type(edURL(), QStringLiteral("ite"));
        QCOMPARE(edURL()->text(), QStringLiteral("kite"));
        QVERIFY(trace.contains(QStringLiteral("----- edURLKeyUp Event saw 75")));
        // The start-up text is not the prompt: typing adds to it.
        edURL()->setText(Toolbar::initialText());
        edURL()->end(false);
        type(edURL(), QStringLiteral("!"));
        QCOMPARE(edURL()->text(), Toolbar::initialText() + QStringLiteral("!"));
        // Backspace on the prompt empties the box as any other key does.
        edURL()->setText(Toolbar::searchPrompt());
        QTest::keyClick(edURL(), Qt::Key_Backspace);
        QCOMPARE(edURL()->text(), QString());
        QVERIFY(trace.contains(QStringLiteral("----- edURLKeyUp Event saw 8")));
        refuseAll = true;
        QTest::keyClick(edURL(), Qt::Key_Return);
        QVERIFY(trace.contains(QStringLiteral("----- edURLKeyUp Event saw RETURN")));
    }

    void backAndForwardFollowTheHistory()
    {
        startProgram();
        QCOMPARE(toolbar()->backButton()->isEnabled(), false);
        QCOMPARE(toolbar()->forwardButton()->isEnabled(), false);
        // At the start of the history the handlers do nothing and tell nothing.
        toolbar()->goBack();
        toolbar()->goForward();
        goTo(QStringLiteral("/other"));
        QTRY_VERIFY(toolbar()->backButton()->isEnabled());
        QVERIFY(!toolbar()->forwardButton()->isEnabled());
        goTo(QStringLiteral("/third"));
        QTest::mouseClick(toolbar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/other")));
        QTRY_VERIFY(toolbar()->forwardButton()->isEnabled());
        QVERIFY(toolbar()->backButton()->isEnabled());
        QTest::mouseClick(toolbar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/home")));
        QTRY_VERIFY(!toolbar()->backButton()->isEnabled());
        QVERIFY(toolbar()->forwardButton()->isEnabled());
        // A disabled button does nothing when pressed.
        QTest::mouseClick(toolbar()->backButton(), Qt::LeftButton);
        toolbar()->goBack();
        QTest::mouseClick(toolbar()->forwardButton(), Qt::LeftButton);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/other")));
        QTest::mouseClick(toolbar()->forwardButton(), Qt::LeftButton);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/third")));
        QTRY_VERIFY(!toolbar()->forwardButton()->isEnabled());
        QVERIFY(toolbar()->backButton()->isEnabled());
        toolbar()->goForward();
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/third")));
        QCOMPARE(notices->errors(), QStringList());
    }

    // The keyboard reaches every picture in the row's order, and Space or Enter presses it.
    void keyboardReachesAndPressesThePictures()
    {
        startProgram();
        goTo(QStringLiteral("/other"));
        // Back is on now; Forward has nowhere to go and is passed over.
        const QStringList row = {QStringLiteral("sbtnBack"),  QStringLiteral("sbtnCancel"),
                                 QStringLiteral("sbtnHome"),  QStringLiteral("sbtnFaves"),
                                 QStringLiteral("edURL"),     QStringLiteral("sbtnSearch"),
                                 QStringLiteral("sbtnPrint"), QStringLiteral("sbtnConfig")};
        QCOMPARE(tabOrder(mainWindow(), row.first()).mid(0, row.size()), row);
        QStringList reached;
        mainWindow()->activateWindow();
        toolbar()->backButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(toolbar()->backButton()->hasFocus());
        for (qsizetype i = 0; i < row.size(); ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(reached, row);
        QAccessibleInterface *home = QAccessible::queryAccessibleInterface(toolbar()->homeButton());
        QCOMPARE(home->role(), QAccessible::Button);
        QCOMPARE(home->text(QAccessible::Name), QStringLiteral("Go to Home"));
        QVERIFY(home->state().focusable);

        toolbar()->homeButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toolbar()->homeButton(), Qt::Key_Space);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/home")));
        toolbar()->backButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toolbar()->backButton(), Qt::Key_Return);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/other")));
        edURL()->setText(server->url(QStringLiteral("/third")));
        toolbar()->findChild<QWidget *>(QStringLiteral("sbtnSearch"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/third")));
    }

    void homeStopAndLogo()
    {
        startProgram();
        goTo(QStringLiteral("/other"));
        QTest::mouseClick(toolbar()->homeButton(), Qt::LeftButton);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/home")));
        QTRY_COMPARE(pageTitle(), QStringLiteral("Home"));

        // Stop while a slow page is on its way: the page on screen stays.
        QSignalSpy done(mainWindow()->webView(), &WebView::documentLoaded);
        mainWindow()->webView()->load(server->url(QStringLiteral("/slow")));
        QTRY_VERIFY_WITH_TIMEOUT(server->wasRequested("127.0.0.1", "/slow"), 10000);
        QTest::mouseClick(toolbar()->stopButton(), Qt::LeftButton);
        QTRY_VERIFY(!done.isEmpty());
        QCOMPARE(done.last().at(1).toBool(), false);
        QTRY_COMPARE(mainWindow()->webView()->currentAddress(),
                     server->url(QStringLiteral("/home")));
        QCOMPARE(pageTitle(), QStringLiteral("Home"));

        refuseAll = true;
        navigations.clear();
        QTest::mouseClick(toolbar()->logo(), Qt::LeftButton);
        QTRY_COMPARE(navigations, QStringList{Brand::makerSite()});
    }

    void favouritesOpenTheChosenSite()
    {
        SettableClock clock;
        startProgram();
        program->parentSites()->insert(server->url(QStringLiteral("/fav1")),
                                       QStringLiteral("Moon"));
        program->parentSites()->insert(server->url(QStringLiteral("/fav2")), QStringLiteral("Sun"));
        program->parentSites()->insert(server->url(QStringLiteral("/fav3")), QStringLiteral("Zoo"));
        ModalDriver driver;
        // Typed as a child would: the first letters of the title, then OK.
        driver.on(QStringLiteral("fViewSites"), [](QWidget *viewer) {
            auto *grid = viewer->findChild<QTableView *>(QStringLiteral("dbgSites"));
            QTest::keyClicks(grid, QStringLiteral("Su"));
            qobject_cast<QAbstractButton *>(ModalDriver::control(viewer, QStringLiteral("btnOK")))
                ->click();
        });
        QTest::mouseClick(toolbar()->favouritesButton(), Qt::LeftButton);
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fViewSites")});
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  server->url(QStringLiteral("/fav2")), 10000);

        // A double-click on a row opens that row's site.
        driver.on(QStringLiteral("fViewSites"), [](QWidget *viewer) {
            auto *grid = viewer->findChild<QTableView *>(QStringLiteral("dbgSites"));
            int row = -1;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 1).data().toString() == QLatin1String("Zoo"))
                    row = r;
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QTest::mouseClick(toolbar()->favouritesButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  server->url(QStringLiteral("/fav3")), 10000);

        // Cancel opens nothing.
        navigations.clear();
        driver.on(QStringLiteral("fViewSites"), ModalDriver::click(QStringLiteral("btnCancel")));
        QTest::mouseClick(toolbar()->favouritesButton(), Qt::LeftButton);
        QTest::qWait(500);
        QCOMPARE(navigations, QStringList());
        QCOMPARE(driver.unexpected(), QStringList());
    }

    void favouritesWithAnEmptyListOpenNothing()
    {
        startProgram();
        QVERIFY(program->parentSites()->isEmpty());
        navigations.clear();
        ModalDriver driver;
        driver.on(QStringLiteral("fViewSites"), ModalDriver::click(QStringLiteral("btnOK")));
        QTest::mouseClick(toolbar()->favouritesButton(), Qt::LeftButton);
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fViewSites")});
        QTest::qWait(500);
        QCOMPARE(navigations, QStringList());
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
    }

    void setupAsksThePasswordAndPausesTheSchedule()
    {
        startProgram();
        QTimer *timer = program->scheduleGuard().timer();
        QVERIFY(timer->isActive());
        ModalDriver driver;
        bool settingsShown = false;
        bool timerRanDuringSettings = true;
        driver.on(QStringLiteral("fPasswordDlg"),
                  DialogSteps::typePassword(QStringLiteral("wrong")));
        driver.on(QStringLiteral("fPasswordDlg"), ModalDriver::reject());
        QTest::mouseClick(toolbar()->settingsButton(), Qt::LeftButton);
        QCOMPARE(driver.handled(),
                 (QStringList{QStringLiteral("fPasswordDlg"), QStringLiteral("fPasswordDlg")}));
        QVERIFY(notices->texts().contains(QStringLiteral("Sorry that's not the right password.")));
        QVERIFY(timer->isActive());

        driver.on(QStringLiteral("fPasswordDlg"),
                  DialogSteps::typePassword(QStringLiteral("secret")));
        driver.on(QStringLiteral("fSettings"), [&](QWidget *settings) {
            settingsShown = true;
            timerRanDuringSettings = program->scheduleGuard().timer()->isActive();
            ModalDriver::reject()(settings);
        });
        QTest::mouseClick(toolbar()->settingsButton(), Qt::LeftButton);
        QVERIFY(settingsShown);
        QVERIFY(!timerRanDuringSettings);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 30000);
        QCOMPARE(driver.unexpected(), QStringList());
    }

    void printWritesThePageThroughThePrintDialog()
    {
        startProgram();
        const QString pdf = folder->file(QStringLiteral("page.pdf"));
        QPageLayout layout;
        ModalDriver driver;
        bool offeredFile = true;
        bool fileBrowser = true;
        driver.on(QStringLiteral("dlgPrint"), [&](QWidget *dialog) {
            auto *d = qobject_cast<QPrintDialog *>(dialog);
            layout = d->printer()->pageLayout();
            // No printing to a file: its file browser would reach every file of the account.
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            offeredFile =
                !printers || printers->findText(QStringLiteral("Print to File (PDF)")) >= 0;
            auto *browse = dialog->findChild<QWidget *>(QStringLiteral("fileBrowser"));
            fileBrowser = browse && browse->isVisible() && browse->isEnabled();
            // The test machine has no printer: the program's printer is pointed at a file here,
            // as only the code can do, to see what the engine sends to it.
            d->printer()->setOutputFileName(pdf);
            d->QDialog::done(QDialog::Accepted);
        });
        QSignalSpy printed(mainWindow()->webView(), &QWebEngineView::printFinished);
        QTest::mouseClick(toolbar()->printButton(), Qt::LeftButton);
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("dlgPrint")});
        QVERIFY(!offeredFile);
        QVERIFY(!fileBrowser);
        QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 30000);
        QCOMPARE(printed.first().first().toBool(), true);
        for (qreal m : {layout.margins(QPageLayout::Millimeter).left(),
                        layout.margins(QPageLayout::Millimeter).top(),
                        layout.margins(QPageLayout::Millimeter).right(),
                        layout.margins(QPageLayout::Millimeter).bottom()})
            QVERIFY(qAbs(m - 19.05) < 0.01);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        QVERIFY(QFile(pdf).size() > 1000);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/Type /Page"));
        QCOMPARE(notices->shown().size(), 0);
    }

    // The page setup's header and footer on every sheet, read back from the printed PDF.
    void printedSheetsCarryTheHeaderAndFooter()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        server->page("/trip",
                     LoopbackServer::html("Our Zoo Trip",
                                          "<div style='page-break-after:always'>Lions</div>"
                                          "<div style='page-break-after:always'>Tigers</div>"
                                          "<div>Bears</div>"));
        startProgram();
        SettableClock clock(QDateTime(QDate(2026, 3, 7), QTime(10, 30)));
        goTo(QStringLiteral("/trip"));
        QTRY_COMPARE(pageTitle(), QStringLiteral("Our Zoo Trip"));
        const QString pdf = folder->file(QStringLiteral("trip.pdf"));
        ModalDriver driver;
        driver.on(QStringLiteral("dlgPrint"), [&](QWidget *dialog) {
            // No printer here: the program's printer is pointed at a file by the test's code.
            auto *d = qobject_cast<QPrintDialog *>(dialog);
            d->printer()->setOutputFileName(pdf);
            d->QDialog::done(QDialog::Accepted);
        });
        QSignalSpy printed(mainWindow()->webView(), &QWebEngineView::printFinished);
        QTest::mouseClick(toolbar()->printButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 30000);
        QCOMPARE(notices->shown().size(), 0);

        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(text.exitCode(), 0);
        QStringList sheets = QString::fromUtf8(text.readAllStandardOutput())
                                 .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        while (!sheets.isEmpty() && sheets.last().trimmed().isEmpty())
            sheets.removeLast();
        QCOMPARE(sheets.size(), 3);
        const QString address = server->url(QStringLiteral("/trip"));
        const QString date = QLocale().toString(QDate(2026, 3, 7), QLocale::ShortFormat);
        for (int p = 1; p <= 3; ++p) {
            const QStringList lines = sheets.at(p - 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(lines.size() >= 2, qPrintable(sheets.at(p - 1)));
            const QString top = lines.first().simplified();
            const QString bottom = lines.last().simplified();
            QCOMPARE(top, QStringLiteral("Our Zoo Trip Page %1 of 3").arg(p));
            QCOMPARE(bottom, address + QLatin1Char(' ') + date);
        }

        // The page itself lies inside the margins: nothing left of the left margin, and the
        // page's words between the header and the footer.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                pdf, folder->file(QStringLiteral("sheet"))});
        QVERIFY(render.waitForFinished(30000));
        const double margin = Toolbar::printMarginMm / 25.4 * 50;
        for (int p = 1; p <= 3; ++p) {
            const QImage sheet(folder->file(QStringLiteral("sheet-%1.png").arg(p)));
            QVERIFY(!sheet.isNull());
            int dark = 0, outside = 0;
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x) {
                    if (qGray(sheet.pixel(x, y)) > 128)
                        continue;
                    if (x < margin * 0.9)
                        ++outside;
                    else if (y > margin && y < sheet.height() - margin)
                        ++dark;
                }
            QCOMPARE(outside, 0);
            QVERIFY2(dark > 20, qPrintable(QStringLiteral("sheet %1: %2").arg(p).arg(dark)));
        }
    }

    void printFailureBeepsAndTells()
    {
        startProgram();
        ModalDriver driver;
        // A printer that cannot be opened, as a vanished network printer would be.
        driver.on(QStringLiteral("dlgPrint"), [&](QWidget *dialog) {
            auto *d = qobject_cast<QPrintDialog *>(dialog);
            d->printer()->setOutputFileName(
                folder->file(QStringLiteral("no/such/folder/page.pdf")));
            d->QDialog::done(QDialog::Accepted);
        });
        QTest::mouseClick(toolbar()->printButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(notices->shown().size(), 2, 20000);
        QCOMPARE(notices->shown().at(0).kind, NoticeRecorder::Shown::Beep);
        QCOMPARE(notices->shown().at(1).kind, NoticeRecorder::Shown::Error);
        const QString text = notices->shown().at(1).text;
        QVERIFY2(text.startsWith(QStringLiteral("Error printing. ")), qPrintable(text));
        QVERIFY(text.endsWith(QLatin1Char('.')));
        QVERIFY(text.size() > QStringLiteral("Error printing. .").size());
        // The next press prints again.
        driver.on(QStringLiteral("dlgPrint"), ModalDriver::reject());
        QTest::mouseClick(toolbar()->printButton(), Qt::LeftButton);
        QCOMPARE(driver.handled().size(), 2);
    }

    void screenshotOfTheMainWindow()
    {
        server->page("/home",
                     LoopbackServer::html(
                         "Home",
                         "<body style='margin:0;font-family:DejaVu Sans,sans-serif;"
                         "background:#fff8dc'><div style='padding:40px;text-align:center'>"
                         "<h1 style='color:#6a4cc2;font-size:48px'>Welcome!</h1>"
                         "<p style='font-size:24px;color:#1565c0'>Pick a picture button above, "
                         "or type what you want to find.</p><p>"
                         "<span style='display:inline-block;width:90px;height:90px;margin:12px;"
                         "border-radius:45px;background:#3fae2a'></span>"
                         "<span style='display:inline-block;width:90px;height:90px;margin:12px;"
                         "border-radius:45px;background:#fb8c00'></span>"
                         "<span style='display:inline-block;width:90px;height:90px;margin:12px;"
                         "border-radius:45px;background:#d81b60'></span></p></div></body>"));
        startProgram();
        mainWindow()->setWindowState(Qt::WindowNoState);
        mainWindow()->resize(1010, 775);
        QTRY_COMPARE(mainWindow()->size(), QSize(1010, 775));
        QTRY_COMPARE(pageTitle(), QStringLiteral("Home"));
        // Let the engine draw the page into the resized view.
        QTest::qWait(1500);
        const QImage shot = mainWindow()->grab().toImage();
        QCOMPARE(shot.size(), QSize(1010, 775));
        const QString file = QStringLiteral(WISPLET_BUILD_DIR "/wisplet-main-window.png");
        QVERIFY(shot.save(file));
        // The strip is yellow-green around its pictures, and the pictures are in colour.
        QCOMPARE(QColor(shot.pixel(170, 30)), QColor(220, 239, 59));
        QVERIFY(saturation(shot.copy(178, 4, 58, 52)) > 60);
        qInfo("screenshot saved to %s", qPrintable(file));
    }
};

WISPLET_TEST_MAIN(TestToolbar)
#include "TestToolbar.moc"
