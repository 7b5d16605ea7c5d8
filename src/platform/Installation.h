#pragma once

#include <QString>
#include <sys/types.h>

// How this build was installed. The unprotected build (the one ./x run and the tests use) keeps
// its data files in the working folder and the store in XDG_CONFIG_DIRS. The protected build
// (WISPLET_PROTECTED) keeps both in root-owned places fixed at build time, never taken from the
// environment or the working folder, and changes them only through wisplet-authority.
namespace Installation {

bool isProtected();

// The per-machine store of the protected build: <root>/etc/xdg/DWX/Wisplet.conf.
QString storePath();
// The folder that holds one data folder for each child account: <root>/var/lib/wisplet.
QString dataRoot();
// The data folder of an account.
QString dataFolder(const QString &login);
// The setgid program that changes the store and the data files for a child's account.
QString authorityProgram();
// The group that owns what the authority may change.
QString groupName();
// The starter safe list the package ships, copied into a new data folder when it exists.
QString starterSafeList();

// The protected installation, before anything reads the clock or a file: drops a time zone
// the environment names (the machine's own applies, so the hours cannot be shifted) and makes
// the account's data folder the working folder. The message to show and end with when the
// account has no data folder; empty otherwise, and always in the unprotected build.
QString enterDataFolder();

// The login name of the real user, from the password database (never from $USER or $HOME).
QString loginName();
// The group id of groupName(); -1 when the group does not exist.
gid_t groupId();

} // namespace Installation
