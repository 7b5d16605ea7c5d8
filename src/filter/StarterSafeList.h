#pragma once

#include <QByteArray>
#include <QString>

// Our own small safe site list (data/starter/DWXSafeSites.txt, built into the program): about:blank
// and well-known children's sites. A data folder without DWXSafeSites.txt gets it as its list, so
// a first start opens pages without an error; the daily update later replaces it.
namespace StarterSafeList {

QByteArray content();
// Writes the starter list to path when no file of that name exists (nothing else is touched).
// False with the reason when it had to be written and could not.
bool provide(const QString &path, QString *error = nullptr);

} // namespace StarterSafeList
