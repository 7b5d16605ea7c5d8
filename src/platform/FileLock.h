#pragma once

#include <QString>

// An exclusive lock for changing one data file: flock on "<file>.lock" beside it, held while the
// object lives. Every writer of that file (the browser, wisplet-admin, wisplet-authority) takes
// it, re-reads the file and applies only its own changes, so no writer loses another's.
class FileLock {
public:
    enum class Kind {
        // The lock file is made when needed and removed when the lock is let go, so a folder
        // holds only the data files between writes.
        Transient,
        // The lock file belongs to the installation and stays; it is never created by the lock
        // (in a protected folder, a file made here would belong to the child).
        Persistent,
    };

    explicit FileLock(const QString &fileName, Kind kind = defaultKind());
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    // Why the lock could not be taken.
    QString error() const { return m_error; }

    static QString lockFileName(const QString &fileName);
    // Persistent in the protected installation, else transient.
    static Kind defaultKind();

private:
    int m_fd = -1;
    QString m_lockName;
    Kind m_kind;
    QString m_error;
};
