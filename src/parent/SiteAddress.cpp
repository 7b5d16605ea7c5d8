#include "parent/SiteAddress.h"

#include "platform/Text.h"

QString addHttpPrefix(const QString &address)
{
    const QString trimmed = Text::trim(address);
    if (trimmed.contains(QStringLiteral("://")))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}
