#include "filter/ui/RequestGate.h"

#include "filter/ui/SafeSearchInterceptor.h"

#include <QUrl>

namespace {
RequestGate::Judge &judge()
{
    static RequestGate::Judge j;
    return j;
}
RequestGate::Trace &trace()
{
    static RequestGate::Trace t;
    return t;
}
} // namespace

void RequestGate::setJudge(Judge j, Trace t)
{
    judge() = std::move(j);
    trace() = std::move(t);
}

void RequestGate::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    SafeSearchInterceptor::addSafeSearchHeaders(info);
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame:
        break;
    default:
        return;
    }
    // What the engine makes from the page's own bytes reaches no host; the navigation filter
    // judges such documents before they load.
    const QString scheme = info.requestUrl().scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("about") ||
        scheme == QLatin1String("blob"))
        return;
    const QString address = info.requestUrl().toString(QUrl::FullyEncoded);
    if (judge() && judge()(address))
        return;
    info.block(true);
    if (trace())
        trace()(QStringLiteral("Request blocked : URL = ") + address);
}
