#pragma once

#include <QString>
#include <QtGlobal>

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
    // then the file on disk is as it was.
    void save(const QString &fileName) const;

    // The byte offset of a cell in the file.
    static int offset(int day, int slot) { return (day - 1) * Slots + (slot - 1); }

private:
    quint8 m_cells[Days][Slots] = {};
};
