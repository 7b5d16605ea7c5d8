#include "platform/FileTimes.h"

#include <QFile>
#include <QFileInfo>

namespace FileTimes {

QDateTime lastModified(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return info.fileTime(QFileDevice::FileModificationTime).toLocalTime();
}

bool setLastModified(const QString &fileName, const QDateTime &when)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const bool ok = f.setFileTime(when, QFileDevice::FileModificationTime);
    f.close();
    return ok;
}

} // namespace FileTimes
