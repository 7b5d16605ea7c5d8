#pragma once

#include <QByteArray>
#include <QString>

// Writes a data file so that a crash or a full disk leaves either the old file whole or the new
// one complete: the bytes go to a temporary file beside it, which then takes its place.
namespace AtomicFile {

// False when the file could not be written; *error (optional) then says why and the old file
// is untouched. In the protected installation a file with a swap file beside it is written
// through that (replaceThroughSwap), so it keeps its owner and mode.
bool write(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

// The reason given when a folder stands where the file should be.
QString folderInTheWay();

// The swap file of a data file: "<file>.swap".
QString swapFileName(const QString &fileName);

// Writes the bytes into the existing swap file beside fileName and then exchanges the two names
// in one step (renameat2 RENAME_EXCHANGE). Both files keep their owner, group and mode, so a
// program that may write a root-owned file but not own a new one can still replace it whole;
// the swap file then holds the old bytes. False (with *error) when either file is missing or
// cannot be written; fileName is then as it was.
bool replaceThroughSwap(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicFile
