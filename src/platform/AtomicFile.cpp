#include "platform/AtomicFile.h"

#include "platform/Installation.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

QString swapFileName(const QString &fileName)
{
    return fileName + QStringLiteral(".swap");
}

namespace {

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Why the disk took fewer bytes than it was given. Qt reports a short write without a reason of
// its own, so the rest is offered to the file once more, and the system says why it refuses.
QString shortWriteReason(QSaveFile &f, const QByteArray &bytes)
{
    const int fd = f.handle();
    struct stat st = {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size < bytes.size() &&
        ::lseek(fd, st.st_size, SEEK_SET) == st.st_size) {
        const ssize_t n =
            ::write(fd, bytes.constData() + st.st_size, size_t(bytes.size() - st.st_size));
        if (n < 0)
            return errorText(errno);
    }
    return QStringLiteral("the disk took only part of the file");
}

} // namespace

bool write(const QString &fileName, const QByteArray &bytes, QString *error)
{
    if (Installation::isProtected() && QFileInfo::exists(swapFileName(fileName)))
        return replaceThroughSwap(fileName, bytes, error);
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo(fileName).isDir())
        return refuse(folderInTheWay());
    QSaveFile f(fileName);
    const auto fail = [&] {
        QString why = f.error() == QFileDevice::NoError ? QString() : f.errorString();
        f.cancelWriting();
        return refuse(why.isEmpty() ? QStringLiteral("the file could not be written") : why);
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail();
    // A full disk may take part of a write and refuse the rest without an error that the save
    // file notices, so the size on disk is checked before the new file takes the old one's place.
    const bool whole = f.write(bytes) == bytes.size() && f.flush();
    if (!whole && f.error() != QFileDevice::NoError && !f.errorString().isEmpty() &&
        f.errorString() != QLatin1String("Unknown error"))
        return fail();
    if (!whole || f.size() != bytes.size()) {
        const QString why = shortWriteReason(f, bytes);
        f.cancelWriting();
        return refuse(why);
    }
    if (!f.commit())
        return refuse(QFileInfo(fileName).isDir() ? folderInTheWay() : f.errorString());
    return true;
}

QString folderInTheWay()
{
    return QStringLiteral("A folder of that name is in the way");
}

bool replaceThroughSwap(const QString &fileName, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    const QByteArray target = QFile::encodeName(fileName);
    const QByteArray swap = QFile::encodeName(swapFileName(fileName));
    struct stat st = {};
    if (::lstat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("the file is missing or not a regular file"));
    const int fd = ::open(swap.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("the swap file is not a regular file"));
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString why = n < 0 ? systemError() : QStringLiteral("nothing was written");
            ::close(fd);
            return fail(why);
        }
        done += n;
    }
    // Only a swap file whose every byte reached the disk may take the file's place.
    if (::fsync(fd) != 0 || ::fstat(fd, &st) != 0) {
        const QString why = systemError();
        ::close(fd);
        return fail(why);
    }
    if (st.st_size != bytes.size()) {
        ::close(fd);
        return fail(QStringLiteral("the disk took only part of the file"));
    }
    ::close(fd);
    if (::renameat2(AT_FDCWD, swap.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
        return fail(systemError());
    return true;
}

} // namespace AtomicFile
