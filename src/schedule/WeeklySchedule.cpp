#include "schedule/WeeklySchedule.h"

#include "parent/ParentAccess.h"
#include "platform/AtomicFile.h"
#include "platform/Authority.h"
#include "platform/DamagedFile.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

QString openError(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") + reason;
}

} // namespace

void WeeklySchedule::load(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.exists()) {
        m_base = image();
        m_seen = FileStamp::of(fileName);
        return;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        QString message =
            openError(fileName, info.isDir() ? AtomicFile::folderInTheWay() : f.errorString());
        // Kept out of the way of the next save, so it is never overwritten.
        const QString kept = DamagedFile::keepAside(fileName);
        if (!kept.isEmpty()) {
            if (!message.endsWith(QLatin1Char('.')))
                message += QLatin1Char('.');
            message += QStringLiteral(" It was moved aside as \"") + kept + QStringLiteral("\".");
        }
        throw Failure(message);
    }
    const QByteArray bytes = f.read(FileSize);
    for (int i = 0; i < bytes.size(); ++i)
        m_cells[i / Slots][i % Slots] = quint8(bytes.at(i));
    m_base = image();
    m_seen = FileStamp::of(fileName);
}

QList<ScheduleFile::Change> WeeklySchedule::changes() const
{
    const ScheduleFile::Image cells = image();
    if (m_base)
        return ScheduleFile::between(*m_base, cells);
    QList<ScheduleFile::Change> all;
    for (int i = 0; i < FileSize; ++i)
        all.append({i, cells[i]});
    return all;
}

ScheduleFile::Image WeeklySchedule::image() const
{
    ScheduleFile::Image cells;
    for (int i = 0; i < FileSize; ++i)
        cells[i] = m_cells[i / Slots][i % Slots];
    return cells;
}

void WeeklySchedule::adoptFile(const QString &fileName, const QList<ScheduleFile::Change> &changes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.read(FileSize);
    m_seen = FileStamp::of(fileName);
    bool changed[FileSize] = {};
    for (const ScheduleFile::Change &c : changes)
        changed[c.offset] = true;
    ScheduleFile::Image base = image();
    for (int i = 0; i < bytes.size(); ++i) {
        base[i] = quint8(bytes.at(i));
        if (!changed[i])
            m_cells[i / Slots][i % Slots] = base[i];
    }
    m_base = base;
}

void WeeklySchedule::reloadIfChanged(const QString &fileName)
{
    const FileStamp now = FileStamp::of(fileName);
    if (now == m_seen)
        return;
    QFile f(fileName);
    if (!now.exists || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.read(FileSize);
    const auto mine = changes();
    ScheduleFile::Image base = image();
    for (int i = 0; i < bytes.size(); ++i) {
        base[i] = quint8(bytes.at(i));
        m_cells[i / Slots][i % Slots] = base[i];
    }
    m_base = base;
    for (const ScheduleFile::Change &c : mine)
        m_cells[c.offset / Slots][c.offset % Slots] = c.value;
    m_seen = now;
}

void WeeklySchedule::save(const QString &fileName)
{
    if (QFileInfo(fileName).isDir())
        throw Failure(openError(fileName, AtomicFile::folderInTheWay()));
    const auto changes = this->changes();
    if (Authority::isNeeded()) {
        const ParentAccess *access = ParentAccess::main();
        QStringList fields{access ? access->confirmedPassword() : QString()};
        for (const ScheduleFile::Change &c : changes)
            fields << QString::number(c.offset) << QString::number(c.value);
        const Authority::Reply reply = Authority::call(QStringLiteral("save-schedule"), fields);
        if (!reply.ok())
            throw Failure(reply.error);
    } else {
        ScheduleFile::applyChanges(fileName, changes, image());
    }
    adoptFile(fileName, changes);
}
