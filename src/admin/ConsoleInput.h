#pragma once

#include <QString>
#include <cstdio>
#include <optional>

// Lines typed by the parent, or piped in by a provisioning script. On a terminal each line is
// asked for with a prompt, and a secret is read with echo off.
class ConsoleInput {
public:
    explicit ConsoleInput(std::FILE *in = stdin, std::FILE *prompts = stderr);

    bool isTerminal() const;
    // One line without its line end (UTF-8); nullopt at the end of the input.
    std::optional<QString> readLine(const QString &prompt, bool secret);

private:
    std::optional<QString> readRaw();

    std::FILE *m_in;
    std::FILE *m_prompts;
};
