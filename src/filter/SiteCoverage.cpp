#include "filter/SiteCoverage.h"

#include "platform/Text.h"

#include <QUrl>

namespace SiteCoverage {

namespace {

bool isSlash(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Position of the first "://", a backslash counting as a slash; -1 when there is none.
qsizetype schemeSeparator(QStringView text)
{
    for (qsizetype i = 0; i + 2 < text.size(); ++i)
        if (text[i] == u':' && isSlash(text[i + 1]) && isSlash(text[i + 2]))
            return i;
    return -1;
}

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The port the address connects to.
QStringView effectivePort(const UrlView &v)
{
    if (!v.port.isEmpty())
        return v.port;
    if (Text::equalsIgnoreAsciiCase(v.protocol, u"http") ||
        Text::equalsIgnoreAsciiCase(v.protocol, u"ws"))
        return u"80";
    if (Text::equalsIgnoreAsciiCase(v.protocol, u"https") ||
        Text::equalsIgnoreAsciiCase(v.protocol, u"wss"))
        return u"443";
    if (Text::equalsIgnoreAsciiCase(v.protocol, u"ftp"))
        return u"21";
    return {};
}

bool sameProtocol(QStringView address, QStringView entry)
{
    if (Text::equalsIgnoreAsciiCase(address, entry))
        return true;
    // Sites move from http to https; an http entry follows them, an https one never goes back.
    return Text::equalsIgnoreAsciiCase(entry, u"http") &&
           Text::equalsIgnoreAsciiCase(address, u"https");
}

// Path, document and parameters of the entry, joined, begin the address's joined the same way.
bool pathCovers(const UrlView &address, const UrlView &entry)
{
    const QStringView a[3] = {address.path, address.document, address.parameters};
    const QStringView e[3] = {entry.path, entry.document, entry.parameters};
    int ai = 0;
    qsizetype ap = 0;
    for (const QStringView &segment : e) {
        for (QChar c : segment) {
            while (ai < 3 && ap >= a[ai].size()) {
                ++ai;
                ap = 0;
            }
            if (ai == 3)
                return false;
            if (Text::lowerAsciiChar(a[ai][ap].unicode()) != Text::lowerAsciiChar(c.unicode()))
                return false;
            ++ap;
        }
    }
    return true;
}

bool urlCovers(const UrlView &a, const UrlView &e)
{
    if (!a.hasScheme)
        return false;
    if (!sameProtocol(a.protocol, e.protocol))
        return false;
    if (!sameHost(a.host, e.host))
        return false;
    if (a.hasUserInfo != e.hasUserInfo)
        return false;
    if (a.hasUserInfo && !Text::equalsIgnoreAsciiCase(a.userInfo, e.userInfo))
        return false;
    if (!e.port.isEmpty() && e.port != effectivePort(a))
        return false;
    return pathCovers(a, e);
}

} // namespace

Address::Address(const QString &address)
    : m_raw(address)
    , m_slashed(UrlView::withSlashes(address))
{
    m_trimmed = Text::trimmed(m_raw);
    m_parts = UrlView::split(Text::trimmed(m_slashed));
}

bool isValidHost(QStringView host)
{
    if (host.isEmpty())
        return false;
    if (host.startsWith(u'[')) {
        // An IPv6 address, whole: hex digits, colons and dots between the brackets.
        if (host.size() < 4 || !host.endsWith(u']'))
            return false;
        const QStringView inside = host.sliced(1, host.size() - 2);
        if (!inside.contains(u':'))
            return false;
        for (QChar c : inside)
            if (!(c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
                  c == u':' || c == u'.'))
                return false;
        return true;
    }
    for (QChar c : host) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7f)
            return false;
        switch (u) {
        case u'[':
        case u']':
        case u'<':
        case u'>':
        case u'^':
        case u'|':
        case u'{':
        case u'}':
        case u'"':
        case u'`':
        case u'\\':
        case u'/':
        case u':':
        case u'@':
        case u'#':
        case u'?':
            return false;
        default:
            break;
        }
    }
    return true;
}

Kind kindOf(QStringView trimmedEntry)
{
    if (trimmedEntry.isEmpty())
        return Kind::Blank;
    if (schemeSeparator(trimmedEntry) < 0)
        return Kind::Plain;
    // An entry whose host is empty, cut ("http://[") or no host at all covers nothing: as a
    // prefix it would cover every address that begins alike.
    QString slashed;
    QStringView text = trimmedEntry;
    if (text.contains(u'\\')) {
        slashed = UrlView::withSlashes(text.toString());
        text = slashed;
    }
    return isValidHost(UrlView::split(text).host) ? Kind::Url : Kind::Blank;
}

bool covers(const Address &address, const QString &entry)
{
    const QStringView e = Text::trimmed(entry);
    switch (kindOf(e)) {
    case Kind::Blank:
        return false;
    case Kind::Plain:
        return Text::startsWithIgnoreAsciiCase(address.trimmed(), e);
    case Kind::Url:
        break;
    }
    if (!e.contains(u'\\'))
        return urlCovers(address.parts(), UrlView::split(e));
    const QString slashed = UrlView::withSlashes(e.toString());
    return urlCovers(address.parts(), UrlView::split(slashed));
}

// The host as the engine would look it up: lower case, in punycode when it has other letters.
QString hostKey(QStringView host)
{
    if (isAscii(host)) {
        QString s = host.toString();
        for (QChar &c : s)
            c = QChar(Text::lowerAsciiChar(c.unicode()));
        return s;
    }
    const QByteArray ace = QUrl::toAce(host.toString());
    // A host that has no ASCII form can never equal a host the engine loads; keep it as it is.
    return ace.isEmpty() ? host.toString() : QString::fromLatin1(ace).toLower();
}

bool sameHost(QStringView a, QStringView b)
{
    if (isAscii(a) && isAscii(b))
        return Text::equalsIgnoreAsciiCase(a, b);
    return hostKey(a) == hostKey(b);
}

} // namespace SiteCoverage

bool urlStartsWith(const QString &address, const QString &entry)
{
    return SiteCoverage::covers(SiteCoverage::Address(address), entry);
}
