#pragma once

#include "parent/SiteChanges.h"
#include "schedule/ScheduleFile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One request to wisplet-authority: the operation named on its command line and the fields it
// read on standard input (AuthorityProtocol), checked for form before anything is looked at.
class AuthorityRequest {
public:
    enum class Operation {
        Check,
        Question,
        Reveal,
        AddSite,
        SaveSites,
        SaveSchedule,
        SetPassword,
        DecideRequest,
        SaveAllowance
    };

    // A record's time may be this far from the authority's own clock, either way.
    static constexpr qint64 MaxClockDifference = 24 * 3600;

    // One line of the record operation: only additions to the known tables, and, for a page
    // recorded by the same session (its handle), its title and the time spent on it.
    struct RecordEntry {
        enum class Kind {
            Page,
            Title,
            Left,
            Refusal,
            Approval,
            TimeUp,
            Extension,
            WrongPassword,
            Ask,
            Active
        };
        Kind kind = Kind::Page;
        qint64 handle = 0; // page, title, left: the session's own number of the page
        QDateTime time;    // active: the day at midnight
        QStringList texts; // the kind's texts, in the order of the line
        qint64 number = 0; // extension: minutes; active: seconds
        QDateTime until;   // extension
    };
    // A record line without its LF, checked against now (the authority's local clock): nullopt
    // with *error when the kind is unknown, a field is missing, too long or not one of the
    // words its column takes, or a time is malformed or too far from now.
    static std::optional<RecordEntry> parseRecord(QByteArrayView line, const QDateTime &now,
                                                  QString *error);

    // nullopt with *error (a sentence for the caller) when the operation is unknown or the
    // input is not what it takes.
    static std::optional<AuthorityRequest> parse(QStringView operation, QByteArrayView input,
                                                 QString *error);

    Operation operation() const { return m_operation; }
    // The password to check first (for reveal: the security answer; for set-password: the
    // current password).
    const QString &secret() const { return m_secret; }
    const SiteChanges &sites() const { return m_sites; }
    const QList<ScheduleFile::Change> &cells() const { return m_cells; }
    // set-password only, trimmed as every stored text is.
    const QString &newPassword() const { return m_newPassword; }
    const QString &question() const { return m_question; }
    const QString &answer() const { return m_answer; }
    // decide-request: the request and its new state ("allowed site", "allowed page", "refused").
    qint64 requestId() const { return m_requestId; }
    const QString &state() const { return m_state; }
    // save-allowance: the weekdays (1 = Monday) to change and their minutes (0 = no limit).
    const QList<std::pair<int, int>> &allowance() const { return m_allowance; }

    static QString operationName(Operation operation);

private:
    Operation m_operation = Operation::Check;
    QString m_secret;
    SiteChanges m_sites;
    QList<ScheduleFile::Change> m_cells;
    QString m_newPassword;
    QString m_question;
    QString m_answer;
    qint64 m_requestId = 0;
    QString m_state;
    QList<std::pair<int, int>> m_allowance;
};
