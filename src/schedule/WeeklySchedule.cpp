#include "schedule/WeeklySchedule.h"

#include "platform/AtomicFile.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

QString openError(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") + reason;
}

// Keeps an unreadable file out of the way of the next save, so it is never overwritten.
bool moveAside(const QString &fileName)
{
    const QString bad = fileName + QStringLiteral(".bad");
    if (QFileInfo::exists(bad) && !QFileInfo(bad).isDir())
        QFile::remove(bad);
    return QFile::rename(fileName, bad);
}

} // namespace

void WeeklySchedule::load(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.exists())
        return;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        QString message = openError(fileName, f.errorString());
        if (moveAside(fileName))
            message +=
                QStringLiteral(" It was moved aside as \"") + fileName + QStringLiteral(".bad\".");
        throw Failure(message);
    }
    const QByteArray bytes = f.read(FileSize);
    for (int i = 0; i < bytes.size(); ++i)
        m_cells[i / Slots][i % Slots] = quint8(bytes.at(i));
}

void WeeklySchedule::save(const QString &fileName) const
{
    const bool existed = QFileInfo::exists(fileName);
    QByteArray bytes(FileSize, '\0');
    for (int day = 1; day <= Days; ++day)
        for (int hour = 1; hour <= Slots; ++hour) {
            const quint8 v = slot(day, hour);
            bytes[offset(day, hour)] = char(v == slotTempAllowed ? quint8(slotDisallowed) : v);
        }
    if (existed) {
        // The bytes after the schedule belong to whoever put them there.
        QFile old(fileName);
        if (!old.open(QIODevice::ReadOnly))
            throw Failure(openError(fileName, old.errorString()));
        old.seek(FileSize);
        bytes += old.readAll();
    }
    QString error;
    if (!AtomicFile::write(fileName, bytes, &error)) {
        if (!existed)
            throw Failure(QStringLiteral("Unable to create save file.(") + fileName +
                          QStringLiteral(")"));
        throw Failure(openError(fileName, error));
    }
}
