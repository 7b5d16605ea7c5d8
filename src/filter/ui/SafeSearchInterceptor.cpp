#include "filter/ui/SafeSearchInterceptor.h"

#include "filter/SafeSearchLock.h"

#include <QUrl>

void SafeSearchInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    addSafeSearchHeaders(info);
}

void SafeSearchInterceptor::addSafeSearchHeaders(QWebEngineUrlRequestInfo &info)
{
    if (SafeSearchLock::isYouTubeHost(info.requestUrl().host()))
        info.setHttpHeader(SafeSearchLock::youTubeRestrictHeader(),
                           SafeSearchLock::youTubeRestrictValue());
}
