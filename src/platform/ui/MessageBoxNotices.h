#pragma once

#include "platform/Notices.h"

// The real message boxes of the program.
class MessageBoxNotices final : public Notices {
public:
    void info(const QString &text) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons) override;
    void error(const QString &text) override;
    void beep() override;
};
