#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// Writing schedule.dat so that concurrent writers lose nothing: under the file's lock the file
// is read anew and only this writer's changed cells are put in, then it is replaced atomically.
namespace ScheduleFile {

constexpr int Cells = 168;
using Image = std::array<quint8, Cells>;

struct Change {
    int offset; // (day - 1) * 24 + (slot - 1)
    quint8 value;
    friend bool operator==(const Change &, const Change &) = default;
};

// The cells that differ between two images.
QList<Change> between(const Image &before, const Image &after);

// Under the lock: reads the file anew, sets the changed cells, and writes all 168 cells (2
// written as 1) followed by whatever bytes the file held after the 168th. Cells the file does
// not reach (a short or missing file) come from fill. Returns the bytes the file held before,
// up to 168. Throws Failure: "Unable to create save file.(<name>)" when a missing file cannot be
// created, "Cannot open file "<name>". <reason>" when the file cannot be read or replaced; the
// file is then as it was.
QByteArray applyChanges(const QString &fileName, const QList<Change> &changes, const Image &fill);

} // namespace ScheduleFile
