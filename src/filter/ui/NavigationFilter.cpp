#include "filter/ui/NavigationFilter.h"

#include "filter/SafeListFile.h"
#include "filter/SafeSearch.h"
#include "filter/SiteClassifier.h"
#include "filter/SiteCoverage.h"
#include "filter/UrlParts.h"
#include "filter/ui/FilteredWindow.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/Application.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/WebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
const QString kBlank = QStringLiteral("about:blank");

QString cancelled(const QString &address)
{
    return QStringLiteral("Navigate cancelled : URL = ") + address;
}
} // namespace

NavigationFilter::NavigationFilter(FilteredWindow &window)
    : m_window(window)
{}

void NavigationFilter::wb1BeforeNavigate2(NavigationRequest &request)
{
    const QString address = request.address;
    m_window.LogEvent(QStringLiteral("Navigate URL:") + address +
                      QStringLiteral(" >>> TargetFrameName:") + request.targetFrame);
    if (IsGoogleSearch(address) && !HasSafeSearchMark(address)) {
        request.cancel = true;
        m_window.LogEvent(cancelled(address));
        // The rewritten search comes back through here, marked, and is classified then.
        m_window.browser()->Navigate(ForceSafeSearch(address), request.flags, request.targetFrame,
                                     request.postData, request.headers);
        return;
    }
    if (IsAllowedURL(address)) {
        request.cancel = OpenInPopup(request);
        return;
    }
    request.cancel = true;
    m_window.LogEvent(cancelled(address));
}

bool NavigationFilter::OpenInPopup(NavigationRequest &request)
{
    if ((request.flags & 1) == 0)
        return false;
    m_window.LogEvent(QStringLiteral("Create popup form, and redirect navigation there. URL:") +
                      request.address + QStringLiteral(" Frame:") + request.targetFrame);
    FilteredWindow *popup = m_window.NewPopup(true);
    request.flags &= ~1;
    popup->ShowPopup();
    popup->browser()->Navigate(request.address, request.flags, request.targetFrame,
                               request.postData, request.headers);
    return true;
}

FilteredWindow *NavigationFilter::wb1NewWindow2()
{
    m_window.LogEvent(QStringLiteral("NEW window "));
    FilteredWindow *popup = m_window.NewPopup(false);
    popup->ShowPopup();
    return popup;
}

void NavigationFilter::wb1NavigateComplete2(const QString &address)
{
    m_window.LogEvent(QStringLiteral("Navigate Complete: ") + address);
    if (IsGoogleSearch(address) && !HasSafeSearchMark(address)) {
        const QString safe = ForceSafeSearch(address);
        m_window.LogEvent(QStringLiteral("\tUnsafe Search = ") + address);
        m_window.LogEvent(QStringLiteral("\t  Redirect to URL = ") + safe);
        m_window.browser()->Stop();
        m_window.browser()->Navigate(safe);
        return;
    }
    bool allowed = false;
    try {
        allowed = IsAllowedURL(address);
    } catch (...) {
        // A page that cannot be judged is not shown; the guard then reports the failure.
        leavePage();
        throw;
    }
    if (allowed)
        return;
    m_window.LogEvent(QStringLiteral("  Unsafe URL = ") + address);
    m_window.LogEvent(QStringLiteral("Go Back. Navigate Completed with unsafe URL = ") + address);
    leavePage();
}

void NavigationFilter::leavePage()
{
    WebView *wb = m_window.browser();
    wb->Stop();
    if (wb->CanGoBack())
        wb->GoBack();
    else
        wb->Navigate(m_window.FIsPopup ? kBlank : m_window.FHomeURL);
}

void NavigationFilter::wb1DocumentComplete(const QString &, bool)
{
    // The engine reports the loads of the top page only.
    m_window.LogEvent(QStringLiteral("Complete document was loaded"));
}

void NavigationFilter::wb1DownloadBegin()
{
    m_window.LogEvent(QStringLiteral("OnDownload Begin -> ") + m_window.browser()->LocationURL());
}

void NavigationFilter::wb1DownloadComplete()
{
    if (App::TerminateRequested())
        return;
    m_window.LogEvent(QStringLiteral("Download complete: ") + m_window.browser()->LocationURL());
}

void NavigationFilter::wb1Quit()
{
    m_window.LogEvent(QStringLiteral("wb1 quitting"));
    m_window.CloseWindow();
}

void NavigationFilter::wb1CloseQuery(bool &mayClose)
{
    m_window.LogEvent(QStringLiteral("WB1.CloseQuery"));
    m_window.browser()->Navigate2(kBlank);
    mayClose = true;
    m_window.CloseWindow();
}

void NavigationFilter::LoadSafeList()
{
    if (m_window.updateInProgress)
        return;
    QStringList lines;
    const SafeListFile::Result result = SafeListFile::read(SafeListFile::fileName(), lines);
    if (result == SafeListFile::Result::Loaded)
        m_window.FSafeSites.assign(lines);
    else
        ShowMessage(SafeListFile::message(result));
}

bool NavigationFilter::IsAllowedURL(const QString &address)
{
    if (SiteClassifier::isHomePage(address, m_window.FHomeURL))
        return true;
    if (InParentList(address))
        return true;
    if (InSafeList(address))
        return true;
    return AskParentApproval(address);
}

bool NavigationFilter::InParentList(const QString &address)
{
    if (!dmMain)
        return false;
    const SiteCoverage::Address a(address);
    const int n = dmMain->count();
    for (int row = 0; row < n; ++row) {
        if (SiteCoverage::covers(a, dmMain->url(row))) {
            dmMain->setCurrent(row);
            return true;
        }
    }
    dmMain->setCurrent(n);
    return false;
}

bool NavigationFilter::InSafeList(const QString &address)
{
    if (m_window.FSafeSites.isEmpty())
        LoadSafeList();
    return m_window.FSafeSites.covers(address);
}

bool NavigationFilter::AskParentApproval(const QString &address)
{
    // Throws for an address without protocol or host; the guard then refuses the navigation.
    const UrlParts parts = UrlParts::split(address);
    const QString shown = parts.rebuild();
    const QString site = parts.protocol + QStringLiteral("://") + parts.host;

    QPointer<UnknownPageDialog> ask = new UnknownPageDialog(m_window.mainWindowWidget());
    ask->lblURL->setText(shown);
    CenterOnScreen(ask);
    ++m_asking;
    const int result = ShowModal(ask);
    --m_asking;
    delete ask.data();

    switch (result) {
    case mrOk:
        // "The entire website temporarily": the site, in this window, for this run only.
        m_window.FSafeSites.append(site);
        return true;
    case mrIgnore:
        m_window.FSafeSites.append(address);
        return true;
    case mrYes: {
        m_window.FSafeSites.append(site);
        const QString title = AskSiteTitle();
        if (dmMain)
            dmMain->AddSite(site, title);
        return true;
    }
    default:
        return false;
    }
}

QString NavigationFilter::AskSiteTitle()
{
    if (!dlgGetTitle)
        return QString();
    dlgGetTitle->ClearTitle();
    CenterOnScreen(dlgGetTitle);
    if (ShowModal(dlgGetTitle) == mrOk)
        return dlgGetTitle->edTitle->text();
    return QString();
}
