#include "platform/Trace.h"

Q_LOGGING_CATEGORY(lcTrace, "wisplet.trace", QtWarningMsg)

namespace {
Trace::Sink sink = nullptr;
}

void logEvent(const QString &text)
{
    qCDebug(lcTrace).noquote() << text;
    if (sink)
        sink(text);
}

void Trace::setSink(Sink s)
{
    sink = s;
}
