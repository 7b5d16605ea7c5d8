#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Gives every request the engine makes (pages, frames, scripts, images, media) the headers
// that keep safe search on: YouTube's "YouTube-Restrict: Strict". Installed on the profile at
// start-up; an interceptor that also judges requests calls addSafeSearchHeaders() from its own
// interceptRequest() and takes this one's place.
class SafeSearchInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    static void addSafeSearchHeaders(QWebEngineUrlRequestInfo &info);
};
