#include "platform/FileLock.h"

#include "platform/Installation.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileLock::lockFileName(const QString &fileName)
{
    return fileName + QStringLiteral(".lock");
}

FileLock::Kind FileLock::defaultKind()
{
    return Installation::isProtected() ? Kind::Persistent : Kind::Transient;
}

FileLock::FileLock(const QString &fileName, Kind kind)
    : m_lockName(lockFileName(fileName))
    , m_kind(kind)
{
    const QByteArray path = QFile::encodeName(m_lockName);
    // A lock needs no write access to the lock file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (kind == Kind::Transient ? O_CREAT : 0);
    for (;;) {
        const int fd = ::open(path.constData(), flags, 0664);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        int r;
        do {
            r = ::flock(fd, LOCK_EX);
        } while (r < 0 && errno == EINTR);
        if (r < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return;
        }
        // A transient lock file may have been removed by the holder we waited for: the lock is
        // ours only when the name still leads to the file we locked.
        struct stat held = {}, named = {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so a waiter that then gets the old file sees it is gone.
    if (m_kind == Kind::Transient)
        ::unlink(QFile::encodeName(m_lockName).constData());
    ::close(m_fd);
}
