#include "platform/Brand.h"

namespace {
QString &homeOverride()
{
    static QString s;
    return s;
}
QString &listOverride()
{
    static QString s;
    return s;
}
} // namespace

namespace Brand {

QString applicationTitle()
{
    return QStringLiteral("Pellwick Wisplet");
}

QString homeUrl()
{
    if (!homeOverride().isEmpty())
        return homeOverride();
    return QStringLiteral("http://pbskids.org/");
}

QString makerSite()
{
    return QStringLiteral("http://www.pellwick.com/");
}

QString makerHost()
{
    return QStringLiteral("www.pellwick.com");
}

QString searchHost()
{
    return QStringLiteral("www.google.com");
}

QString safeListUrl()
{
    if (!listOverride().isEmpty())
        return listOverride();
    return QStringLiteral("https://") + makerHost() + QStringLiteral("/portal/DWXSafeList.txt");
}

void setDemoHomeUrl(const QString &url)
{
    homeOverride() = url;
}

void setHomeUrlForTests(const QString &url)
{
    homeOverride() = url;
}

void setSafeListUrlForTests(const QString &url)
{
    listOverride() = url;
}

} // namespace Brand
