#include "filter/SafeSearch.h"

#include "filter/UrlView.h"
#include "platform/Text.h"

#include <QStringList>
#include <QUrl>

namespace {

const QString kEncodedOff = QStringLiteral("safe%3Doff");
const QString kEncodedSafe = QStringLiteral("safe%3Dvss");

// The address cut where the server's view of it ends: before the query, the query, and the
// bookmark with its "#".
struct Pieces {
    QString base;
    bool hasQuery = false;
    QString query; // without the "?"
    QString bookmark;
};

Pieces cut(const QString &address)
{
    Pieces p;
    qsizetype hash = address.indexOf(QLatin1Char('#'));
    if (hash < 0)
        hash = address.size();
    p.bookmark = address.sliced(hash);
    const QString beforeHash = address.left(hash);
    const qsizetype q = beforeHash.indexOf(QLatin1Char('?'));
    if (q < 0) {
        p.base = beforeHash;
    } else {
        p.base = beforeHash.left(q);
        p.hasQuery = true;
        p.query = beforeHash.sliced(q + 1);
    }
    return p;
}

// A parameter's name or value as the server reads it.
QString decoded(QStringView text)
{
    QString s = text.toString();
    s.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(s.toUtf8());
}

struct Parameter {
    QStringView rawName;
    QString name;
    QString value;
};

Parameter parameter(QStringView text)
{
    Parameter p;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    p.rawName = eq < 0 ? text : text.left(eq);
    p.name = decoded(p.rawName);
    if (eq >= 0)
        p.value = decoded(text.sliced(eq + 1));
    return p;
}

bool isSafeName(const QString &name)
{
    return Text::equalsIgnoreAsciiCase(name, u"safe");
}

} // namespace

bool isGoogleSearch(const QString &address)
{
    const QString text = UrlView::withSlashes(address);
    const UrlView v = UrlView::split(text);
    if (!Text::equalsIgnoreAsciiCase(v.protocol, u"http") &&
        !Text::equalsIgnoreAsciiCase(v.protocol, u"https"))
        return false;
    const QString host = QLatin1Char('.') + v.host.toString();
    return host.contains(QLatin1String(".google."), Qt::CaseInsensitive) && !v.document.isEmpty();
}

bool hasSafeSearchMark(const QString &address)
{
    const Pieces p = cut(address);
    if (!p.hasQuery || p.query.contains(kEncodedOff, Qt::CaseInsensitive))
        return false;
    bool marked = false;
    for (QStringView piece : QStringView(p.query).split(QLatin1Char('&'))) {
        const Parameter param = parameter(piece);
        if (!isSafeName(param.name))
            continue;
        if (param.value != QLatin1String("vss"))
            return false;
        if (param.name == QLatin1String("safe"))
            marked = true;
    }
    return marked;
}

QString forceSafeSearch(const QString &address)
{
    if (!isGoogleSearch(address))
        return address;
    const Pieces p = cut(address);
    QStringList params;
    bool marked = false;
    if (p.hasQuery) {
        for (QStringView piece : QStringView(p.query).split(QLatin1Char('&'))) {
            const Parameter param = parameter(piece);
            QString text = piece.toString();
            if (isSafeName(param.name)) {
                text = param.rawName.toString() + QStringLiteral("=vss");
                marked = marked || param.name == QLatin1String("safe");
            }
            text.replace(kEncodedOff, kEncodedSafe, Qt::CaseInsensitive);
            params << text;
        }
    }
    QString query = params.join(QLatin1Char('&'));
    if (!marked)
        query += QStringLiteral("&safe=vss");
    return p.base + QLatin1Char('?') + query + p.bookmark;
}
