#include "TraceRecorder.h"

#include "platform/Trace.h"

namespace {
TraceRecorder *current = nullptr;
}

TraceRecorder::TraceRecorder()
{
    current = this;
    Trace::setSink(&TraceRecorder::record);
}

TraceRecorder::~TraceRecorder()
{
    Trace::setSink(nullptr);
    current = nullptr;
}

void TraceRecorder::record(const QString &line)
{
    if (current)
        current->m_lines.append(line);
}
