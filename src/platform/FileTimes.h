#pragma once

#include <QDateTime>
#include <QString>

// Last-modified times of files, in local time.
namespace FileTimes {

// Invalid QDateTime when the file does not exist.
QDateTime lastModified(const QString &fileName);

// Sets the last-modified time of an existing file; false when the file cannot be opened.
bool setLastModified(const QString &fileName, const QDateTime &when);

} // namespace FileTimes
