#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;
class WebView;

// One navigation as the browser window's handler sees it before it happens.
struct NavigationRequest {
    QString address;     // the address in the form the engine will load
    int flags = 0;       // 1: open in a new window
    QString targetFrame; // "" for the top page
    QByteArray postData;
    QString headers;
    bool isMainFrame = true;
    bool isRedirect = false;
    bool cancel = false; // set by the handler to refuse the navigation
};

// The engine's page: hands each navigation and new-window request to its control in one call.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    WebPage(QWebEngineProfile *profile, WebView *control);

    // The engine's own actions, less those that save, show the source, inspect or open a
    // window of the engine's making: those do nothing.
    void triggerAction(WebAction action, bool checked = false) override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    // No file of the machine is ever handed to a page.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    WebView *m_control;
};

// The web-browser control of a window: the engine's view and page, the operations the program
// calls and the events it handles. Handlers connect with direct connections; a handler may set
// the request's cancel flag and may start a new navigation.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // The one named profile shared by every window.
    static QWebEngineProfile *sharedProfile();
    // The user agent the profile sends: the engine's own followed by " Wisplet from: " and the
    // maker's address.
    static QString userAgent();

    void load(const QString &address);
    void load(const QString &address, int flags, const QString &targetFrame,
              const QByteArray &postData, const QString &headers);
    // Both throw Failure at an end of the history.
    void goBack();
    void goForward();
    bool canGoBack() const;
    void stopLoading();
    void reload();
    // Address of the current page; empty before the first page.
    QString currentAddress() const;
    WebPage *browserPage() const { return m_page; }

signals:
    void navigationRequested(NavigationRequest &request);
    // A page asks for a window of its own; the handler sets target to the control that gets it,
    // or leaves it null to refuse.
    void newWindowRequested(WebView *&target);
    void addressChanged(const QString &address);
    void documentLoaded(const QString &address, bool ok);
    void loadingStarted();
    void loadingEnded();
    // Whether going back / forward is possible; each is reported once at the first change of
    // state, then whenever it changes.
    void backEnabledChanged(bool enabled);
    void forwardEnabledChanged(bool enabled);
    void renderProcessEnded();
    // The page asked to close its window; the handler may set mayClose to false.
    void closeRequested(bool &mayClose);
    void pageTitleChanged(const QString &title);

protected:
    // The child's own menu: Back, Forward, Reload, Copy, Paste, Select All, and "Open link",
    // which opens the link here, through the filter; nothing that saves, shows the source or
    // opens a window around it.
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class WebPage;
    // The page a new window's contents are adopted into (see createWindow).
    WebPage *pageForNewWindow();
    void connectPage(WebPage *page);
    void showPage(WebPage *page);
    bool beforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void reportHistoryState();
    void runLoadHeldForRewrite();
    void loadWith(const QUrl &url, int flags, const QString &targetFrame,
                  const QByteArray &postData, const QString &headers);

    WebPage *m_page;
    // The page the view showed before it took a new window's page, deleted once replaced.
    WebPage *m_replacedPage = nullptr;
    // The next main-frame navigation is the opener's document loaded by pageForNewWindow.
    bool m_ownDocument = false;
    enum class Adoption { Done, Waiting, Rewriting };
    Adoption m_adoption = Adoption::Done;
    quint64 m_mainFrameNavigations = 0; // main-frame navigations asked about so far
    std::function<void()> m_loadHeldForRewrite;
    int m_pendingFlags = 0;
    QString m_pendingTargetFrame;
    QByteArray m_pendingPostData;
    QString m_pendingHeaders;
    bool m_canBack = false;
    bool m_canForward = false;
    bool m_reportedOnce = false;
};
