#include "platform/ui/WebView.h"

#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/Notices.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

WebPage::WebPage(QWebEngineProfile *profile, WebView *control)
    : QWebEnginePage(profile, control)
    , m_control(control)
{
    // Camera, microphone, location, notifications, screen capture, mouse lock: never.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_control->beforeNavigate(url, type, isMainFrame);
}

QWebEnginePage *WebPage::createWindow(WebWindowType)
{
    WebView *target = nullptr;
    emit m_control->newWindowRequested(target);
    return target ? target->pageForNewWindow() : nullptr;
}

void WebPage::triggerAction(WebAction action, bool checked)
{
    switch (action) {
    case DownloadLinkToDisk:
    case DownloadImageToDisk:
    case DownloadMediaToDisk:
    case SavePage:
    case ViewSource:
    case InspectElement:
    case OpenLinkInNewWindow:
    case OpenLinkInNewTab:
    case OpenLinkInNewBackgroundTab:
        return;
    default:
        QWebEnginePage::triggerAction(action, checked);
    }
}

QStringList WebPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    return {};
}

QWebEngineProfile *WebView::sharedProfile()
{
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QStringLiteral("Wisplet"));
        p->setHttpUserAgent(p->httpUserAgent() + QStringLiteral(" Wisplet from: ") +
                            Brand::makerSite());
        // The profile's request gate blocks every download's request before it is sent; one
        // that gets here anyway is cancelled.
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p,
                         [](QWebEngineDownloadRequest *download) {
                             download->cancel();
                             showMessage(QStringLiteral("Wisplet does not download files."));
                         });
        QWebEngineSettings *s = p->settings();
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        return p;
    }();
    return profile;
}

QString WebView::userAgent()
{
    return sharedProfile()->httpUserAgent();
}

WebView::WebView(QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new WebPage(sharedProfile(), this))
{
    connectPage(m_page);
    setPage(m_page);
}

void WebView::connectPage(WebPage *page)
{
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        emit addressChanged(url.toString(QUrl::FullyEncoded));
        reportHistoryState();
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        emit loadingStarted();
        reportHistoryState();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        emit loadingEnded();
        emit documentLoaded(currentAddress(), ok);
        reportHistoryState();
    });
    connect(page, &QWebEnginePage::titleChanged, this, &WebView::pageTitleChanged);
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this] {
        bool mayClose = true;
        emit closeRequested(mayClose);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit renderProcessEnded();
            });
}

WebPage *WebView::pageForNewWindow()
{
    // The engine hands a new window's contents (window.open) to the page returned here. Qt
    // WebEngine 6.4 cannot resize contents that a page opened with window.open('') or
    // window.open('about:blank') and that never went through a navigation of their own: the
    // first resize of their view (and a popup window is sized as it is shown) ends the program
    // with SIGSEGV inside the engine. So the contents are taken into a page that no view shows
    // and never changes size; once the engine has handed them over, what the opener wrote into
    // them is loaded into that page as a document of its own (a navigation the page makes), and
    // only then does this view show the page.
    auto *page = new WebPage(sharedProfile(), this);
    connectPage(page);
    delete m_replacedPage;
    m_replacedPage = m_page;
    m_page = page;
    m_adoption = Adoption::Waiting;
    QPointer<WebPage> adopted(page);
    connect(page, &QWebEnginePage::loadFinished, this, [this, adopted](bool ok) {
        if (!adopted || adopted != m_page)
            return;
        if (m_adoption == Adoption::Done) {
            // A navigation of the page's own was let through: it has a document of its own.
            showPage(adopted);
            return;
        }
        // A refused first navigation leaves the contents as they came (the address is only the
        // refused one's), and the opener may still write into them: they are loaded anew too.
        const QUrl url = adopted->url();
        if (m_adoption == Adoption::Rewriting ||
            (ok && !url.isEmpty() && url != QUrl(QStringLiteral("about:blank")))) {
            // A document of their own has arrived: safe to show.
            m_adoption = Adoption::Done;
            showPage(adopted);
            runLoadHeldForRewrite();
            return;
        }
        m_adoption = Adoption::Rewriting;
        adopted->toHtml([this, adopted, asked = m_mainFrameNavigations](const QString &html) {
            if (!adopted || adopted != m_page || m_adoption != Adoption::Rewriting)
                return;
            if (m_mainFrameNavigations != asked) {
                // The page was sent somewhere meanwhile (a question may be open about it): the
                // opener's document must not replace that navigation. Its end decides again.
                m_adoption = Adoption::Waiting;
                runLoadHeldForRewrite();
                return;
            }
            m_ownDocument = true;
            adopted->setHtml(html, QUrl(QStringLiteral("about:blank")));
        });
    });
    return page;
}

void WebView::showPage(WebPage *page)
{
    if (page != m_page || this->page() == page)
        return;
    setPage(page);
    delete m_replacedPage;
    m_replacedPage = nullptr;
}

WebView::~WebView()
{
    // The page must go before the view's profile-bound internals.
    setPage(nullptr);
    delete m_page;
    delete m_replacedPage;
}

bool WebView::beforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    const bool firstOfNewWindow = isMainFrame && !m_ownDocument && m_adoption != Adoption::Done;
    if (isMainFrame)
        ++m_mainFrameNavigations;
    if (m_ownDocument && isMainFrame) {
        // The document a new window's opener wrote, loaded again by this view (see
        // pageForNewWindow); anything it then opens is judged as usual.
        m_ownDocument = false;
        if (url.scheme() == QLatin1String("data"))
            return true;
    }
    NavigationRequest request;
    // The engine's canonical form, so the filter judges exactly what will be loaded.
    request.address = url.toString(QUrl::FullyEncoded);
    request.isMainFrame = isMainFrame;
    request.isRedirect = type == QWebEnginePage::NavigationTypeRedirect;
    if (isMainFrame && type == QWebEnginePage::NavigationTypeTyped) {
        request.flags = m_pendingFlags;
        request.targetFrame = m_pendingTargetFrame;
        request.postData = m_pendingPostData;
        request.headers = m_pendingHeaders;
    }
    if (isMainFrame) {
        m_pendingFlags = 0;
        m_pendingTargetFrame.clear();
        m_pendingPostData.clear();
        m_pendingHeaders.clear();
    }
    if (!isMainFrame)
        request.targetFrame = QStringLiteral("frame");
    emit navigationRequested(request);
    if (firstOfNewWindow && !request.cancel) {
        // The new window's page goes somewhere of its own: nothing to carry over. It is shown
        // now, before the engine makes or drops any view of its own for the navigation: Qt
        // WebEngine 6.4 keeps a page without a view pointing at the last such view it made, so
        // a view dropped first (a later navigation refused while the page is still hidden) left
        // setPage with a freed one (SIGSEGV). Queued: the page is not swapped while the engine
        // waits for this answer.
        m_adoption = Adoption::Done;
        QTimer::singleShot(0, this, [this, shown = QPointer<WebPage>(m_page)] {
            if (shown)
                showPage(shown);
        });
    }
    return !request.cancel;
}

void WebView::runLoadHeldForRewrite()
{
    if (const auto held = std::exchange(m_loadHeldForRewrite, {}))
        held();
}

void WebView::loadWith(const QUrl &url, int flags, const QString &targetFrame,
                       const QByteArray &postData, const QString &headers)
{
    if (m_adoption == Adoption::Rewriting) {
        // The opener's document is being loaded into the page anew; a load started meanwhile
        // would be lost when that document commits after it. It waits for that document.
        m_loadHeldForRewrite = [this, url, flags, targetFrame, postData, headers] {
            loadWith(url, flags, targetFrame, postData, headers);
        };
        return;
    }
    m_pendingFlags = flags;
    m_pendingTargetFrame = targetFrame;
    m_pendingPostData = postData;
    m_pendingHeaders = headers;
    QWebEngineHttpRequest request(url);
    if (!postData.isEmpty()) {
        request.setMethod(QWebEngineHttpRequest::Post);
        request.setPostData(postData);
    }
    const auto lines = headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            request.setHeader(line.left(colon).trimmed().toLatin1(),
                              line.mid(colon + 1).trimmed().toLatin1());
    }
    m_page->load(request);
}

void WebView::load(const QString &address)
{
    loadWith(QUrl(address, QUrl::TolerantMode), 0, QString(), QByteArray(), QString());
}

void WebView::load(const QString &address, int flags, const QString &targetFrame,
                   const QByteArray &postData, const QString &headers)
{
    loadWith(QUrl(address, QUrl::TolerantMode), flags, targetFrame, postData, headers);
}

void WebView::goBack()
{
    if (!m_page->history()->canGoBack())
        throw Failure(QStringLiteral("There is no earlier page to go back to."));
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebView::goForward()
{
    if (!m_page->history()->canGoForward())
        throw Failure(QStringLiteral("There is no later page to go forward to."));
    m_page->triggerAction(QWebEnginePage::Forward);
}

bool WebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

void WebView::stopLoading()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

QString WebView::currentAddress() const
{
    const QUrl u = m_page->url();
    return u.isEmpty() ? QString() : u.toString(QUrl::FullyEncoded);
}

void WebView::reportHistoryState()
{
    const bool back = m_page->history()->canGoBack();
    const bool forward = m_page->history()->canGoForward();
    if (!m_reportedOnce || forward != m_canForward) {
        m_canForward = forward;
        emit forwardEnabledChanged(forward);
    }
    if (!m_reportedOnce || back != m_canBack) {
        m_canBack = back;
        emit backEnabledChanged(back);
    }
    m_reportedOnce = true;
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    QWebEngineContextMenuRequest *request = lastContextMenuRequest();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QUrl link = request ? request->linkUrl() : QUrl();
    if (link.isValid() && !link.isEmpty()) {
        const QString address = link.toString(QUrl::FullyEncoded);
        // Here, as a click would: the filter judges it like any other navigation.
        menu->addAction(QStringLiteral("Open link"), this, [this, address] { load(address); });
        menu->addSeparator();
    }
    QAction *back = menu->addAction(QStringLiteral("Back"), this,
                                    [this] { m_page->triggerAction(QWebEnginePage::Back); });
    back->setEnabled(m_page->history()->canGoBack());
    QAction *forward = menu->addAction(QStringLiteral("Forward"), this,
                                       [this] { m_page->triggerAction(QWebEnginePage::Forward); });
    forward->setEnabled(m_page->history()->canGoForward());
    menu->addAction(QStringLiteral("Reload"), this, [this] { reload(); });
    menu->addSeparator();
    const bool editable = request && request->isContentEditable();
    QAction *copy = menu->addAction(QStringLiteral("Copy"), this,
                                    [this] { m_page->triggerAction(QWebEnginePage::Copy); });
    copy->setEnabled(request && !request->selectedText().isEmpty());
    QAction *paste = menu->addAction(QStringLiteral("Paste"), this,
                                     [this] { m_page->triggerAction(QWebEnginePage::Paste); });
    paste->setEnabled(editable);
    menu->addAction(QStringLiteral("Select All"), this,
                    [this] { m_page->triggerAction(QWebEnginePage::SelectAll); });
    menu->popup(event->globalPos());
}

void WebView::childEvent(QChildEvent *event)
{
    QWebEngineView::childEvent(event);
    // The engine draws into a child widget of its own, which gets the mouse.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Alt with a click on a link is the engine's "download the link", which sends the
        // request before anything can judge it; the click counts as a plain one.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers().testFlag(Qt::AltModifier)) {
            QMouseEvent plain(mouse->type(), mouse->position(), mouse->scenePosition(),
                              mouse->globalPosition(), mouse->button(), mouse->buttons(),
                              mouse->modifiers() & ~Qt::AltModifier, mouse->pointingDevice());
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}
