#include "update/DownloadedList.h"

#include "filter/SafeListFile.h"
#include "filter/UrlParts.h"
#include "platform/AtomicFile.h"
#include "platform/Text.h"
#include "update/ListLines.h"

#include <QFile>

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

QString responseRefusal(quint32 status, const QUrl &source, bool endProven)
{
    if (status < 200 || status > 299)
        return QStringLiteral("server status ") + QString::number(status);
    if (source.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not fetched over https");
    if (!endProven)
        return QStringLiteral("the end of the body is not proven");
    return QString();
}

QString bodyRefusal(const QByteArray &body)
{
    if (body.isEmpty())
        return QStringLiteral("empty body");
    const qsizetype nul = body.indexOf('\0');
    const qsizetype textEnd = nul >= 0 ? nul : body.size();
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
    if (nul < 0 && textEnd > 0 && body.at(textEnd - 1) != '\n' && body.at(textEnd - 1) != '\r')
        return QStringLiteral("the last line has no line break");
    return QString();
}

QString refusal(quint32 status, const QUrl &source, bool hasBody, const QByteArray &body,
                bool endProven)
{
    const QString response = responseRefusal(status, source, endProven);
    if (!response.isEmpty())
        return response;
    if (!hasBody)
        return QStringLiteral("empty body");
    return bodyRefusal(withoutByteOrderMark(body));
}

QByteArray withoutByteOrderMark(QByteArray body)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return body;
}

Outcome checkAndSave(const QString &bodyFile, const QString &listFile)
{
    Outcome out;
    QByteArray body;
    {
        QFile f(bodyFile);
        if (!f.open(QIODevice::ReadOnly)) {
            out.refusal = QStringLiteral("the received body cannot be read");
            return out;
        }
        body = f.readAll();
        if (f.error() != QFileDevice::NoError)
            out.refusal = QStringLiteral("the received body cannot be read");
    }
    QFile::remove(bodyFile);
    out.bodySize = body.size();
    if (!out.refusal.isEmpty())
        return out;
    body = withoutByteOrderMark(std::move(body));
    out.refusal = bodyRefusal(body);
    if (!out.refusal.isEmpty())
        return out;
    // Each form is let go as soon as the next is made, so the peak stays a few times the list.
    QList<QByteArray> lines = ListLines::split(body);
    body = QByteArray();
    out.lineCount = lines.size();
    QByteArray file = ListLines::join(lines);
    lines = {};
    out.saved = AtomicFile::write(listFile, file);
    // The same reading as the list file's, so the list in memory is what a load would give.
    out.list = SafeListFile::parseList(file);
    return out;
}

} // namespace DownloadedList
