#include "update/SafeListAge.h"

#include "platform/FileTimes.h"

namespace SafeListAge {

bool isOld(const QString &fileName, const QDateTime &now)
{
    const QDateTime written = FileTimes::lastModified(fileName);
    if (!written.isValid())
        return true;
    const QDateTime local = now.toLocalTime();
    return written < QDateTime(local.date(), QTime(0, 0));
}

} // namespace SafeListAge
