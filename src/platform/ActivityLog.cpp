#include "platform/ActivityLog.h"

#include "platform/Authority.h"
#include "platform/AuthorityProtocol.h"
#include "platform/Clock.h"
#include "platform/Installation.h"
#include "platform/MachineSettings.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <dlfcn.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

ActivityLog *g_current = nullptr;
QAtomicInt g_connections;

// The room left to the account in a folder, asked of the file system alone: every row asks
// (several a navigation, on the window's thread), and QStorageInfo reads and parses the whole
// mount table for it each time. A folder that cannot be asked is taken to have room.
bool folderHasRoom(const QByteArray &folder)
{
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) != 0)
        return true;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize) >= ActivityLog::MinimumFreeBytes;
}

const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS pages (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "window TEXT NOT NULL, address TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', "
    "verdict TEXT NOT NULL DEFAULT 'shown', seconds INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS refusals (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "window TEXT NOT NULL, address TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', "
    "verdict TEXT NOT NULL, frame TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS approvals (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "window TEXT NOT NULL, address TEXT NOT NULL, verdict TEXT NOT NULL, entry TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS time_up (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "reason TEXT NOT NULL, verdict TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS extensions (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "minutes INTEGER NOT NULL, until TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS wrong_passwords (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "prompt TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS updates (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "verdict TEXT NOT NULL, message TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY, time TEXT NOT NULL, "
    "window TEXT NOT NULL, address TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', "
    "state TEXT NOT NULL DEFAULT 'open', decided TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS active_time (day TEXT PRIMARY KEY, seconds INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS pages_time ON pages (time)",
    "CREATE INDEX IF NOT EXISTS refusals_time ON refusals (time)",
};

const char *const prunedTables[] = {"pages",      "refusals",        "approvals", "time_up",
                                    "extensions", "wrong_passwords", "updates"};
// active_time is pruned by its day, below.

// SQLite removes the -wal and -shm files when the last writer closes, and the next writer makes
// them anew; in the protected installation they would then be the child's (the authority runs
// as the child's user), and a WAL file the child may write can change any row. Qt SQL has no
// option for SQLite's "persistent WAL", so it is set through SQLite's own call, found in the
// library the driver has loaded.
bool keepSideFiles(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    void *connection = *static_cast<void *const *>(handle.constData());
    void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!connection || !library)
        return false;
    using FileControl = int (*)(void *, const char *, int, void *);
    const auto control = reinterpret_cast<FileControl>(dlsym(library, "sqlite3_file_control"));
    constexpr int persistWal = 10; // SQLITE_FCNTL_PERSIST_WAL
    int on = 1;
    const bool kept = control && control(connection, "main", persistWal, &on) == 0;
    // The driver keeps the library loaded.
    dlclose(library);
    return kept;
}

QString cut(const QString &text, qsizetype size)
{
    return text.size() > size ? text.left(size) : text;
}

} // namespace

ActivityLog::ActivityLog()
    : m_connection(QStringLiteral("wisplet-activity-") +
                   QString::number(g_connections.fetchAndAddRelaxed(1)))
{}

ActivityLog::~ActivityLog()
{
    if (g_current == this)
        g_current = nullptr;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ActivityLog::open(const QString &path, Access access)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("the SQLite driver of Qt is not installed (libqt6sql6-sqlite)");
        return false;
    }
    {
        m_folder = QFile::encodeName(QFileInfo(path).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Another program (wisplet-admin, a second window's write) may hold the lock a moment.
        db.setConnectOptions(access == Access::ReadOnly
                                 ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            m_error = db.lastError().text();
            return false;
        }
        if (access == Access::ReadOnly)
            return true;
        if (Installation::isProtected() && !keepSideFiles(db)) {
            m_error = QStringLiteral("SQLite cannot be told to keep the -wal and -shm files");
            db.close();
            return false;
        }
        QSqlQuery q(db);
        // WAL: wisplet-admin reads while the browser writes, and a crash loses no written row.
        // A commit is then safe from the program's crash once written; waiting for the disk at
        // each of a navigation's rows (NORMAL syncs at checkpoints only) would only guard the
        // last rows against the machine's own power loss, on the window's thread.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        for (const char *statement : schema)
            if (!q.exec(QString::fromLatin1(statement))) {
                m_error = q.lastError().text();
                db.close();
                return false;
            }
    }
    return true;
}

bool ActivityLog::sideFilesInPlace(const QString &path, QString *error)
{
    for (const QString &name :
         QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != 0) {
            *error = name + QStringLiteral(" is missing or not root's");
            return false;
        }
    }
    return true;
}

bool ActivityLog::startFeed()
{
    m_feed = std::make_unique<QProcess>();
    // The program clears its environment itself; it is given none to begin with.
    m_feed->setProcessEnvironment(QProcessEnvironment());
    m_feed->setProcessChannelMode(QProcess::ForwardedChannels);
    m_feed->setProgram(Installation::authorityProgram());
    m_feed->setArguments({QStringLiteral("record")});
    m_feed->start(QIODevice::WriteOnly);
    if (!m_feed->waitForStarted(-1)) {
        m_error = m_feed->errorString();
        m_feed.reset();
        return false;
    }
    return true;
}

void ActivityLog::feed(const QStringList &fields)
{
    if (m_feed->state() == QProcess::Running)
        m_feed->write(AuthorityProtocol::encodeLine(fields));
}

bool ActivityLog::isOpen() const
{
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

// The record keeps the machine's local time, as the program's clock reads it: never TZ's, or a
// program started with TZ set would count its times on the pages hours away.
QString ActivityLog::timeText(const QDateTime &t)
{
    return t.toTimeZone(Clock::machineTimeZone()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime ActivityLog::timeOf(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (t.isValid())
        t.setTimeZone(Clock::machineTimeZone());
    return t;
}

int ActivityLog::prune(const QDateTime &now, int keepDays)
{
    if (!isOpen())
        return 0;
    const QString cutoff = timeText(now.addDays(-keepDays));
    QSqlQuery q(QSqlDatabase::database(m_connection));
    int dropped = 0;
    for (const char *table : prunedTables) {
        q.prepare(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                  QStringLiteral(" WHERE time < ?"));
        q.addBindValue(cutoff);
        if (q.exec())
            dropped += q.numRowsAffected();
    }
    q.prepare(QStringLiteral("DELETE FROM active_time WHERE day < ?"));
    q.addBindValue(cutoff.left(10));
    if (q.exec())
        dropped += q.numRowsAffected();
    // Open requests wait for the parent however old they are; decided ones go with the rest.
    q.prepare(QStringLiteral("DELETE FROM requests WHERE state <> 'open' AND time < ?"));
    q.addBindValue(cutoff);
    if (q.exec())
        dropped += q.numRowsAffected();
    return dropped;
}

bool ActivityLog::hasRoom() const
{
    // The record steps aside on a nearly full disk: the parent's own files need the room more.
    if (!isOpen())
        return false;
    return folderHasRoom(m_folder);
}

qint64 ActivityLog::insert(const QString &table, const QStringList &columns,
                           const QVariantList &values)
{
    if (!hasRoom())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    q.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
              columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
              marks.join(QLatin1Char(',')) + QStringLiteral(")"));
    for (const QVariant &v : values)
        // A null text would be bound as NULL, which the tables refuse.
        q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                           ? QVariant(QString(QLatin1String("")))
                           : v);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return 0;
    }
    return q.lastInsertId().toLongLong();
}

qint64 ActivityLog::pageShown(const QDateTime &when, const QString &window, const QString &address,
                              const QString &title)
{
    using namespace AuthorityProtocol;
    if (m_feed) {
        feed({QStringLiteral("page"), QString::number(++m_lastHandle), timeText(when), window,
              cut(address, MaxRecordAddress), cut(title, MaxRecordTitle)});
        return m_lastHandle;
    }
    const qint64 row = insert(QStringLiteral("pages"),
                              {QStringLiteral("time"), QStringLiteral("window"),
                               QStringLiteral("address"), QStringLiteral("title")},
                              {timeText(when), window, address, title});
    if (row > 0) {
        m_shownRow = row;
        m_shownAt = when.addMSecs(-when.time().msec());
    }
    return row;
}

qint64 ActivityLog::pageChanged(qint64 leftId, const QDateTime &when, const QString &window,
                                const QString &address)
{
    // Each statement alone is a commit of its own, the most of its cost.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool together = !m_feed && leftId > 0 && db.isOpen() && db.transaction();
    pageLeft(leftId, when);
    const qint64 row = pageShown(when, window, address, QString());
    if (together && !db.commit()) {
        db.rollback();
        return 0;
    }
    return row;
}

void ActivityLog::pageTitled(qint64 id, const QString &title)
{
    if (m_feed && id > 0)
        feed({QStringLiteral("title"), QString::number(id),
              cut(title, AuthorityProtocol::MaxRecordTitle)});
    if (!hasRoom() || id <= 0 || m_feed)
        return;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE pages SET title = ? WHERE id = ?"));
    q.addBindValue(title.isNull() ? QString(QLatin1String("")) : title);
    q.addBindValue(id);
    q.exec();
}

void ActivityLog::pageLeft(qint64 id, const QDateTime &when)
{
    if (m_feed && id > 0)
        feed({QStringLiteral("left"), QString::number(id), timeText(when)});
    if (!hasRoom() || id <= 0 || m_feed)
        return;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    QDateTime shown = id == m_shownRow ? m_shownAt : QDateTime();
    if (!shown.isValid()) {
        q.prepare(QStringLiteral("SELECT time FROM pages WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return;
        shown = timeOf(q.value(0).toString());
    }
    // A clock set back never gives a negative time.
    const qint64 seconds = qMax<qint64>(0, shown.secsTo(when));
    q.prepare(QStringLiteral("UPDATE pages SET seconds = ? WHERE id = ?"));
    q.addBindValue(seconds);
    q.addBindValue(id);
    q.exec();
}

qint64 ActivityLog::refusal(const QDateTime &when, const QString &window, const QString &address,
                            const QString &title, Frame frame)
{
    using namespace AuthorityProtocol;
    if (m_feed) {
        feed({QStringLiteral("refusal"), timeText(when), window, cut(address, MaxRecordAddress),
              cut(title, MaxRecordTitle),
              frame == Frame::Main ? QStringLiteral("main") : QStringLiteral("quiet")});
        return 1;
    }
    return insert(
        QStringLiteral("refusals"),
        {QStringLiteral("time"), QStringLiteral("window"), QStringLiteral("address"),
         QStringLiteral("title"), QStringLiteral("verdict"), QStringLiteral("frame")},
        {timeText(when), window, address, title,
         frame == Frame::Main ? QStringLiteral("refused") : QStringLiteral("refused quietly"),
         frame == Frame::Main ? QStringLiteral("main") : QStringLiteral("quiet")});
}

qint64 ActivityLog::approval(const QDateTime &when, const QString &window, const QString &address,
                             const QString &scope, const QString &entry)
{
    using namespace AuthorityProtocol;
    if (m_feed) {
        feed({QStringLiteral("approval"), timeText(when), window, cut(address, MaxRecordAddress),
              scope, cut(entry, MaxRecordAddress)});
        return 1;
    }
    return insert(QStringLiteral("approvals"),
                  {QStringLiteral("time"), QStringLiteral("window"), QStringLiteral("address"),
                   QStringLiteral("verdict"), QStringLiteral("entry")},
                  {timeText(when), window, address, scope, entry});
}

qint64 ActivityLog::timeUp(const QDateTime &when, const QString &reason, const QString &outcome)
{
    if (m_feed) {
        feed({QStringLiteral("time-up"), timeText(when), reason, outcome});
        return 1;
    }
    return insert(QStringLiteral("time_up"),
                  {QStringLiteral("time"), QStringLiteral("reason"), QStringLiteral("verdict")},
                  {timeText(when), reason, outcome});
}

qint64 ActivityLog::extension(const QDateTime &when, int minutes, const QDateTime &until)
{
    if (m_feed) {
        feed({QStringLiteral("extension"), timeText(when), QString::number(minutes),
              timeText(until)});
        return 1;
    }
    return insert(QStringLiteral("extensions"),
                  {QStringLiteral("time"), QStringLiteral("minutes"), QStringLiteral("until")},
                  {timeText(when), minutes, timeText(until)});
}

qint64 ActivityLog::wrongPassword(const QDateTime &when, const QString &prompt)
{
    if (m_feed) {
        feed({QStringLiteral("wrong-password"), timeText(when),
              cut(prompt, AuthorityProtocol::MaxRecordWord)});
        return 1;
    }
    return insert(QStringLiteral("wrong_passwords"),
                  {QStringLiteral("time"), QStringLiteral("prompt")}, {timeText(when), prompt});
}

qint64 ActivityLog::updateResult(const QDateTime &when, bool ok, const QString &message)
{
    return insert(
        QStringLiteral("updates"),
        {QStringLiteral("time"), QStringLiteral("verdict"), QStringLiteral("message")},
        {timeText(when), ok ? QStringLiteral("updated") : QStringLiteral("failed"), message});
}

qint64 ActivityLog::addRequest(const QDateTime &when, const QString &window, const QString &address,
                               const QString &title)
{
    using namespace AuthorityProtocol;
    if (m_feed) {
        feed({QStringLiteral("ask"), timeText(when), window, cut(address, MaxRecordAddress),
              cut(title, MaxRecordTitle)});
        return 1;
    }
    return insert(QStringLiteral("requests"),
                  {QStringLiteral("time"), QStringLiteral("window"), QStringLiteral("address"),
                   QStringLiteral("title")},
                  {timeText(when), window, address, title});
}

bool ActivityLog::decideRequest(qint64 id, const QString &state, const QDateTime &when,
                                const QString &password)
{
    if (m_feed) {
        const Authority::Reply reply = Authority::call(QStringLiteral("decide-request"),
                                                       {password, QString::number(id), state});
        m_error = reply.error;
        return reply.ok();
    }
    if (!isOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral(
        "UPDATE requests SET state = ?, decided = ? WHERE id = ? AND state = 'open'"));
    q.addBindValue(state);
    q.addBindValue(timeText(when));
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

void ActivityLog::raiseActiveSeconds(const QDate &day, qint64 seconds)
{
    if (m_feed) {
        feed({QStringLiteral("active"), day.toString(Qt::ISODate), QString::number(seconds)});
        return;
    }
    if (!hasRoom())
        return;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("INSERT INTO active_time (day, seconds) VALUES (?, ?) ON CONFLICT "
                             "(day) DO UPDATE SET seconds = MAX(seconds, excluded.seconds)"));
    q.addBindValue(day.toString(Qt::ISODate));
    q.addBindValue(seconds);
    q.exec();
}

qint64 ActivityLog::activeSeconds(const QDate &day) const
{
    if (!isOpen())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT seconds FROM active_time WHERE day = ?"));
    q.addBindValue(day.toString(Qt::ISODate));
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

namespace {
// Binds the day's bounds to each of the query's tables, which all take "time >= ? AND time < ?".
void bindDay(QSqlQuery &q, const QDate &date, int tables)
{
    const QString from = date.toString(Qt::ISODate);
    const QString to = date.addDays(1).toString(Qt::ISODate);
    for (int i = 0; i < tables; ++i) {
        q.addBindValue(from);
        q.addBindValue(to);
    }
}
} // namespace

QList<ActivityLog::Entry> ActivityLog::day(const QDate &date) const
{
    QList<Entry> rows;
    if (!isOpen())
        return rows;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral(
        "SELECT 'page', time, window, address, title, verdict, seconds, id FROM pages "
        "WHERE time >= ? AND time < ? UNION ALL "
        "SELECT 'refusal', time, window, address, title, verdict, 0, id FROM refusals "
        "WHERE time >= ? AND time < ? ORDER BY 2, 8"));
    bindDay(q, date, 2);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.append({q.value(0).toString(), timeOf(q.value(1).toString()), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                     q.value(6).toInt(), q.value(7).toLongLong()});
    return rows;
}

QList<ActivityLog::Event> ActivityLog::events(const QDate &date) const
{
    QList<Event> rows;
    if (!isOpen())
        return rows;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral(
        "SELECT 'approval', time, window, address, verdict, entry FROM approvals "
        "WHERE time >= ? AND time < ? UNION ALL "
        "SELECT 'time_up', time, '', '', verdict, reason FROM time_up "
        "WHERE time >= ? AND time < ? UNION ALL "
        "SELECT 'extension', time, '', '', 'granted', minutes || ' minutes, until ' || until "
        "FROM extensions WHERE time >= ? AND time < ? UNION ALL "
        "SELECT 'wrong_password', time, '', '', 'refused', prompt FROM wrong_passwords "
        "WHERE time >= ? AND time < ? UNION ALL "
        "SELECT 'update', time, '', '', verdict, message FROM updates "
        "WHERE time >= ? AND time < ? ORDER BY 2"));
    bindDay(q, date, 5);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.append({q.value(0).toString(), timeOf(q.value(1).toString()), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return rows;
}

QList<ActivityLog::Request> ActivityLog::requests(bool openOnly) const
{
    QList<Request> rows;
    if (!isOpen())
        return rows;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!q.exec(QStringLiteral("SELECT id, time, window, address, title, state, decided FROM "
                               "requests ") +
                (openOnly ? QStringLiteral("WHERE state = 'open' ") : QString()) +
                QStringLiteral("ORDER BY id")))
        return rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), timeOf(q.value(1).toString()), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                     timeOf(q.value(6).toString())});
    return rows;
}

std::optional<ActivityLog::Request> ActivityLog::request(qint64 id) const
{
    for (const Request &r : requests(false))
        if (r.id == id)
            return r;
    return std::nullopt;
}

QList<int> ActivityLog::minutesPerDay(const QDate &last, int days) const
{
    QList<int> minutes(qMax(0, days), 0);
    if (!isOpen() || days <= 0)
        return minutes;
    const QDate first = last.addDays(-(days - 1));
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT substr(time, 1, 10), SUM(seconds) FROM pages "
                             "WHERE time >= ? AND time < ? GROUP BY 1"));
    q.addBindValue(first.toString(Qt::ISODate));
    q.addBindValue(last.addDays(1).toString(Qt::ISODate));
    if (!q.exec())
        return minutes;
    while (q.next()) {
        const qint64 index = first.daysTo(QDate::fromString(q.value(0).toString(), Qt::ISODate));
        if (index >= 0 && index < days)
            minutes[index] = int((q.value(1).toLongLong() + 30) / 60);
    }
    return minutes;
}

ActivityLog *ActivityLog::current()
{
    return g_current;
}

void ActivityLog::setCurrent(ActivityLog *log)
{
    g_current = log;
}

int ActivityLog::keepDays()
{
    const auto store = MachineSettings::openForReading();
    if (!store)
        return DefaultKeepDays;
    bool ok = false;
    const int days = store->value(QStringLiteral("activityKeepDays")).toInt(&ok);
    return ok && days >= 1 && days <= 3650 ? days : DefaultKeepDays;
}

namespace {
ActivityLog *g_program = nullptr;
}

void ActivityLog::openForProgram()
{
    closeForProgram();
    if (Installation::isProtected() && Authority::isNeeded()) {
        // The authority prunes the record when the session starts.
        auto *log = new ActivityLog;
        if (!log->open(fileName(), Access::ReadOnly) || !log->startFeed()) {
            delete log;
            return;
        }
        g_program = log;
        setCurrent(log);
        return;
    }
    // Not even made on a nearly full disk (its tables and log take room at once).
    if (!folderHasRoom(QFile::encodeName(QDir::currentPath())))
        return;
    auto *log = new ActivityLog;
    if (!log->open(fileName())) {
        // The browser works on without a record; the parent sees no activity for the run.
        delete log;
        return;
    }
    log->prune(Clock::instance().now(), keepDays());
    g_program = log;
    setCurrent(log);
}

void ActivityLog::closeForProgram()
{
    if (g_program && g_program->m_feed) {
        // The rows still in the pipe are written before the run ends.
        g_program->m_feed->closeWriteChannel();
        if (!g_program->m_feed->waitForFinished(10000))
            g_program->m_feed->kill();
        g_program->m_feed->waitForFinished(1000);
    }
    delete g_program;
    g_program = nullptr;
}
