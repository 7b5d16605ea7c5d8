#include "app/AddressTarget.h"

#include "filter/UrlParts.h"
#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/Text.h"

#include <QUrl>

namespace AddressTarget {

QString searchFor(const QString &words)
{
    // Encoded as one query value, so "&" or "=" typed by the child cannot add parameters of
    // their own (such as a second safe= that turns safe search off).
    return QStringLiteral("https://") + Brand::searchHost() +
           QStringLiteral("/search?&safe=vss&q=") +
           QString::fromLatin1(QUrl::toPercentEncoding(words));
}

namespace {
// Whether the engine can load the rebuilt address; one it cannot form (a blank inside the host)
// would open a blank page instead.
bool engineCanForm(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty();
}
} // namespace

bool opensFromBox(const QString &address)
{
    if (address == QLatin1String("about:blank"))
        return true;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString forText(const QString &boxText, const QString &prompt)
{
    const QString text = Text::trim(boxText) == prompt ? QString() : boxText;
    // Blanks around an address are no part of it; search words keep them as typed.
    QString address = Text::trim(text);
    if (Text::lowerAscii(address.left(4)) == QLatin1String("www."))
        address = QStringLiteral("http://") + address;
    try {
        const QString rebuilt = UrlParts::split(address).rebuild();
        return engineCanForm(rebuilt) ? rebuilt : searchFor(text);
    } catch (const Failure &f) {
        // No protocol or no host: the text is search words.
        if (f.message() == QLatin1String("Protocol field is empty") ||
            f.message() == QLatin1String("Host field is empty"))
            return searchFor(text);
        throw;
    }
}

} // namespace AddressTarget
