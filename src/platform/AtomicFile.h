#pragma once

#include <QByteArray>
#include <QString>

// Writes a data file so that a crash or a full disk leaves either the old file whole or the new
// one complete: the bytes go to a temporary file beside it, which then takes its place.
namespace AtomicFile {

// False when the file could not be written; *error (optional) then says why and the old file
// is untouched.
bool write(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicFile
