#include "filter/SiteList.h"

#include "filter/SiteCoverage.h"
#include "filter/UrlView.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

enum Kind : quint8 { Blank = 0, Url = 1, Plain = 2 };
// How an entry's own text is kept: as its key, as its key without the "/" the key adds after
// a bare site, or after the key.
enum Form : quint8 { SameAsKey = 0, KeyWithoutSlash = 1, OwnText = 2 };

// Each UTF-16 unit on its own, in UTF-8's way: a code of its own for every unit, so that a key is
// a prefix of another exactly when its units are.
void appendUnit(std::string &out, char16_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

void appendText(std::string &out, QStringView s)
{
    for (QChar c : s)
        appendUnit(out, c.unicode());
}

void appendLowered(std::string &out, QStringView s)
{
    for (QChar c : s)
        appendUnit(out, Text::lowerAsciiChar(c.unicode()));
}

// The host's characters that would end it in a key are written as escapes, and so is "%".
void appendHost(std::string &out, QStringView hostKey)
{
    static const char hex[] = "0123456789ABCDEF";
    for (QChar c : hostKey) {
        const char16_t u = c.unicode();
        if (u == u'%' || u == u':' || u == u'/' || u == u'@') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            appendUnit(out, u);
        }
    }
}

QString decode(std::string_view bytes)
{
    QString s;
    s.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const auto b = quint8(bytes[i]);
        char16_t u;
        if (b < 0x80) {
            u = b;
            i += 1;
        } else if (b < 0xE0) {
            u = char16_t(((b & 0x1F) << 6) | (quint8(bytes[i + 1]) & 0x3F));
            i += 2;
        } else {
            u = char16_t(((b & 0x0F) << 12) | ((quint8(bytes[i + 1]) & 0x3F) << 6) |
                         (quint8(bytes[i + 2]) & 0x3F));
            i += 3;
        }
        s.append(QChar(u));
    }
    return s;
}

void appendCount(std::string &out, size_t n)
{
    while (n >= 0x80) {
        out += char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += char(n);
}

size_t readCount(const char *&p)
{
    size_t n = 0;
    int shift = 0;
    for (;;) {
        const auto b = quint8(*p++);
        n |= size_t(b & 0x7F) << shift;
        if (b < 0x80)
            return n;
        shift += 7;
    }
}

// The hash of a key's site part; never 0, which keys without "://" share.
quint32 siteHash(std::string_view site)
{
    quint64 h = 14695981039346656037ull;
    for (char c : site) {
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    const auto folded = quint32(h ^ (h >> 32));
    return folded == 0 ? 1 : folded;
}

// The key of one protocol and port of a split address or entry, and the length of its site part.
size_t appendUrlKey(std::string &out, QStringView protocol, const UrlView &v, const QString &hostKey,
                    QStringView port)
{
    appendLowered(out, protocol);
    out += "://";
    if (v.hasUserInfo) {
        appendLowered(out, v.userInfo);
        out += '@';
    }
    appendHost(out, hostKey);
    if (!port.isEmpty()) {
        out += ':';
        appendText(out, port);
    }
    const size_t site = out.size();
    appendLowered(out, v.path);
    appendLowered(out, v.document);
    appendLowered(out, v.parameters);
    return site;
}

// The port an address connects to when it names none (as SiteCoverage).
QStringView defaultPort(QStringView protocol)
{
    if (Text::equalsIgnoreAsciiCase(protocol, u"http") || Text::equalsIgnoreAsciiCase(protocol, u"ws"))
        return u"80";
    if (Text::equalsIgnoreAsciiCase(protocol, u"https") ||
        Text::equalsIgnoreAsciiCase(protocol, u"wss"))
        return u"443";
    if (Text::equalsIgnoreAsciiCase(protocol, u"ftp"))
        return u"21";
    return {};
}

bool isPrefix(std::string_view prefix, std::string_view of)
{
    return prefix.size() <= of.size() && of.compare(0, prefix.size(), prefix) == 0;
}

size_t commonPrefix(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

SiteQuery::SiteQuery(const QString &address)
{
    const SiteCoverage::Address a(address);
    m_plainKey.reserve(size_t(a.trimmed().size()) + 8);
    appendLowered(m_plainKey, a.trimmed());
    const UrlView &v = a.parts();
    if (!v.hasScheme)
        return;
    const QString host = SiteCoverage::hostKey(v.host);
    const QStringView port = v.port.isEmpty() ? defaultPort(v.protocol) : v.port;
    QStringView protocols[2] = {v.protocol, {}};
    if (Text::equalsIgnoreAsciiCase(v.protocol, u"https"))
        protocols[1] = u"http";
    for (const QStringView &protocol : protocols) {
        if (protocol.isNull())
            continue;
        // An entry without a port covers any port; one with a port covers only its own.
        for (int withPort = 0; withPort < (port.isEmpty() ? 1 : 2); ++withPort) {
            Key k;
            k.site = appendUrlKey(k.text, protocol, v, host, withPort ? port : QStringView());
            k.hash = siteHash(std::string_view(k.text).substr(0, k.site));
            m_urlKeys.push_back(std::move(k));
        }
    }
}

// ---- building

void SiteListBuilder::reserve(qsizetype entries, qsizetype textBytes)
{
    // Keys add a tag byte and often a "/"; a little more than the text itself.
    m_list.m_arena.reserve(size_t(textBytes) + size_t(entries) * 2 + 16);
    m_list.m_offsets.reserve(size_t(entries) + 1);
    m_list.m_slots.reserve(size_t(entries));
}

void SiteListBuilder::add(QStringView entry)
{
    SiteList &l = m_list;
    if (l.m_offsets.empty())
        l.m_offsets.push_back(0);
    const auto position = quint32(l.m_offsets.size() - 1);

    const QStringView trimmed = Text::trimmed(entry);
    const SiteCoverage::Kind kind = SiteCoverage::kindOf(trimmed);
    m_key.clear();
    quint32 hash = 0;
    switch (kind) {
    case SiteCoverage::Kind::Blank:
        break;
    case SiteCoverage::Kind::Plain:
        appendLowered(m_key, trimmed);
        break;
    case SiteCoverage::Kind::Url: {
        const QString slashed = UrlView::withSlashes(trimmed.toString());
        const UrlView v = UrlView::split(slashed);
        const size_t site = appendUrlKey(m_key, v.protocol, v, SiteCoverage::hostKey(v.host), v.port);
        hash = siteHash(std::string_view(m_key).substr(0, site));
        break;
    }
    }

    m_text.clear();
    appendText(m_text, entry);
    Form form = OwnText;
    if (m_text == m_key)
        form = SameAsKey;
    else if (kind == SiteCoverage::Kind::Url && m_key.size() == m_text.size() + 1 &&
             m_key.back() == '/' && std::string_view(m_key).substr(0, m_text.size()) == m_text)
        form = KeyWithoutSlash;

    const quint8 tag = quint8(kind == SiteCoverage::Kind::Url     ? Url
                              : kind == SiteCoverage::Kind::Plain ? Plain
                                                                  : Blank) |
                       quint8(form << 2);
    l.m_arena += char(tag);
    if (form == OwnText)
        appendCount(l.m_arena, m_text.size());
    l.m_arena += m_key;
    if (form == OwnText)
        l.m_arena += m_text;
    l.m_offsets.push_back(quint32(l.m_arena.size()));
    if (kind != SiteCoverage::Kind::Blank)
        l.m_slots.push_back({hash, position});
}

SiteList SiteListBuilder::finish()
{
    SiteList l = std::move(m_list);
    m_list = SiteList();
    l.index();
    return l;
}

SiteList SiteList::fromEntries(const QStringList &entries)
{
    SiteListBuilder b;
    qsizetype bytes = 0;
    for (const QString &e : entries)
        bytes += e.size();
    b.reserve(entries.size(), bytes);
    for (const QString &e : entries)
        b.add(e);
    return b.finish();
}

std::string_view SiteList::key(quint32 position) const
{
    const char *p = m_arena.data() + m_offsets[position];
    const char *end = m_arena.data() + m_offsets[position + 1];
    const auto tag = quint8(*p++);
    if ((tag >> 2) == OwnText) {
        const size_t own = readCount(p);
        end -= own;
    }
    return std::string_view(p, size_t(end - p));
}

QString SiteList::entry(qsizetype position) const
{
    if (position < 0 || position >= size())
        return QString();
    const char *p = m_arena.data() + m_offsets[size_t(position)];
    const char *end = m_arena.data() + m_offsets[size_t(position) + 1];
    const auto tag = quint8(*p++);
    switch (tag >> 2) {
    case SameAsKey:
        return decode(std::string_view(p, size_t(end - p)));
    case KeyWithoutSlash:
        return decode(std::string_view(p, size_t(end - p) - 1));
    default: {
        const size_t own = readCount(p);
        return decode(std::string_view(end - own, own));
    }
    }
}

QStringList SiteList::toStringList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(entry(i));
    return out;
}

void SiteList::index()
{
    m_arena.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_slots.shrink_to_fit();
    const size_t n = m_slots.size();

    // By hash, list order kept among equal hashes: two stable passes of 16 bits for a long list.
    if (n < 4096) {
        std::stable_sort(m_slots.begin(), m_slots.end(),
                         [](const Slot &a, const Slot &b) { return a.hash < b.hash; });
    } else {
        std::vector<Slot> other(n);
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = pass * 16;
            std::vector<quint32> count(65537, 0);
            for (const Slot &s : m_slots)
                ++count[((s.hash >> shift) & 0xFFFF) + 1];
            for (size_t i = 1; i < count.size(); ++i)
                count[i] += count[i - 1];
            for (const Slot &s : m_slots)
                other[count[(s.hash >> shift) & 0xFFFF]++] = s;
            m_slots.swap(other);
        }
    }
    // Then each site by key, list order kept among equal keys.
    m_links.assign(n, kNone);
    for (size_t first = 0; first < n;) {
        size_t last = first + 1;
        while (last < n && m_slots[last].hash == m_slots[first].hash)
            ++last;
        if (last - first > 1) {
            std::stable_sort(m_slots.begin() + qsizetype(first), m_slots.begin() + qsizetype(last),
                             [this](const Slot &a, const Slot &b) {
                                 return key(a.position) < key(b.position);
                             });
            link(first, last);
        }
        first = last;
    }

    int bits = 0;
    while ((size_t(1) << (bits + 1)) <= n && bits < 30)
        ++bits;
    m_directoryShift = 32 - bits;
    m_directory.assign((size_t(1) << bits) + 1, quint32(n));
    size_t at = 0;
    for (size_t b = 0; b < (size_t(1) << bits); ++b) {
        while (at < n && (quint64(m_slots[at].hash) >> m_directoryShift) < b)
            ++at;
        m_directory[b] = quint32(at);
    }
}

void SiteList::link(size_t first, size_t last)
{
    // Walking the keys in order, the stack holds the chain of keys that are prefixes of the
    // current one, longest on top.
    std::vector<quint32> chain;
    quint32 previous = kNone;
    for (size_t i = first; i < last; ++i) {
        const std::string_view k = key(m_slots[i].position);
        if (previous != kNone && key(m_slots[previous].position) == k) {
            m_links[i] = previous | kSameKey;
            continue;
        }
        while (!chain.empty() && !isPrefix(key(m_slots[chain.back()].position), k))
            chain.pop_back();
        m_links[i] = chain.empty() ? kNone : chain.back();
        chain.push_back(quint32(i));
        previous = quint32(i);
    }
}

// ---- looking up

qsizetype SiteList::firstInSite(quint32 hash, std::string_view wanted) const
{
    if (m_slots.empty())
        return -1;
    const size_t bucket = size_t(quint64(hash) >> m_directoryShift);
    auto lo = m_slots.begin() + m_directory[bucket];
    auto hi = m_slots.begin() + m_directory[bucket + 1];
    lo = std::lower_bound(lo, hi, hash, [](const Slot &s, quint32 h) { return s.hash < h; });
    hi = std::upper_bound(lo, hi, hash, [](quint32 h, const Slot &s) { return h < s.hash; });
    if (lo == hi)
        return -1;
    // The last key that sorts at or before the wanted key.
    const auto after = std::upper_bound(lo, hi, wanted, [this](std::string_view w, const Slot &s) {
        return w < key(s.position);
    });
    if (after == lo)
        return -1;
    quint32 s = quint32((after - 1) - m_slots.begin());
    if (m_links[s] != kNone && (m_links[s] & kSameKey))
        s = m_links[s] & ~kSameKey;
    // Every key of the site that begins the wanted key also begins this one, and is no longer
    // than what the two share.
    const size_t shared = commonPrefix(key(m_slots[s].position), wanted);
    while (s != kNone && key(m_slots[s].position).size() > shared)
        s = m_links[s];
    qsizetype best = -1;
    for (; s != kNone; s = m_links[s]) {
        const qsizetype p = m_slots[s].position;
        if (best < 0 || p < best)
            best = p;
    }
    return best;
}

qsizetype SiteList::firstCovering(const SiteQuery &query) const
{
    qsizetype best = -1;
    auto consider = [&best](qsizetype p) {
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    };
    for (const SiteQuery::Key &k : query.urlKeys())
        consider(firstInSite(k.hash, k.text));
    consider(firstInSite(0, query.plainKey()));
    return best;
}

qsizetype SiteList::firstCoveringByScan(const QString &address) const
{
    const SiteCoverage::Address a(address);
    for (qsizetype i = 0; i < size(); ++i)
        if (SiteCoverage::covers(a, entry(i)))
            return i;
    return -1;
}

size_t SiteList::memoryBytes() const
{
    return m_arena.capacity() + m_offsets.capacity() * sizeof(quint32) +
           m_slots.capacity() * sizeof(Slot) + m_links.capacity() * sizeof(quint32) +
           m_directory.capacity() * sizeof(quint32);
}
