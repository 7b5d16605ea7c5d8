#include "platform/Notices.h"

namespace {
// Before the message boxes are installed nothing is shown, and nothing is written anywhere
// either: a notice may carry a secret (the forgotten-password flow shows the password).
class SilentNotices final : public Notices {
public:
    void info(const QString &) override {}
    Answer ask(const QString &, const QString &, Buttons buttons) override
    {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    void error(const QString &) override {}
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

void showMessage(const QString &text)
{
    Notices::instance().info(text);
}
