#pragma once

#include <QString>

// The program's message boxes, all with the application's title as caption unless a caption is
// given. The real boxes live in platform/ui; tests install a recorder that answers from a script.
class Notices {
public:
    enum class Buttons { YesNo, RetryCancel, OkCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~Notices() = default;

    // A plain message with one OK button.
    virtual void info(const QString &text) = 0;
    // A question; caption empty means the application's title.
    virtual Answer ask(const QString &text, const QString &caption, Buttons buttons) = 0;
    // The standard error box for a failure that escaped a handler, and for error messages.
    virtual void error(const QString &text) = 0;
    // The system's error beep.
    virtual void beep() = 0;

    static Notices &instance();
    // Installs the notices in use; not owned. nullptr restores a silent default that answers
    // every question with Cancel or No.
    static void install(Notices *notices);
};

// Shorthand for Notices::instance().info(text), the plain message box of the program.
void showMessage(const QString &text);
