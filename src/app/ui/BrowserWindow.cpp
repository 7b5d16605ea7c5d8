#include "app/ui/BrowserWindow.h"

#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "app/ui/TraceWindow.h"
#include "filter/ui/NavigationFilter.h"
#include "parent/ui/ParentPrompts.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/HandlerGuard.h"
#include "platform/Notices.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "platform/ui/WebView.h"
#include "schedule/ScheduleGuard.h"
#include "update/ui/SafeListUpdater.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QPushButton *hiddenButton(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    b->setGeometry(32, top, 100, 17);
    b->hide();
    return b;
}
} // namespace

QFont BrowserWindow::windowFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(16);
    return f;
}

BrowserWindow::BrowserWindow(Program &program, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_program(program)
    , m_toolbar(nullptr)
    , m_webView(nullptr)
    , m_filter(new NavigationFilter(*this))
    , m_updater(new SafeListUpdater(*this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(program.mainWindow() ? QStringLiteral("fPopup") : QStringLiteral("fMain"));
    m_updater->setProgressWindowMaker([&program] { return program.downloadProgressWindow(); });
    setWindowTitle(QStringLiteral("Wisplet - Safe Surfing for Kids"));
    setFont(windowFont());
    resize(1010, 775);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new Toolbar(*this, this);
    layout->addWidget(m_toolbar);
    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("wb1"));
    m_webView->setAccessibleName(QStringLiteral("Web page"));
    layout->addWidget(m_webView, 1);

    m_ageFileButton = hiddenButton(this, "btnAgeFile", QStringLiteral("Age File"), 8);
    m_traceButton = hiddenButton(this, "btnDebugLog", QStringLiteral("see log"), 24);
    m_testDownloadButton =
        hiddenButton(this, "btnDownloadTest", QStringLiteral("Test Download"), 40);
    connect(m_traceButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { showTraceWindow(); }); });
    connect(m_ageFileButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { m_updater->ageListFile(); }); });
    connect(m_testDownloadButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { m_updater->testDownload(); }); });

    connectControl();
    initialise();
}

BrowserWindow::~BrowserWindow()
{
    if (ParentAccess::main() == &m_access)
        ParentAccess::setMain(nullptr);
    // The control goes first: nothing it reports while it is torn down may reach the filter or
    // the updater after they are gone.
    m_webView->disconnect(this);
    disconnect(qApp, nullptr, this, nullptr);
    delete m_webView;
    m_webView = nullptr;
    delete m_updater;
    m_filter->recordLeaving();
    delete m_filter;
    m_filter = nullptr;
}

void BrowserWindow::connectControl()
{
    connect(m_webView, &WebView::navigationRequested, this, [this](NavigationRequest &request) {
        HandlerGuard::runNavigation(&request.cancel,
                                    [&] { m_filter->handleNavigationRequest(request); });
    });
    connect(m_webView, &WebView::addressChanged, this, [this](const QString &address) {
        HandlerGuard::run([&] { m_filter->handleArrival(address); });
    });
    connect(m_webView, &WebView::pageTitleChanged, this, [this](const QString &title) {
        HandlerGuard::run([&] { m_filter->recordTitle(title); });
    });
    connect(m_webView, &WebView::documentLoaded, this, [this](const QString &address, bool ok) {
        HandlerGuard::run([&] { m_filter->handleDocumentLoaded(address, ok); });
    });
    connect(m_webView, &WebView::loadingStarted, this,
            [this] { HandlerGuard::run([&] { m_filter->handleLoadingStarted(); }); });
    connect(m_webView, &WebView::loadingEnded, this,
            [this] { HandlerGuard::run([&] { m_filter->handleLoadingEnded(); }); });
    connect(m_webView, &WebView::renderProcessEnded, this,
            [this] { HandlerGuard::run([&] { m_filter->handleRenderProcessEnded(); }); });
    connect(m_webView, &WebView::closeRequested, this, [this](bool &mayClose) {
        HandlerGuard::run([&] { m_filter->handleCloseRequest(mayClose); });
    });
    connect(m_webView, &WebView::newWindowRequested, this, [this](WebView *&target) {
        HandlerGuard::run([&] {
            FilteredWindow *w = m_filter->handleNewWindowRequest();
            target = w ? w->browser() : nullptr;
        });
    });
    connect(m_webView, &WebView::backEnabledChanged, this, [this](bool enabled) {
        HandlerGuard::run([&] { m_toolbar->setBackEnabled(enabled); });
    });
    connect(m_webView, &WebView::forwardEnabledChanged, this, [this](bool enabled) {
        HandlerGuard::run([&] { m_toolbar->setForwardEnabled(enabled); });
    });
    m_lastFocusWindow = QGuiApplication::focusWindow();
    m_lastFocusWasBrowser = m_program.isBrowserWindow(m_lastFocusWindow);
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *w) { handleFocusWindowChanged(w); });
}

void BrowserWindow::handleFocusWindowChanged(QWindow *w)
{
    // Leaving for another application is no change of window within the program.
    if (!w)
        return;
    const QWindow *previous = m_lastFocusWindow;
    const bool fromBrowser = m_lastFocusWasBrowser;
    m_lastFocusWindow = w;
    m_lastFocusWasBrowser = m_program.isBrowserWindow(w);
    if (!m_shown || w != windowHandle() || previous == w)
        return;
    // The activation that follows the first showing counts for the first arrival of the focus.
    if (!m_hadFocus) {
        m_hadFocus = true;
        return;
    }
    // Only a change from another browser window counts as this window's activation, not the
    // return from a dialog.
    if (fromBrowser)
        HandlerGuard::run([this] { handleActivation(); });
}

void BrowserWindow::initialise()
{
    setUpdateChecked(false);
    setHomeUrl(Brand::homeUrl());
    setPopup(false);
    setUpdateInProgress(false);
    pageApprovals().clear();
    loadParentAccess();
}

void BrowserWindow::handleFirstShow()
{
    logEvent(QStringLiteral("++++OnShow"));
    if (!m_access.hasPassword()) {
        if (!setUpParentPassword()) {
            showMessage(QStringLiteral("Cannot start Wisplet without registering a password."));
            App::requestTerminate();
            return;
        }
    }
    // The list is read on a worker thread; the home page is asked for meanwhile.
    if (!updateInProgress() && safeSites().isEmpty())
        m_filter->startLoadingSafeList();
    if (!isPopup())
        m_toolbar->addressBox()->setFocus();
}

void BrowserWindow::handleActivation()
{
    logEvent(QStringLiteral("++++On Activate"));
    checkSchedule();
    if (App::terminateRequested())
        return;
    checkSafeListUpdate();
    if (!isPopup() && m_webView->currentAddress().isEmpty()) {
        m_webView->load(homeUrl());
        m_toolbar->addressBox()->setText(Toolbar::searchPrompt());
    }
    if (Text::trim(m_toolbar->addressBox()->text()).isEmpty())
        m_toolbar->addressBox()->setText(Toolbar::searchPrompt());
}

void BrowserWindow::prepareToClose(bool &canClose)
{
    logEvent(isPopup() ? QStringLiteral("Trying to close popup form")
                       : QStringLiteral("Trying to close form"));
    m_webView->load(QStringLiteral("about:blank"));
    canClose = true;
}

void BrowserWindow::handleClosed()
{
    logEvent(QStringLiteral("On Close called"));
    if (isPopup()) {
        deleteLater();
    } else {
        App::requestTerminate();
    }
}

bool BrowserWindow::event(QEvent *event)
{
    // The engine's view replaces the window's native window once it is on screen, and a window
    // manager maps the new one at its normal size: the state asked for at opening is asked for
    // again. Any other change of state is the user's, and stays.
    if (m_keepOpeningState && event->type() == QEvent::WinIdChange) {
        m_nativeWindowReplaced = true;
    } else if (m_keepOpeningState && event->type() == QEvent::WindowStateChange) {
        if (m_nativeWindowReplaced && !windowState().testFlag(Qt::WindowMaximized)) {
            m_nativeWindowReplaced = false;
            QTimer::singleShot(0, this, [this] {
                if (m_keepOpeningState)
                    setWindowState(windowState() | Qt::WindowMaximized);
            });
        } else {
            m_keepOpeningState = false;
        }
    }
    return QWidget::event(event);
}

void BrowserWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_keepOpeningState = windowState().testFlag(Qt::WindowMaximized);
    HandlerGuard::run([this] { handleFirstShow(); });
    if (App::terminateRequested())
        return;
    // The first activation follows the first showing.
    QTimer::singleShot(0, this, [this] {
        if (!App::terminateRequested())
            HandlerGuard::run([this] { handleActivation(); });
    });
}

void BrowserWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    bool canClose = true;
    HandlerGuard::run([&] { prepareToClose(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    HandlerGuard::run([this] { handleClosed(); });
}

void BrowserWindow::loadParentAccess()
{
    for (const QString &message : m_access.messages(m_access.load()))
        showMessage(message);
}

bool BrowserWindow::setUpParentPassword()
{
    return ::setUpParentPassword(m_program.setPasswordDialog(), m_access);
}

void BrowserWindow::loadSafeList()
{
    m_filter->loadSafeList();
}

bool BrowserWindow::isAllowedUrl(const QString &address)
{
    return m_filter->isAllowedUrl(address);
}

void BrowserWindow::checkSchedule()
{
    m_program.scheduleGuard().checkSchedule();
}

void BrowserWindow::checkSafeListUpdate()
{
    m_updater->checkSafeListUpdate();
}

QWidget *BrowserWindow::mainWindowWidget()
{
    if (QWidget *main = m_program.mainWindow())
        return main;
    return this;
}

FilteredWindow *BrowserWindow::newPopup(bool ownedByThis)
{
    BrowserWindow *popup = m_program.newPopup(ownedByThis ? this : nullptr);
    popup->setPopup(true);
    popup->setWindowState(Qt::WindowNoState);
    return popup;
}

SafeSites &BrowserWindow::safeSites()
{
    return m_program.safeSites();
}

SafeSites &BrowserWindow::runApprovals()
{
    return m_program.runApprovals();
}

ParentSiteList *BrowserWindow::parentSites()
{
    return m_program.parentSites();
}

ApprovalDialog *BrowserWindow::approvalDialog()
{
    return m_program.approvalDialog();
}

SiteTitleDialog *BrowserWindow::siteTitleDialog()
{
    return m_program.siteTitleDialog();
}

void BrowserWindow::showPopup()
{
    m_toolbar->hide();
    setPopup(true);
    setWindowState(Qt::WindowNoState);
    show();
}

void BrowserWindow::closeWindow()
{
    // Closing from inside an engine signal must not delete the control under its own feet, nor
    // while the filter of this window waits for the parent's answer about one of its pages.
    QTimer::singleShot(m_filter->isAsking() ? 200 : 0, this, [this] {
        if (m_filter->isAsking())
            closeWindow();
        else
            close();
    });
}

bool BrowserWindow::covers(const QString &address)
{
    return m_filter && m_webView && m_filter->covers(address);
}

void BrowserWindow::showPageEnded()
{
    if (!m_pageEnded) {
        m_pageEnded = new QWidget(this);
        m_pageEnded->setObjectName(QStringLiteral("pnlPageEnded"));
        m_pageEnded->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(m_pageEnded);
        layout->addStretch(1);
        auto *text = new QLabel(QStringLiteral("Oops! This page stopped working."), m_pageEnded);
        text->setObjectName(QStringLiteral("lblPageEnded"));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *back = new QPushButton(QStringLiteral("Go Back"), m_pageEnded);
        back->setObjectName(QStringLiteral("btnPageEndedBack"));
        auto *home = new QPushButton(QStringLiteral("Go Home"), m_pageEnded);
        home->setObjectName(QStringLiteral("btnPageEndedHome"));
        buttons->addWidget(back);
        buttons->addWidget(home);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        layout->addStretch(2);
        connect(back, &QPushButton::clicked, this, [this] {
            HandlerGuard::run([this] {
                m_pageEnded->hide();
                if (m_webView->canGoBack())
                    m_webView->goBack();
                else
                    m_webView->reload();
            });
        });
        connect(home, &QPushButton::clicked, this, [this] {
            HandlerGuard::run([this] {
                m_pageEnded->hide();
                m_webView->load(isPopup() ? QStringLiteral("about:blank") : homeUrl());
            });
        });
        // Any new page takes the message's place.
        connect(m_webView, &WebView::loadingStarted, m_pageEnded, &QWidget::hide);
    }
    m_pageEnded->setGeometry(m_webView->geometry());
    m_pageEnded->show();
    m_pageEnded->raise();
}

void BrowserWindow::logEvent(const QString &text)
{
    ::logEvent(text);
}

void BrowserWindow::showTraceWindow()
{
    if (TraceWindow *w = m_program.traceWindow())
        w->show();
}
