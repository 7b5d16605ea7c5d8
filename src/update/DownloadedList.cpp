#include "update/DownloadedList.h"

#include "filter/UrlParts.h"
#include "platform/Text.h"
#include "update/ListLines.h"

namespace DownloadedList {

namespace {
// A protocol as addresses write it: a letter, then letters, digits, "+", "-" or ".".
bool isProtocol(const QString &s)
{
    if (s.isEmpty() || !s.at(0).isLetter() || s.at(0).unicode() > 127)
        return false;
    for (QChar c : s)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    return true;
}
} // namespace

QString refusal(quint32 status, const QUrl &source, bool hasBody, const QByteArray &body)
{
    if (status < 200 || status > 299)
        return QStringLiteral("server status ") + QString::number(status);
    if (source.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not fetched over https");
    if (!hasBody || body.isEmpty())
        return QStringLiteral("empty body");
    int entries = 0;
    const QList<QByteArray> lines = ListLines::split(body);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = Text::trim(QString::fromLatin1(lines.at(i)));
        if (line.isEmpty())
            continue;
        ++entries;
        // The browser's own blank page passes the filter like any address, so a list holds it.
        if (Text::equalsIgnoreAsciiCase(line, QStringLiteral("about:blank")))
            continue;
        const UrlParts parts = UrlParts::split(line);
        if (!isProtocol(parts.protocol) || parts.host.isEmpty())
            return QStringLiteral("line ") + QString::number(i + 1) +
                   QStringLiteral(" is not a site address");
    }
    if (entries == 0)
        return QStringLiteral("no entry");
    return QString();
}

} // namespace DownloadedList
