#include "schedule/ScheduleFile.h"

#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>

namespace ScheduleFile {

namespace {

QString openError(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") + reason;
}

} // namespace

QList<Change> between(const Image &before, const Image &after)
{
    QList<Change> changes;
    for (int i = 0; i < Cells; ++i)
        if (before[i] != after[i])
            changes.append({i, after[i]});
    return changes;
}

QByteArray applyChanges(const QString &fileName, const QList<Change> &changes, const Image &fill)
{
    const auto cannotCreate = [&] {
        return Failure(QStringLiteral("Unable to create save file.(") + fileName +
                       QStringLiteral(")"));
    };
    if (QFileInfo(fileName).isDir())
        throw Failure(openError(fileName, AtomicFile::folderInTheWay()));
    FileLock lock(fileName);
    if (!lock.isLocked()) {
        if (!QFileInfo::exists(fileName))
            throw cannotCreate();
        throw Failure(openError(fileName, lock.error()));
    }
    const bool existed = QFileInfo::exists(fileName);
    QByteArray old;
    if (existed) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            throw Failure(openError(fileName, f.errorString()));
        old = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw Failure(openError(fileName, f.errorString()));
    }
    Image image = fill;
    for (int i = 0; i < Cells && i < old.size(); ++i)
        image[i] = quint8(old.at(i));
    for (const Change &c : changes)
        if (c.offset >= 0 && c.offset < Cells)
            image[c.offset] = c.value;
    QByteArray bytes(Cells, '\0');
    for (int i = 0; i < Cells; ++i)
        bytes[i] = char(image[i] == 2 ? quint8(1) : image[i]);
    // The bytes after the schedule belong to whoever put them there.
    if (old.size() > Cells)
        bytes += old.mid(Cells);
    QString error;
    if (!AtomicFile::write(fileName, bytes, &error)) {
        if (!existed)
            throw cannotCreate();
        throw Failure(openError(fileName, error));
    }
    return old.left(Cells);
}

} // namespace ScheduleFile
