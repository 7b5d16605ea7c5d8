#include "platform/Installation.h"

#include <QDir>
#include <cstdlib>
#include <ctime>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// The build gives these (src/platform/CMakeLists.txt); only this file sees them, so moving the
// root for a test rebuilds one file.
#ifndef WISPLET_PROTECTED_BUILD
#define WISPLET_PROTECTED_BUILD 0
#endif

namespace Installation {

bool isProtected()
{
    return WISPLET_PROTECTED_BUILD != 0;
}

QString storePath()
{
    return QStringLiteral(WISPLET_ROOT_PREFIX "/etc/xdg/DWX/Wisplet.conf");
}

QString dataRoot()
{
    return QStringLiteral(WISPLET_ROOT_PREFIX "/var/lib/wisplet");
}

QString dataFolder(const QString &login)
{
    return dataRoot() + QLatin1Char('/') + login;
}

QString authorityProgram()
{
    return QStringLiteral(WISPLET_ROOT_PREFIX WISPLET_LIBEXECDIR "/wisplet/wisplet-authority");
}

QString groupName()
{
    return QStringLiteral(WISPLET_GROUP);
}

QString starterSafeList()
{
    return QStringLiteral(WISPLET_ROOT_PREFIX WISPLET_DATADIR "/wisplet/DWXSafeSites.txt");
}

QString enterDataFolder()
{
    if (!isProtected())
        return QString();
    unsetenv("TZ");
    tzset();
    const QString login = loginName();
    if (!login.isEmpty() && QDir::setCurrent(dataFolder(login)))
        return QString();
    return QStringLiteral("Wisplet is not set up for this account. A parent can set it up "
                          "with: sudo wisplet-admin setup ") +
           (login.isEmpty() ? QStringLiteral("<name>") : login);
}

QString loginName()
{
    const passwd *pw = getpwuid(getuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

gid_t groupId()
{
    const group *g = getgrnam(WISPLET_GROUP);
    return g ? g->gr_gid : gid_t(-1);
}

} // namespace Installation
