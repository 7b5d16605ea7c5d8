#include "NoticeRecorder.h"

NoticeRecorder::NoticeRecorder()
{
    Notices::install(this);
}

NoticeRecorder::~NoticeRecorder()
{
    Notices::install(nullptr);
}

void NoticeRecorder::record(const Shown &s)
{
    m_shown.append(s);
    if (onShown)
        onShown(s);
}

void NoticeRecorder::info(const QString &text)
{
    record({Shown::Info, text, {}});
}

Notices::Answer NoticeRecorder::ask(const QString &text, const QString &caption, Buttons buttons)
{
    record({Shown::Question, text, caption});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

void NoticeRecorder::error(const QString &text)
{
    record({Shown::Error, text, {}});
}

void NoticeRecorder::beep()
{
    record({Shown::Beep, {}, {}});
}

QStringList NoticeRecorder::texts() const
{
    QStringList r;
    for (const Shown &s : m_shown)
        if (s.kind != Shown::Beep)
            r.append(s.text);
    return r;
}

QStringList NoticeRecorder::errors() const
{
    QStringList r;
    for (const Shown &s : m_shown)
        if (s.kind == Shown::Error)
            r.append(s.text);
    return r;
}

int NoticeRecorder::count(const QString &text) const
{
    return int(texts().count(text));
}
