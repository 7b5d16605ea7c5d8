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

void WeeklySchedule::LoadSchedule(const QString &FileName)
{
    QFileInfo info(FileName);
    if (!info.exists())
        return;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        QString message = openError(FileName, f.errorString());
        if (moveAside(FileName))
            message +=
                QStringLiteral(" It was moved aside as \"") + FileName + QStringLiteral(".bad\".");
        throw Failure(message);
    }
    const QByteArray bytes = f.read(FileSize);
    for (int i = 0; i < bytes.size(); ++i)
        m_cells[i / Slots][i % Slots] = quint8(bytes.at(i));
}

void WeeklySchedule::SaveSchedule(const QString &FileName) const
{
    const bool existed = QFileInfo::exists(FileName);
    QByteArray bytes(FileSize, '\0');
    for (int day = 1; day <= Days; ++day)
        for (int slot = 1; slot <= Slots; ++slot) {
            const quint8 v = GetSlot(day, slot);
            bytes[offset(day, slot)] = char(v == slotTempAllowed ? quint8(slotDisallowed) : v);
        }
    if (existed) {
        // The bytes after the schedule belong to whoever put them there.
        QFile old(FileName);
        if (!old.open(QIODevice::ReadOnly))
            throw Failure(openError(FileName, old.errorString()));
        old.seek(FileSize);
        bytes += old.readAll();
    }
    QString error;
    if (!AtomicFile::write(FileName, bytes, &error)) {
        if (!existed)
            throw Failure(QStringLiteral("Unable to create save file.(") + FileName +
                          QStringLiteral(")"));
        throw Failure(openError(FileName, error));
    }
}
