#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class QProcess;

// The record of what happened, for the parent: activity.db (SQLite, WAL) in the data folder,
// one table for each kind of event. Times are the program's local clock (Clock), written as
// "yyyy-MM-ddTHH:mm:ss" so that text order is time order. Failures never reach the child:
// a log that cannot be written records nothing and says why once (lastError).
//
// In the protected installation the child's account may not write the data folder: its
// browser reads the file read-only (SQLite reads a WAL database through the -wal and -shm files
// root made, without writing them) and hands every row to one wisplet-authority process for the
// run ("record", fed over a pipe), which only adds rows. Deciding a request goes to the
// authority with the parent's password.
class ActivityLog {
public:
    static QString fileName() { return QStringLiteral("activity.db"); }
    // Rows older than this many days are dropped at start-up.
    static constexpr int DefaultKeepDays = 90;
    // Below this much free space the browser records nothing more (4 MiB).
    static constexpr qint64 MinimumFreeBytes = 4 * 1024 * 1024;

    // The days kept: the per-machine store's "activityKeepDays" (1 to 3650), else the default.
    static int keepDays();
    // The running program's log in the working folder, opened and pruned at start-up; none in
    // the protected installation's data folder, which the child's account may not write.
    static void openForProgram();
    static void closeForProgram();

    enum class Frame { Main, Quiet };

    struct Entry {
        QString kind; // "page" or "refusal"
        QDateTime time;
        QString window;
        QString address;
        QString title;
        QString verdict; // pages: "shown"; refusals: "refused" or "refused quietly"
        int seconds = 0; // time on the page
        qint64 id = 0;
    };
    struct Request {
        qint64 id = 0;
        QDateTime time;
        QString window;
        QString address;
        QString title;
        QString state; // "open", "allowed site", "allowed page", "refused"
        QDateTime decided;
    };
    struct Event {
        QString kind; // the table: approval, time_up, extension, wrong_password, update
        QDateTime time;
        QString window;
        QString address;
        QString verdict;
        QString detail;
    };

    ActivityLog();
    ~ActivityLog();
    ActivityLog(const ActivityLog &) = delete;
    ActivityLog &operator=(const ActivityLog &) = delete;

    enum class Access { ReadWrite, ReadOnly };
    // Opens the database at path (read-write: creating the file and the tables); false with
    // lastError(). In the protected installation a writer keeps the -wal and -shm files when it
    // closes: made again, they would belong to whoever made them.
    bool open(const QString &path, Access access = Access::ReadWrite);
    // Whether the database at path and its -wal and -shm files are root's regular files, as the
    // protected installation's setup makes them (a writer there must not make them itself).
    static bool sideFilesInPlace(const QString &path, QString *error);
    bool isOpen() const;
    QString lastError() const { return m_error; }
    // Drops rows older than keepDays days before now; the number of rows dropped.
    int prune(const QDateTime &now, int keepDays = DefaultKeepDays);

    // Each returns the new row's id, 0 when nothing could be written.
    qint64 pageShown(const QDateTime &when, const QString &window, const QString &address,
                     const QString &title);
    void pageTitled(qint64 id, const QString &title);
    void pageLeft(qint64 id, const QDateTime &when);
    // The page left and the next one shown, in one commit (a navigation does both).
    qint64 pageChanged(qint64 leftId, const QDateTime &when, const QString &window,
                       const QString &address);
    qint64 refusal(const QDateTime &when, const QString &window, const QString &address,
                   const QString &title, Frame frame);
    qint64 approval(const QDateTime &when, const QString &window, const QString &address,
                    const QString &scope, const QString &entry);
    qint64 timeUp(const QDateTime &when, const QString &reason, const QString &outcome);
    qint64 extension(const QDateTime &when, int minutes, const QDateTime &until);
    qint64 wrongPassword(const QDateTime &when, const QString &prompt);
    qint64 updateResult(const QDateTime &when, bool ok, const QString &message);
    qint64 addRequest(const QDateTime &when, const QString &window, const QString &address,
                      const QString &title);
    // Marks an open request decided; false when there is no open request of that id (or, in
    // the protected installation, when password is not the parent's: the authority decides).
    bool decideRequest(qint64 id, const QString &state, const QDateTime &when,
                       const QString &password = QString());

    // The seconds of a day that count against the daily allowance; a lower count than the one
    // kept changes nothing.
    void raiseActiveSeconds(const QDate &day, qint64 seconds);
    qint64 activeSeconds(const QDate &day) const;

    // The pages and refusals of a day, in time order.
    QList<Entry> day(const QDate &date) const;
    // The other events of a day (approvals, time-is-up, extensions, wrong passwords, updates).
    QList<Event> events(const QDate &date) const;
    QList<Request> requests(bool openOnly) const;
    std::optional<Request> request(qint64 id) const;
    // Minutes on pages for each of the days days ending with last (the oldest first).
    QList<int> minutesPerDay(const QDate &last, int days) const;

    // The log the running program writes to; nullptr when none is open.
    static ActivityLog *current();
    static void setCurrent(ActivityLog *log);

    static QString timeText(const QDateTime &t);
    static QDateTime timeOf(const QString &text);

private:
    bool startFeed();
    void feed(const QStringList &fields);
    bool hasRoom() const;
    qint64 insert(const QString &table, const QStringList &columns, const QVariantList &values);

    QString m_connection;
    QByteArray m_folder;
    QString m_error;
    // The authority's record session, when this log's rows go through it.
    std::unique_ptr<QProcess> m_feed;
    qint64 m_lastHandle = 0;
    // The page row last added and when, to the second as its row keeps it: its leaving needs
    // no reading back.
    qint64 m_shownRow = 0;
    QDateTime m_shownAt;
};
