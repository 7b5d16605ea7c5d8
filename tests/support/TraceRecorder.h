#pragma once

#include <QStringList>

// Records every trace line while it lives, in place of the debug window.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder &) = delete;
    TraceRecorder &operator=(const TraceRecorder &) = delete;

    const QStringList &lines() const { return m_lines; }
    bool contains(const QString &line) const { return m_lines.contains(line); }

private:
    static void record(const QString &line);
    QStringList m_lines;
};
