#pragma once

#include <QDateTime>
#include <QString>

// The daily age rule of the local safe site list: it is refreshed on the first check of a
// calendar day after the day it was last written.
namespace SafeListAge {

// True when the file is missing or was last written before today's 00:00:00 local time.
bool isOld(const QString &fileName, const QDateTime &now);

} // namespace SafeListAge
