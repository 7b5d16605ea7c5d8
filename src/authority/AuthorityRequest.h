#pragma once

#include "parent/SiteChanges.h"
#include "schedule/ScheduleFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// One request to wisplet-authority: the operation named on its command line and the fields it
// read on standard input (AuthorityProtocol), checked for form before anything is looked at.
class AuthorityRequest {
public:
    enum class Operation { Check, Question, Reveal, AddSite, SaveSites, SaveSchedule, SetPassword };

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

    static QString operationName(Operation operation);

private:
    Operation m_operation = Operation::Check;
    QString m_secret;
    SiteChanges m_sites;
    QList<ScheduleFile::Change> m_cells;
    QString m_newPassword;
    QString m_question;
    QString m_answer;
};
