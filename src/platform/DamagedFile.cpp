#include "platform/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>

namespace DamagedFile {

namespace {

QString keptName(const QString &fileName, int number)
{
    if (number == 0)
        return fileName + QStringLiteral(".bad");
    return fileName + QLatin1Char('.') + QString::number(number) + QStringLiteral(".bad");
}

// A name is taken by anything that is there, a dangling link included.
bool taken(const QString &name)
{
    return QFileInfo(name).exists() || QFileInfo(name).isSymLink();
}

} // namespace

QString keepAside(const QString &fileName, QString *error)
{
    const QByteArray from = QFile::encodeName(fileName);
    for (int number = 0; number < 10000; ++number) {
        const QString name = keptName(fileName, number);
        if (taken(name))
            continue;
        // RENAME_NOREPLACE: a name taken meanwhile is never overwritten; the next one is tried.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                        RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    if (error)
        *error = QStringLiteral("too many damaged copies are kept already");
    return {};
}

bool anyKeptAside(const QString &fileName)
{
    if (taken(keptName(fileName, 0)))
        return true;
    const QFileInfo info(fileName);
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList names = QDir(info.absolutePath())
                                  .entryList({prefix + QStringLiteral("*.bad")},
                                             QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        bool numbered = false;
        name.mid(prefix.size(), name.size() - prefix.size() - 4).toUInt(&numbered);
        if (numbered)
            return true;
    }
    return false;
}

} // namespace DamagedFile
