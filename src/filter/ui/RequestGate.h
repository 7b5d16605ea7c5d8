#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <functional>

// The engine-level guard behind the navigation filter, installed on the shared profile: every
// request for a page or a frame (and so every one that would become a download) whose address
// the program has not allowed is blocked before it is sent, whichever way the engine came to
// make it. It asks the running program's classification (home page, parent's list, safe list,
// the run's approvals) and never shows a window: asking the parent is the filter's, which runs
// before the request. What an allowed page embeds (images, scripts, styles, fetches) passes.
// Every request also gets the safe-search headers (SafeSearchInterceptor).
class RequestGate : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using Judge = std::function<bool(const QString &address)>;
    using Trace = std::function<void(const QString &text)>;

    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The running program's classification; without one every page and frame is blocked.
    static void setJudge(Judge judge, Trace trace = {});

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
