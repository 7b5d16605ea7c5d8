#pragma once

#include <QLoggingCategory>
#include <QString>

// The program's one trace routine. Lines go to the logging category "wisplet.trace", which is
// off unless QT_LOGGING_RULES turns it on, and to the debug window while it is open.
Q_DECLARE_LOGGING_CATEGORY(lcTrace)

void logEvent(const QString &text);

namespace Trace {
using Sink = void (*)(const QString &line);
// The debug window registers itself here while it is open; nullptr removes it.
void setSink(Sink sink);
} // namespace Trace
