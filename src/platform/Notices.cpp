#include "platform/Notices.h"

#include <QDebug>

namespace {
class SilentNotices final : public Notices {
public:
    void info(const QString &text) override { qWarning().noquote() << "notice:" << text; }
    Answer ask(const QString &text, const QString &, Buttons buttons) override
    {
        qWarning().noquote() << "question:" << text;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    void error(const QString &text) override { qWarning().noquote() << "error:" << text; }
    void beep() override {}
};

SilentNotices silent;
Notices *current = &silent;
} // namespace

Notices &Notices::instance()
{
    return *current;
}

void Notices::install(Notices *notices)
{
    current = notices ? notices : &silent;
}

void ShowMessage(const QString &text)
{
    Notices::instance().info(text);
}
