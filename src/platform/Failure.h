#pragma once

#include <QString>
#include <stdexcept>

// A failure with a user-facing message; the handler guard shows the message in the error box.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
