#include "admin/ProtectedSetup.h"

#include "authority/AuthorityService.h"
#include "parent/SitesFile.h"
#include "platform/ActivityLog.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Installation.h"
#include "schedule/DailyAllowance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProtectedSetup {

namespace {

QString systemError(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A folder of ours: made when missing, never a link, then given its owner and mode.
bool folder(const QString &path, gid_t group, mode_t mode, QString *error)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
        *error = systemError(path);
        return false;
    }
    struct stat st = {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = path + QStringLiteral(" is not a folder");
        return false;
    }
    if (::chown(p.constData(), 0, group) != 0 || ::chmod(p.constData(), mode) != 0) {
        *error = systemError(path);
        return false;
    }
    return true;
}

// A file of ours: made with the given bytes when missing (an existing one keeps its bytes),
// never a link, then given its owner and mode.
bool file(const QString &path, const QByteArray &initial, gid_t group, mode_t mode, QString *error)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd =
        ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const bool written =
            ::write(fd, initial.constData(), size_t(initial.size())) == initial.size();
        ::close(fd);
        if (!written) {
            *error = systemError(path);
            return false;
        }
    } else if (errno != EEXIST) {
        *error = systemError(path);
        return false;
    }
    struct stat st = {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = path + QStringLiteral(" is not a regular file");
        return false;
    }
    if (::chown(p.constData(), 0, group) != 0 || ::chmod(p.constData(), mode) != 0) {
        *error = systemError(path);
        return false;
    }
    return true;
}

bool groupKnown(gid_t *group, QString *error)
{
    *group = Installation::groupId();
    if (*group != gid_t(-1))
        return true;
    *error = QStringLiteral("the group ") + Installation::groupName() +
             QStringLiteral(" does not exist (the package makes it: addgroup --system ") +
             Installation::groupName() + QStringLiteral(")");
    return false;
}

} // namespace

bool prepareStore(QString *error)
{
    gid_t group;
    if (!groupKnown(&group, error))
        return false;
    const QString store = Installation::storePath();
    const QString dir = QFileInfo(store).absolutePath();
    if (!QDir().mkpath(QFileInfo(dir).absolutePath())) {
        *error = QStringLiteral("cannot make ") + QFileInfo(dir).absolutePath();
        return false;
    }
    return folder(dir, group, 02770, error) && file(store, {}, group, 0660, error) &&
           file(AtomicFile::swapFileName(store), {}, group, 0660, error) &&
           file(FileLock::lockFileName(store), {}, group, 0660, error);
}

bool prepareFolder(const QString &login, QString *error)
{
    gid_t group;
    if (!groupKnown(&group, error))
        return false;
    const QString root = Installation::dataRoot();
    if (!QDir().mkpath(QFileInfo(root).absolutePath()) || !folder(root, 0, 0755, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot make ") + root;
        return false;
    }
    const QString dir = Installation::dataFolder(login);
    if (!folder(dir, group, 02775, error))
        return false;
    const QDir d(dir);
    // The swap file becomes the file at each write, so it has the file's mode. The lock file
    // is closed to the child's account: a lock it held could keep the parent from changing
    // anything.
    const auto each = [&](const QString &name, const QByteArray &initial, mode_t mode) {
        const QString path = d.filePath(name);
        return file(path, initial, group, mode, error) &&
               file(AtomicFile::swapFileName(path), {}, group, mode, error) &&
               file(FileLock::lockFileName(path), {}, group, 0660, error);
    };
    if (!each(QStringLiteral("Sites.cds"), SitesFile::write({}), 0664) ||
        !each(QStringLiteral("schedule.dat"), QByteArray(168, '\0'), 0664) ||
        !each(DailyAllowance::fileName(), DailyAllowance().bytes(), 0664) ||
        !each(QFileInfo(AuthorityService::attemptsFile(dir)).fileName(), "0 0\n", 0660))
        return false;
    // The record: made (tables, WAL) by root, its -wal and -shm kept, all three root's, so the
    // authority writes them without ever making one and the child's account reads them.
    const QString record = d.filePath(ActivityLog::fileName());
    {
        ActivityLog log;
        if (!log.open(record)) {
            *error = record + QStringLiteral(": ") + log.lastError();
            return false;
        }
    }
    for (const QString &path :
         QStringList{record, record + QStringLiteral("-wal"), record + QStringLiteral("-shm")})
        if (!file(path, {}, group, 0664, error))
            return false;
    const QString list = d.filePath(QStringLiteral("DWXSafeSites.txt"));
    const QString starter = Installation::starterSafeList();
    if (!QFileInfo::exists(list) && QFileInfo::exists(starter)) {
        QFile f(starter);
        if (!f.open(QIODevice::ReadOnly) || !AtomicFile::write(list, f.readAll(), error)) {
            if (error->isEmpty())
                *error = f.errorString();
            return false;
        }
        adopt(list);
    }
    return true;
}

void adopt(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    const gid_t group = Installation::groupId();
    // Best effort: the file was written, and root's umask already leaves it readable.
    (void)!::chown(p.constData(), 0, group);
    (void)!::chmod(p.constData(), 0664);
}

} // namespace ProtectedSetup
