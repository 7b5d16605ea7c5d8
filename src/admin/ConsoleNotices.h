#pragma once

#include "platform/Notices.h"

#include <QTextStream>

// The stores' messages, for a program without windows: written to standard error. Questions
// are answered No or Cancel, so nothing is done that the parent did not ask for.
class ConsoleNotices final : public Notices {
public:
    explicit ConsoleNotices(QTextStream &err)
        : m_err(err)
    {}

    void info(const QString &text) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons) override;
    void error(const QString &text) override;
    void beep() override {}

private:
    void write(const QString &text);

    QTextStream &m_err;
};
