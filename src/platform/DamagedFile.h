#pragma once

#include <QString>

// A data file that could not be read is kept beside its name, never overwritten nor lost: the
// first as "<file>.bad", later ones as "<file>.1.bad", "<file>.2.bad", ...
namespace DamagedFile {

// Moves the file to the first of those names that is free. Returns the name it now has, or an
// empty string when it could not be moved (*error, optional, then says why; the file is as it was).
QString keepAside(const QString &fileName, QString *error = nullptr);

// Whether a file was kept aside under any of those names.
bool anyKeptAside(const QString &fileName);

} // namespace DamagedFile
