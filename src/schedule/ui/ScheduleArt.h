#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The schedule windows' own artwork, SVG files in the schedule resource, drawn at the size
// each window asks for.
namespace ScheduleArt {

// name: the file name without folder or ".svg" ("ballGreen"). A null pixmap when unknown.
QPixmap pixmap(const QString &name, QSize size);

} // namespace ScheduleArt
