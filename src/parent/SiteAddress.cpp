#include "parent/SiteAddress.h"

#include "platform/Text.h"

#include <QUrl>

QString addHttpPrefix(const QString &address)
{
    const QString trimmed = Text::trim(address);
    if (trimmed.contains(QStringLiteral("://")))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}

namespace {
bool isWebScheme(const QString &address)
{
    const QString scheme = Text::lowerAscii(address.left(address.indexOf(QLatin1Char(':'))));
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

QString engineForm(const QString &address)
{
    QString text = address;
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (isWebScheme(text)) {
        // Up to the query: a backslash there is a slash to the engine.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('?') || text.at(i) == QLatin1Char('#'))
                break;
            if (text.at(i) == QLatin1Char('\\'))
                text[i] = QLatin1Char('/');
        }
    }
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return address;
    if (url.path().isEmpty() && !url.host().isEmpty() && isWebScheme(text))
        url.setPath(QStringLiteral("/"));
    return url.toString(QUrl::FullyEncoded);
}

QString storedForm(const QString &typed)
{
    return engineForm(addHttpPrefix(Text::trim(typed)));
}

bool namesASite(const QString &entry)
{
    const QUrl url(entry, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}
