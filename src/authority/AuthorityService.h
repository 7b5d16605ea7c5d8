#pragma once

#include "authority/AttemptLimiter.h"
#include "authority/AuthorityRequest.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ActivityLog;

// What wisplet-authority does for one request of a child's account: every operation but
// question checks the password (or the security answer) first, through the attempt limiter;
// the writes go to that account's data folder and the store, under their locks, applying only
// the request's own changes.
class AuthorityService {
public:
    struct Context {
        QString login;
        // The account's data folder, where Sites.cds, schedule.dat and the attempt record are.
        QString dataFolder;
        AttemptLimiter::Seams seams;
        // Told of every refusal, with the account and the reason (the system log).
        std::function<void(const QString &)> logRefusal;
    };

    struct Outcome {
        int exit = 0; // AuthorityProtocol::Exit
        QStringList fields;
        // For the caller's error output.
        QString message;
    };

    explicit AuthorityService(Context context);
    ~AuthorityService();

    Outcome run(const AuthorityRequest &request);

    // The record operation, one session for a browser's run: start opens the account's
    // activity.db and prunes it; then each line adds its entry. A line that is refused ends the
    // session (its Outcome is not Ok); nothing else of the record can be changed through it.
    Outcome startRecording();
    Outcome recordLine(QByteArrayView line);
    // The refusal of a request that could not be parsed (logged as well).
    Outcome refuseUnreadable(const QString &operation, const QString &why);

    static QString attemptsFile(const QString &dataFolder);

private:
    Outcome refuse(const AuthorityRequest &request, int exit, const QString &why);
    Outcome write(const AuthorityRequest &request);
    Outcome decideRequest(const AuthorityRequest &request);
    Outcome saveAllowance(const AuthorityRequest &request);
    // The account's record, opened for writing; nullptr with *why.
    std::unique_ptr<ActivityLog> openRecord(QString *why) const;
    QDateTime now() const;

    Context m_context;
    std::unique_ptr<ActivityLog> m_record;
    // The session's page handles and the rows they name.
    QHash<qint64, qint64> m_pages;
    qsizetype m_entries = 0;
};
