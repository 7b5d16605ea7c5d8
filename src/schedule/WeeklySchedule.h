#pragma once

#include "platform/FileStamp.h"
#include "schedule/ScheduleFile.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Cell values of the weekly schedule.
enum : quint8 { slotAllowed = 0, slotDisallowed = 1, slotTempAllowed = 2 };

// The weekly schedule: 7 days (Monday = 1 to Sunday = 7) by 24 hour slots. Slot h (1 to 23) is
// the hour h:00 to h:59; slot 24 is 00:00 to 00:59 of the same day. On disk it is schedule.dat,
// 168 bytes, day-major.
class WeeklySchedule {
public:
    static constexpr int Days = 7;
    static constexpr int Slots = 24;
    static constexpr int FileSize = Days * Slots;

    // No range check: callers pass a day from 1 to 7 and a slot from 1 to 24.
    quint8 slot(int day, int hour) const { return m_cells[day - 1][hour - 1]; }
    void setSlot(int day, int hour, quint8 value) { m_cells[day - 1][hour - 1] = value; }

    // Reads the file into the matrix; cells past the end of a short file keep their values.
    // A missing file changes nothing. A file that exists but cannot be read is moved aside as
    // FileName + ".bad" and a Failure is thrown; the matrix stays as it was.
    void load(const QString &fileName);
    // Replaces the file atomically with the matrix (2 written as 1), keeping any bytes a longer
    // file held after the 168th. Throws Failure when the file cannot be created or replaced;
    // then the file on disk is as it was. Only the cells changed since the last load or save
    // go over the file as it is now, so hours another program changed meanwhile are kept (and
    // taken into the matrix); in the protected installation the authority writes them.
    void save(const QString &fileName);
    // When the file changed on disk since it was read, takes its cells with this run's unsaved
    // changes on top. A file that cannot be read now changes nothing.
    void reloadIfChanged(const QString &fileName);

    // The byte offset of a cell in the file.
    static int offset(int day, int slot) { return (day - 1) * Slots + (slot - 1); }

private:
    ScheduleFile::Image image() const;
    // After a write: the file's cells, except those this run changed.
    void adoptFile(const QString &fileName, const QList<ScheduleFile::Change> &changes);

    quint8 m_cells[Days][Slots] = {};
    // What this run changed: every cell until the file was first read (a missing file reads as
    // the matrix as it is), then those that differ from the file as last read or written.
    QList<ScheduleFile::Change> changes() const;

    // The cells as the file held them when last read or written.
    std::optional<ScheduleFile::Image> m_base;
    FileStamp m_seen;
};
