#include "app/ui/BrowserWindow.h"

#include "app/ui/TraceWindow.h"
#include "app/ui/Toolbar.h"
#include "filter/ui/NavigationFilter.h"
#include "parent/ui/ParentPrompts.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/HandlerGuard.h"
#include "platform/Notices.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "platform/ui/WebView.h"
#include "schedule/ui/SettingsDialog.h"
#include "update/ui/SafeListUpdater.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

BrowserWindow *fMain = nullptr;

namespace {
QList<QPointer<BrowserWindow>> &openPopups()
{
    static QList<QPointer<BrowserWindow>> list;
    return list;
}

// The last window of the program that had the focus; activation counts only when the focus
// comes from another browser window, not from a dialog or another application.
QPointer<QWindow> lastFocusWindow;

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

BrowserWindow::BrowserWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      pnlToolbar(nullptr),
      wb1(nullptr),
      m_filter(new NavigationFilter(*this)),
      m_updater(new SafeListUpdater(*this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(fMain ? QStringLiteral("fPopup") : QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Wisplet - Safe Surfing for Kids"));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(16);
    setFont(f);
    resize(1010, 775);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlToolbar = new Toolbar(*this, this);
    layout->addWidget(pnlToolbar);
    wb1 = new WebView(this);
    wb1->setObjectName(QStringLiteral("wb1"));
    wb1->setAccessibleName(QStringLiteral("Web page"));
    layout->addWidget(wb1, 1);

    btnAgeFile = hiddenButton(this, "btnAgeFile", QStringLiteral("Age File"), 8);
    btnDebugLog = hiddenButton(this, "btnDebugLog", QStringLiteral("see log"), 24);
    btnDownloadTest = hiddenButton(this, "btnDownloadTest", QStringLiteral("Test Download"), 40);
    connect(btnDebugLog, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { btnDebugLogClick(); }); });
    connect(btnAgeFile, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { m_updater->btnAgeFileClick(); }); });
    connect(btnDownloadTest, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { m_updater->btnDownloadTestClick(); }); });

    connectControl();
    FormCreate();
}

BrowserWindow::~BrowserWindow()
{
    FormDestroy();
    if (ParentAccess::main() == &access)
        ParentAccess::setMain(nullptr);
    if (fMain == this)
        fMain = nullptr;
    // The control goes first: nothing it reports while it is torn down may reach the filter or
    // the updater after they are gone.
    wb1->disconnect(this);
    disconnect(qApp, nullptr, this, nullptr);
    delete wb1;
    wb1 = nullptr;
    delete m_updater;
    delete m_filter;
}

void BrowserWindow::connectControl()
{
    connect(wb1, &WebView::BeforeNavigate2, this, [this](NavigationRequest &request) {
        HandlerGuard::runNavigation(&request.cancel,
                                    [&] { m_filter->wb1BeforeNavigate2(request); });
    });
    connect(wb1, &WebView::NavigateComplete2, this, [this](const QString &address) {
        HandlerGuard::run([&] { m_filter->wb1NavigateComplete2(address); });
    });
    connect(wb1, &WebView::DocumentComplete, this,
            [this](const QString &address, bool ok) {
                HandlerGuard::run([&] { m_filter->wb1DocumentComplete(address, ok); });
            });
    connect(wb1, &WebView::DownloadBegin, this,
            [this] { HandlerGuard::run([&] { m_filter->wb1DownloadBegin(); }); });
    connect(wb1, &WebView::DownloadComplete, this,
            [this] { HandlerGuard::run([&] { m_filter->wb1DownloadComplete(); }); });
    connect(wb1, &WebView::OnQuit, this,
            [this] { HandlerGuard::run([&] { m_filter->wb1Quit(); }); });
    connect(wb1, &WebView::CloseQuery, this, [this](bool &mayClose) {
        HandlerGuard::run([&] { m_filter->wb1CloseQuery(mayClose); });
    });
    connect(wb1, &WebView::NewWindow2, this, [this](WebView *&target) {
        HandlerGuard::run([&] {
            FilteredWindow *w = m_filter->wb1NewWindow2();
            target = w ? w->browser() : nullptr;
        });
    });
    connect(wb1, &WebView::CommandStateChange, this, [this](int command, bool enable) {
        HandlerGuard::run([&] { pnlToolbar->wb1CommandStateChange(command, enable); });
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *w) {
        if (!w)
            return;
        QWindow *previous = lastFocusWindow;
        lastFocusWindow = w;
        if (!m_shown || w != windowHandle() || previous == w)
            return;
        // Only a change from another browser window counts as this window's activation.
        bool fromBrowser = false;
        if (previous) {
            if (fMain && fMain->windowHandle() == previous)
                fromBrowser = true;
            for (BrowserWindow *p : popups())
                if (p->windowHandle() == previous)
                    fromBrowser = true;
        }
        if (fromBrowser)
            HandlerGuard::run([this] { FormActivate(); });
    });
}

void BrowserWindow::FormCreate()
{
    updateChecked = false;
    FHomeURL = Brand::homeUrl();
    FIsPopup = false;
    updateInProgress = false;
    FSafeSites.clear();
    LoadParentAccess();
}

void BrowserWindow::FormShow()
{
    LogEvent(QStringLiteral("++++OnShow"));
    if (!access.hasPassword()) {
        if (!SetUpParentPassword()) {
            ShowMessage(QStringLiteral("Cannot start Wisplet without registering a password."));
            App::RequestTerminate();
            return;
        }
    }
    if (!updateInProgress && FSafeSites.isEmpty())
        LoadSafeList();
    if (!FIsPopup)
        pnlToolbar->edURL->setFocus();
}

void BrowserWindow::FormActivate()
{
    LogEvent(QStringLiteral("++++On Activate"));
    CheckSchedule();
    if (App::TerminateRequested())
        return;
    CheckSafeListUpdate();
    if (!FIsPopup && wb1->LocationURL().isEmpty()) {
        wb1->Navigate(FHomeURL);
        pnlToolbar->edURL->setText(Toolbar::searchPrompt());
    }
    if (Text::trim(pnlToolbar->edURL->text()).isEmpty())
        pnlToolbar->edURL->setText(Toolbar::searchPrompt());
}

void BrowserWindow::FormCloseQuery(bool &canClose)
{
    LogEvent(FIsPopup ? QStringLiteral("Trying to close popup form")
                      : QStringLiteral("Trying to close form"));
    wb1->Navigate2(QStringLiteral("about:blank"));
    canClose = true;
}

void BrowserWindow::FormClose()
{
    LogEvent(QStringLiteral("On Close called"));
    if (FIsPopup) {
        deleteLater();
    } else {
        App::RequestTerminate();
    }
}

void BrowserWindow::FormDestroy()
{
    FSafeSites.clear();
}

void BrowserWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    HandlerGuard::run([this] { FormShow(); });
    if (App::TerminateRequested())
        return;
    // The first activation follows the first showing.
    QTimer::singleShot(0, this, [this] {
        if (!App::TerminateRequested())
            HandlerGuard::run([this] { FormActivate(); });
    });
}

void BrowserWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    bool canClose = true;
    HandlerGuard::run([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    HandlerGuard::run([this] { FormClose(); });
}

void BrowserWindow::LoadParentAccess()
{
    access.LoadParentAccess();
}

bool BrowserWindow::SetUpParentPassword()
{
    return ::SetUpParentPassword(access);
}

void BrowserWindow::LoadSafeList()
{
    m_filter->LoadSafeList();
}

bool BrowserWindow::IsAllowedURL(const QString &address)
{
    return m_filter->IsAllowedURL(address);
}

void BrowserWindow::CheckSchedule()
{
    if (fSettings)
        fSettings->CheckSchedule();
}

void BrowserWindow::CheckSafeListUpdate()
{
    m_updater->CheckSafeListUpdate();
}

QWidget *BrowserWindow::mainWindowWidget()
{
    return fMain ? fMain : this;
}

FilteredWindow *BrowserWindow::NewPopup(bool ownedByThis)
{
    auto *popup = new BrowserWindow(ownedByThis ? this : nullptr);
    popup->FIsPopup = true;
    popup->setWindowState(Qt::WindowNoState);
    openPopups().append(popup);
    return popup;
}

void BrowserWindow::ShowPopup()
{
    pnlToolbar->hide();
    FIsPopup = true;
    setWindowState(Qt::WindowNoState);
    show();
}

void BrowserWindow::CloseWindow()
{
    // Closing from inside an engine signal must not delete the control under its own feet, nor
    // while the filter of this window waits for the parent's answer about one of its pages.
    QTimer::singleShot(m_filter->isAsking() ? 200 : 0, this, [this] {
        if (m_filter->isAsking())
            CloseWindow();
        else
            close();
    });
}

void BrowserWindow::LogEvent(const QString &text)
{
    ::LogEvent(text);
}

void BrowserWindow::btnDebugLogClick()
{
    if (fDebugWindow)
        fDebugWindow->show();
}

QList<BrowserWindow *> BrowserWindow::popups()
{
    QList<BrowserWindow *> result;
    auto &list = openPopups();
    list.removeAll(nullptr);
    for (const auto &p : list)
        if (!p->m_closing)
            result.append(p);
    return result;
}
