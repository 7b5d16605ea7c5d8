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

QString forText(const QString &boxText, const QString &prompt)
{
    const QString text = Text::trim(boxText) == prompt ? QString() : boxText;
    QString address = text;
    if (Text::lowerAscii(address.left(4)) == QLatin1String("www."))
        address = QStringLiteral("http://") + address;
    try {
        return UrlParts::split(address).rebuild();
    } catch (const Failure &f) {
        // No protocol or no host: the text is search words.
        if (f.message() == QLatin1String("Protocol field is empty") ||
            f.message() == QLatin1String("Host field is empty"))
            return searchFor(text);
        throw;
    }
}

} // namespace AddressTarget
