#pragma once

#include "authority/AttemptLimiter.h"
#include "authority/AuthorityRequest.h"

#include <QString>
#include <QStringList>
#include <functional>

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

    Outcome run(const AuthorityRequest &request);
    // The refusal of a request that could not be parsed (logged as well).
    Outcome refuseUnreadable(const QString &operation, const QString &why);

    static QString attemptsFile(const QString &dataFolder);

private:
    Outcome refuse(const AuthorityRequest &request, int exit, const QString &why);
    Outcome write(const AuthorityRequest &request);

    Context m_context;
};
