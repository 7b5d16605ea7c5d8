#pragma once

#include "platform/Notices.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every notice instead of showing it, and answers questions from a script; installed
// while it lives.
class NoticeRecorder : public Notices {
public:
    struct Shown {
        enum Kind { Info, Question, Error, Beep } kind;
        QString text;
        QString caption;
    };

    NoticeRecorder();
    ~NoticeRecorder() override;

    void info(const QString &text) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons) override;
    void error(const QString &text) override;
    void beep() override;

    // Answers for the next questions, in order; when none is left, questions get No or Cancel.
    void answerNext(Answer a) { m_answers.append(a); }
    // Called for every notice as it is shown (for example to act while a box would be open).
    std::function<void(const Shown &)> onShown;

    const QList<Shown> &shown() const { return m_shown; }
    // Texts of every notice, question and error, in order.
    QStringList texts() const;
    QStringList errors() const;
    int count(const QString &text) const;
    void clear() { m_shown.clear(); }

private:
    void record(const Shown &s);
    QList<Shown> m_shown;
    QList<Answer> m_answers;
};
