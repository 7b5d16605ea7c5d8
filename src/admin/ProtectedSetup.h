#pragma once

#include <QString>

// What root sets up for the protected installation: the store and each child's data folder,
// owned by root and the installation's group, so that the child's account can read the lists
// and the hours but change nothing, and wisplet-authority (setgid to that group) can replace
// each file through its swap file without ever owning one.
namespace ProtectedSetup {

// The store's folder (root:group 2770, closed to everyone else), the store and its swap file
// (root:group 0660) with its lock file; made when missing, owner and mode set when present.
// False with *error.
bool prepareStore(QString *error);

// <data root> (root 0755) and <data root>/<login> (root:group 2775) with Sites.cds (an empty
// list) and schedule.dat (every hour allowed) when missing, their swap files (0664) and lock
// files (0660: a lock the child's account held could keep the parent from changing anything),
// the attempt record with its swap and lock files (0660), allowance.dat (no limit) with its swap
// and lock files, activity.db with its tables and its -wal and -shm files (0664: the
// authority writes them, the child's account reads them), and DWXSafeSites.txt copied from the
// starter list the package ships, when the folder has none. Data files already there are
// kept. False with *error.
bool prepareFolder(const QString &login, QString *error);

// After root wrote a file in a data folder (the daily update): root:group, readable by all.
void adopt(const QString &path);

} // namespace ProtectedSetup
