#include "filter/ui/NavigationFilter.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeListFile.h"
#include "filter/SafeSearch.h"
#include "filter/SiteClassifier.h"
#include "filter/StarterSafeList.h"
#include "filter/UrlParts.h"
#include "filter/ui/FilteredWindow.h"
#include "parent/ParentSiteList.h"
#include "parent/SitesFile.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/ActivityLog.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/HandlerGuard.h"
#include "platform/Installation.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/WebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
const QString kBlank = QStringLiteral("about:blank");

QString cancelled(const QString &address)
{
    return QStringLiteral("Navigate cancelled : URL = ") + address;
}
} // namespace

NavigationFilter::NavigationFilter(FilteredWindow &window)
    : m_window(window)
{
    QObject::connect(&m_loader, &SafeListLoader::finished, &m_loader, [this] {
        if (m_loader.isReady())
            HandlerGuard::run([this] { finishLoadingSafeList(); });
    });
}

void NavigationFilter::handleNavigationRequest(NavigationRequest &request)
{
    const QString address = request.address;
    m_window.logEvent(QStringLiteral("Navigate URL:") + address +
                      QStringLiteral(" >>> TargetFrameName:") + request.targetFrame);
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        request.cancel = true;
        m_window.logEvent(cancelled(address));
        showMessage(QStringLiteral("Wisplet does not open e-mail."));
        return;
    }
    const QString scheme = QUrl(address).scheme();
    if (request.isMainFrame && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https") && address != kBlank) {
        // No other program is started for the child (tel:, sms:, file: and the like), and no
        // page is made from an address's own text (data:, javascript:).
        request.cancel = true;
        m_window.logEvent(cancelled(address));
        return;
    }
    if (!request.isMainFrame) {
        // A frame inside a page is never put to the parent (a page with a few advertisements
        // would ask again and again): what the lists do not cover stays empty.
        if (address == kBlank || address.startsWith(QLatin1String("about:srcdoc")) ||
            classify(address).covered())
            return;
        request.cancel = true;
        m_window.logEvent(QStringLiteral("Frame refused : URL = ") + address);
        if (ActivityLog *log = ActivityLog::current())
            log->refusal(Clock::instance().now(), windowName(), address, QString(),
                         ActivityLog::Frame::Quiet);
        return;
    }
    // Only a search page the child goes to is rewritten: the rewrite loads the top page.
    if (isGoogleSearch(address) && !hasSafeSearchMark(address)) {
        request.cancel = true;
        m_window.logEvent(cancelled(address));
        // The rewritten search comes back through here, marked, and is classified then.
        m_window.browser()->load(forceSafeSearch(address), request.flags, request.targetFrame,
                                 request.postData, request.headers);
        return;
    }
    if (isAllowedUrl(address)) {
        request.cancel = openInPopup(request);
        return;
    }
    request.cancel = true;
    m_window.logEvent(cancelled(address));
    if (ActivityLog *log = ActivityLog::current())
        log->refusal(Clock::instance().now(), windowName(), address, QString(),
                     request.isMainFrame ? ActivityLog::Frame::Main : ActivityLog::Frame::Quiet);
}

QString NavigationFilter::windowName() const
{
    return m_window.isPopup() ? QStringLiteral("popup") : QStringLiteral("main");
}

void NavigationFilter::recordPage(const QString &address)
{
    ActivityLog *log = ActivityLog::current();
    if (!log)
        return;
    const QDateTime now = Clock::instance().now();
    // The blank page a window shows while it closes is no page the child saw.
    if (address == kBlank) {
        log->pageLeft(m_pageRow, now);
        m_pageRow = 0;
    } else {
        m_pageRow = log->pageChanged(m_pageRow, now, windowName(), address);
    }
}

void NavigationFilter::recordTitle(const QString &title)
{
    if (ActivityLog *log = ActivityLog::current())
        log->pageTitled(m_pageRow, title);
}

void NavigationFilter::recordLeaving()
{
    if (ActivityLog *log = ActivityLog::current())
        log->pageLeft(m_pageRow, Clock::instance().now());
    m_pageRow = 0;
}

bool NavigationFilter::openInPopup(NavigationRequest &request)
{
    if ((request.flags & 1) == 0)
        return false;
    m_window.logEvent(QStringLiteral("Create popup form, and redirect navigation there. URL:") +
                      request.address + QStringLiteral(" Frame:") + request.targetFrame);
    FilteredWindow *popup = m_window.newPopup(true);
    request.flags &= ~1;
    popup->showPopup();
    popup->browser()->load(request.address, request.flags, request.targetFrame, request.postData,
                           request.headers);
    return true;
}

FilteredWindow *NavigationFilter::handleNewWindowRequest()
{
    m_window.logEvent(QStringLiteral("NEW window "));
    FilteredWindow *popup = m_window.newPopup(false);
    popup->showPopup();
    return popup;
}

void NavigationFilter::handleArrival(const QString &address)
{
    m_window.logEvent(QStringLiteral("Navigate Complete: ") + address);
    if (isGoogleSearch(address) && !hasSafeSearchMark(address)) {
        const QString safe = forceSafeSearch(address);
        m_window.logEvent(QStringLiteral("\tUnsafe Search = ") + address);
        m_window.logEvent(QStringLiteral("\t  Redirect to URL = ") + safe);
        m_window.browser()->stopLoading();
        m_window.browser()->load(safe);
        return;
    }
    // While the parent is being asked about a navigation, the engine already shows its address;
    // the answer decides. Otherwise an arrival asks nobody (one question per navigation, asked
    // before it): a redirect's target was judged as it came, and an approval is in the lists.
    if (isAsking()) {
        // Judged again once the answer is in (askParentApproval).
        m_arrivalWhileAsking = true;
        return;
    }
    bool allowed = false;
    try {
        allowed = address == kBlank || classify(address).covered();
    } catch (...) {
        // A page that cannot be judged is not shown; the guard then reports the failure.
        leavePage();
        throw;
    }
    if (allowed) {
        recordPage(address);
        return;
    }
    if (ActivityLog *log = ActivityLog::current())
        log->refusal(Clock::instance().now(), windowName(), address, QString(),
                     ActivityLog::Frame::Main);
    m_window.logEvent(QStringLiteral("  Unsafe URL = ") + address);
    m_window.logEvent(QStringLiteral("Go Back. Navigate Completed with unsafe URL = ") + address);
    leavePage();
}

void NavigationFilter::leavePage()
{
    WebView *wb = m_window.browser();
    wb->stopLoading();
    if (wb->canGoBack())
        wb->goBack();
    else
        wb->load(m_window.isPopup() ? kBlank : m_window.homeUrl());
}

void NavigationFilter::handleDocumentLoaded(const QString &, bool)
{
    // The engine reports the loads of the top page only.
    m_window.logEvent(QStringLiteral("Complete document was loaded"));
}

void NavigationFilter::handleLoadingStarted()
{
    m_window.logEvent(QStringLiteral("OnDownload Begin -> ") +
                      m_window.browser()->currentAddress());
}

void NavigationFilter::handleLoadingEnded()
{
    if (App::terminateRequested())
        return;
    m_window.logEvent(QStringLiteral("Download complete: ") + m_window.browser()->currentAddress());
}

void NavigationFilter::handleRenderProcessEnded()
{
    // The page died (crash, out of memory, killed); the window and the program stay.
    m_window.logEvent(QStringLiteral("Page ended: its renderer process ended"));
    m_window.showPageEnded();
}

void NavigationFilter::handleCloseRequest(bool &mayClose)
{
    m_window.logEvent(QStringLiteral("WB1.CloseQuery"));
    m_window.browser()->load(kBlank);
    mayClose = true;
    m_window.closeWindow();
}

void NavigationFilter::startLoadingSafeList()
{
    if (m_window.updateInProgress())
        return;
    m_loadingGeneration = m_window.safeSites().generation();
    provideStarterList();
    m_loader.start(SafeListFile::fileName());
}

void NavigationFilter::finishLoadingSafeList()
{
    if (!m_loader.isPending())
        return;
    SafeListLoader::Outcome read = m_loader.take();
    if (read.result != SafeListFile::Result::Loaded)
        tellSafeListProblem(read.result);
    else if (m_window.safeSites().generation() == m_loadingGeneration)
        m_window.safeSites().assign(std::move(read.list));
}

void NavigationFilter::loadSafeList()
{
    if (m_window.updateInProgress())
        return;
    provideStarterList();
    SiteList list;
    const SafeListFile::Result result = SafeListFile::read(SafeListFile::fileName(), list);
    if (result == SafeListFile::Result::Loaded)
        m_window.safeSites().assign(std::move(list));
    else
        tellSafeListProblem(result);
}

void NavigationFilter::provideStarterList()
{
    // The protected installation's folder is not the child's to write: its setup puts the
    // starter list there. A starter list that cannot be written leaves the missing list's notice.
    if (!Installation::isProtected())
        StarterSafeList::provide(SafeListFile::fileName());
}

void NavigationFilter::tellSafeListProblem(SafeListFile::Result result)
{
    // An empty list is read again before every navigation that needs it; the parent hears of
    // the same problem once in this window.
    if (m_toldSafeList == result)
        return;
    m_toldSafeList = result;
    showMessage(SafeListFile::message(result));
}

void NavigationFilter::makeSafeListReady()
{
    // A navigation that comes before the list is read waits for it: it is never let through
    // unjudged, nor put to the parent while the list may cover it.
    if (m_loader.isPending() && !m_loader.isReady())
        m_window.logEvent(QStringLiteral("Waiting for the safe site list to be read"));
    finishLoadingSafeList();
    if (m_window.safeSites().isEmpty())
        loadSafeList();
}

bool NavigationFilter::isAllowedUrl(const QString &address)
{
    // The empty page fetches nothing and shows nothing: the program itself goes there on
    // closing, and a page's window.open('') starts there.
    if (address == kBlank)
        return true;
    if (classify(address).covered())
        return true;
    return askParentApproval(address);
}

bool NavigationFilter::covers(const QString &address)
{
    return address == kBlank || coverage(address).covered();
}

SiteClassifier::Coverage NavigationFilter::classify(const QString &address)
{
    const SiteClassifier::Coverage c = coverage(address);
    ParentSiteList *parentList = m_window.parentSites();
    if (parentList && c.source != SiteClassifier::Source::HomePage)
        parentList->setCurrent(
            c.source == SiteClassifier::Source::ParentList ? int(c.position) : parentList->count());
    return c;
}

SiteClassifier::Coverage NavigationFilter::coverage(const QString &address)
{
    ParentSiteList *parentList = m_window.parentSites();
    // wisplet-admin may have changed the parent's list while the browser runs.
    if (parentList && !SiteClassifier::isHomePage(address, m_window.homeUrl()))
        parentList->reloadIfChangedOnDisk();
    SiteClassifier classifier(m_window.homeUrl(),
                              parentList ? &ParentListIndex::of(*parentList) : nullptr,
                              m_window.safeSites());
    classifier.setBeforeSafeList([this] { makeSafeListReady(); });
    classifier.addApprovals(m_window.runApprovals());
    classifier.addApprovals(m_window.pageApprovals());
    return classifier.classify(address);
}

bool NavigationFilter::askParentApproval(const QString &address)
{
    // Throws for an address without protocol or host; the guard then refuses the navigation.
    const UrlParts parts = UrlParts::split(address);
    const QString shown = parts.rebuild();
    const QString site = parts.protocol + QStringLiteral("://") + parts.host;

    QPointer<UnknownPageDialog> ask = new UnknownPageDialog(m_window.mainWindowWidget());
    ask->addressLabel()->setText(shown);
    ask->setApprovalDialog(m_window.approvalDialog());
    centerOnScreen(ask);
    ++m_asking;
    const bool approved = showModal(ask) == mrOk && ask;
    const Approval approval = approved ? ask->approval() : Approval::Refused;
    const bool askedLater = !approved && ask && ask->askedLater();
    --m_asking;
    delete ask.data();
    // A refused navigation is cancelled and the engine goes back by itself; an approved one is
    // judged and recorded now.
    const bool judgeArrival =
        m_asking == 0 && m_arrivalWhileAsking && approval != Approval::Refused;
    if (m_asking == 0)
        m_arrivalWhileAsking = false;
    if (judgeArrival) {
        // What the view shows now is judged and recorded, after the answer.
        QTimer::singleShot(0, m_window.windowWidget(), [this] {
            HandlerGuard::run([this] {
                const QString now = m_window.browser()->currentAddress();
                if (!now.isEmpty())
                    handleArrival(now);
            });
        });
    }

    recordApproval(approval, address, site);
    if (askedLater)
        if (ActivityLog *log = ActivityLog::current())
            log->addRequest(Clock::instance().now(), windowName(), address, QString());
    switch (approval) {
    case Approval::SiteForThisRun:
        // "The entire website temporarily": the site, in every window, until the program ends.
        m_window.runApprovals().append(site);
        return true;
    case Approval::ThisPage:
        m_window.pageApprovals().append(address);
        return true;
    case Approval::SiteAlways: {
        // Allowed for the run even when the parent's list cannot be written.
        m_window.runApprovals().append(site);
        if (!SitesFile::fits(site)) {
            // Cut, it would cover other sites than the one approved.
            showMessage(QStringLiteral("This site's address is longer than the allowed sites can "
                                       "keep (255 characters), so it is allowed only until "
                                       "Wisplet is closed."));
            return true;
        }
        const QString title = askSiteTitle();
        QString error;
        ParentSiteList *list = m_window.parentSites();
        if (list && !list->addSite(site, title, &error))
            throw Failure(error);
        return true;
    }
    default:
        return false;
    }
}

void NavigationFilter::recordApproval(Approval approval, const QString &address,
                                      const QString &site)
{
    ActivityLog *log = ActivityLog::current();
    if (!log || approval == Approval::Refused)
        return;
    const QString scope = approval == Approval::SiteAlways       ? QStringLiteral("site always")
                          : approval == Approval::SiteForThisRun ? QStringLiteral("site this run")
                                                                 : QStringLiteral("page this run");
    log->approval(Clock::instance().now(), windowName(), address, scope,
                  approval == Approval::ThisPage ? address : site);
}

QString NavigationFilter::askSiteTitle()
{
    SiteTitleDialog *dialog = m_window.siteTitleDialog();
    if (!dialog)
        return QString();
    dialog->clearTitle();
    centerOnScreen(dialog);
    if (showModal(dialog) == mrOk)
        return dialog->titleBox()->text();
    return QString();
}
