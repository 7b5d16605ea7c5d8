#include "platform/ui/WebView.h"

#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/Notices.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

WebPage::WebPage(QWebEngineProfile *profile, WebView *control)
    : QWebEnginePage(profile, control), m_control(control)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_control->beforeNavigate(url, type, isMainFrame);
}

QWebEnginePage *WebPage::createWindow(WebWindowType)
{
    WebView *target = nullptr;
    emit m_control->newWindowRequested(target);
    return target ? target->browserPage() : nullptr;
}

QWebEngineProfile *WebView::sharedProfile()
{
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QStringLiteral("Wisplet"));
        p->setHttpUserAgent(p->httpUserAgent() + QStringLiteral(" Wisplet from: ")
                            + Brand::makerSite());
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
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        return p;
    }();
    return profile;
}

QString WebView::userAgent()
{
    return sharedProfile()->httpUserAgent();
}

WebView::WebView(QWidget *parent)
    : QWebEngineView(parent), m_page(new WebPage(sharedProfile(), this))
{
    setPage(m_page);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        emit addressChanged(url.toString(QUrl::FullyEncoded));
        reportHistoryState();
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        emit loadingStarted();
        reportHistoryState();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        emit loadingEnded();
        emit documentLoaded(currentAddress(), ok);
        reportHistoryState();
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::pageTitleChanged);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] {
        bool mayClose = true;
        emit closeRequested(mayClose);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit renderProcessEnded();
            });
}

WebView::~WebView()
{
    // The page must go before the view's profile-bound internals.
    setPage(nullptr);
    delete m_page;
}

bool WebView::beforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type,
                                       bool isMainFrame)
{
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
    return !request.cancel;
}

void WebView::loadWith(const QUrl &url, int flags, const QString &targetFrame,
                                 const QByteArray &postData, const QString &headers)
{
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
