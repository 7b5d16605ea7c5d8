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

bool write(const QString &fileName, const QByteArray &bytes, QString *error)
{
    if (Installation::isProtected() && QFileInfo::exists(swapFileName(fileName)))
        return replaceThroughSwap(fileName, bytes, error);
    QSaveFile f(fileName);
    const auto fail = [&] {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail();
    // A full disk may take part of a write and refuse the rest without an error that the save
    // file notices, so the size on disk is checked before the new file takes the old one's place.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.size() != bytes.size())
        return fail();
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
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
