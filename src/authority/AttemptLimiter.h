#pragma once

#include <QString>
#include <functional>

// Slows down guessing of the parent password and the security answer, across runs of the
// program: the count of wrong tries in a row and the time of the last one are kept in a state
// file that only root and the authority's group may write. The first FreeTries wrong tries cost
// nothing; after them each try waits 1 s, 2 s, 4 s … at most MaxWait seconds after the last
// wrong one. A try is counted before it is checked, so ending the program during the check
// saves no one the wait.
class AttemptLimiter {
public:
    static constexpr int FreeTries = 5;
    static constexpr int MaxWait = 60;

    struct Seams {
        std::function<qint64()> now;       // milliseconds since the epoch
        std::function<void(qint64)> sleep; // milliseconds
    };

    AttemptLimiter(const QString &stateFile, Seams seams);

    enum class Result { Right, Wrong, CannotRecord };
    // Waits as the record says, counts the try, runs check and clears the count when it says
    // yes. CannotRecord (check not run) when the state file cannot be locked, read or written.
    Result attempt(const std::function<bool()> &check, QString *error);

    // The wait in seconds before the next try after `failures` wrong ones in a row.
    static qint64 waitAfter(int failures);

private:
    struct State {
        int failures = 0;
        qint64 last = 0;
    };
    bool read(State *state, QString *error) const;
    bool write(const State &state, QString *error) const;

    QString m_file;
    Seams m_seams;
};
