#include "filter/SiteList.h"

#include "filter/SiteCoverage.h"
#include "filter/UrlView.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

size_t threadedSortFrom = size_t(1) << 20;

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

// Most text is ASCII: written a whole run at a time.
template <bool lower> void appendUnits(std::string &out, QStringView s)
{
    const size_t at = out.size();
    out.resize(at + size_t(s.size()));
    char *p = out.data() + at;
    const char16_t *u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = lower ? Text::lowerAsciiChar(u[i]) : u[i];
        if (c >= 0x80) {
            out.resize(at + size_t(i));
            for (; i < s.size(); ++i)
                appendUnit(out, lower ? Text::lowerAsciiChar(u[i]) : u[i]);
            return;
        }
        p[i] = char(c);
    }
}

void appendText(std::string &out, QStringView s)
{
    appendUnits<false>(out, s);
}

void appendLowered(std::string &out, QStringView s)
{
    appendUnits<true>(out, s);
}

void appendEscaped(std::string &out, char16_t u)
{
    static const char hex[] = "0123456789ABCDEF";
    // The host's characters that would end it in a key are written as escapes, and so is "%".
    if (u == u'%' || u == u':' || u == u'/' || u == u'@') {
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 15];
    } else {
        appendUnit(out, u);
    }
}

// The host as the engine looks it up (SiteCoverage::hostKey), escaped for a key.
void appendHostKey(std::string &out, QStringView host)
{
    bool ascii = true;
    for (QChar c : host)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        bool plain = true;
        for (QChar c : host)
            plain = plain && c != u'%' && c != u':' && c != u'/' && c != u'@';
        if (plain) {
            appendLowered(out, host);
            return;
        }
        for (QChar c : host)
            appendEscaped(out, Text::lowerAsciiChar(c.unicode()));
        return;
    }
    for (QChar c : SiteCoverage::hostKey(host))
        appendEscaped(out, c.unicode());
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

quint64 mix(std::string_view s)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    quint64 w = 0;
    for (size_t j = 0; i + j < s.size(); ++j)
        w |= quint64(quint8(s[i + j])) << (8 * j);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    return h;
}

// The hash of a key's site: the host's in the high bits, that of the rest of the site (protocol,
// "://", user information; port) in the low ones. Never 0, which keys without "://" share.
quint32 siteHash(quint64 hostHash, std::string_view beforeHost, std::string_view afterHost)
{
    const quint64 rest = mix(beforeHost) ^ (mix(afterHost) * 0x9E3779B97F4A7C15ull);
    const quint32 h = (quint32(hostHash) & 0xFFFFF000u) | (quint32(rest ^ (rest >> 32)) & 0xFFFu);
    return h == 0 ? 1 : h;
}

// The filter's word for a host hash, and the three bits the host sets in it.
size_t filterWord(quint64 hostHash, int shift)
{
    return shift >= 64 ? 0 : size_t(hostHash >> shift);
}

quint64 filterBits(quint64 hostHash)
{
    return (quint64(1) << (hostHash & 63)) | (quint64(1) << ((hostHash >> 6) & 63)) |
           (quint64(1) << ((hostHash >> 12) & 63));
}

// Appends the key of a split entry whose host key is given; returns its site hash.
quint32 appendUrlKey(std::string &out, QStringView protocol, const UrlView &v,
                     std::string_view host, QStringView port)
{
    const size_t start = out.size();
    appendLowered(out, protocol);
    out += "://";
    if (v.hasUserInfo) {
        appendLowered(out, v.userInfo);
        out += '@';
    }
    const size_t hostAt = out.size();
    out += host;
    if (!port.isEmpty()) {
        out += ':';
        appendText(out, port);
    }
    const std::string_view all(out);
    const quint32 hash =
        siteHash(mix(host), all.substr(start, hostAt - start), all.substr(hostAt + host.size()));
    appendLowered(out, v.path);
    appendLowered(out, v.document);
    appendLowered(out, v.parameters);
    return hash;
}

// The port an address connects to when it names none (as SiteCoverage).
QStringView defaultPort(QStringView protocol)
{
    if (Text::equalsIgnoreAsciiCase(protocol, u"http") ||
        Text::equalsIgnoreAsciiCase(protocol, u"ws"))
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
    const QStringView trimmed = Text::trimmed(address);
    m_text.reserve(size_t(trimmed.size()) * 8 + 256);
    // The key for entries without "://": the trimmed address in lower case.
    bool ascii = true;
    bool backslash = false;
    {
        m_text.resize(size_t(trimmed.size()));
        const char16_t *u = trimmed.utf16();
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            const char16_t c = u[i];
            ascii = ascii && c < 0x80;
            backslash = backslash || c == u'\\';
            m_text[size_t(i)] = char(Text::lowerAsciiChar(c));
        }
        if (!ascii) {
            m_text.clear();
            appendLowered(m_text, trimmed);
        }
    }
    m_plainLength = quint32(m_text.size());

    QString slashed;
    QStringView text = trimmed;
    if (backslash) {
        slashed = UrlView::withSlashes(text.toString());
        text = slashed;
    }
    const UrlView v = UrlView::split(text);
    if (!v.hasScheme)
        return;

    // The parts every key shares, each made once: for an address in ASCII without backslashes
    // (what the engine gives) most are the plain key's own bytes; the keys are made of them.
    struct Piece {
        size_t at = 0;
        size_t length = 0;
    };
    const bool inPlace = ascii && !backslash;
    auto view = [&](QStringView part) -> Piece {
        return {size_t(part.data() - trimmed.data()), size_t(part.size())};
    };
    auto lowered = [&](QStringView part) -> Piece {
        if (inPlace)
            return view(part);
        const size_t at = m_text.size();
        appendLowered(m_text, part);
        return {at, m_text.size() - at};
    };
    auto append = [this](const Piece &p) { m_text.append(m_text, p.at, p.length); };

    Piece host;
    // In place only when the host has none of the characters an entry's key escapes (an IPv6
    // address has colons).
    if (inPlace && !v.host.contains(u'%') && !v.host.contains(u'@') && !v.host.contains(u':') &&
        !v.host.contains(u'/')) {
        host = view(v.host);
    } else {
        host.at = m_text.size();
        appendHostKey(m_text, v.host);
        host.length = m_text.size() - host.at;
    }
    const Piece protocol = lowered(v.protocol);
    const Piece userInfo = v.hasUserInfo ? lowered(v.userInfo) : Piece();
    Piece path;
    const bool pathInText =
        v.path.data() >= trimmed.data() && v.path.data() < trimmed.data() + trimmed.size();
    if (inPlace && pathInText &&
        (v.parameters.isEmpty() || v.document.data() + v.document.size() == v.parameters.data())) {
        const QStringView last = v.parameters.isEmpty() ? v.document : v.parameters;
        path = {view(v.path).at, size_t(last.data() + last.size() - v.path.data())};
    } else {
        path.at = m_text.size();
        appendLowered(m_text, v.path);
        appendLowered(m_text, v.document);
        appendLowered(m_text, v.parameters);
        path.length = m_text.size() - path.at;
    }
    Piece port;
    port.at = m_text.size();
    appendText(m_text, v.port.isEmpty() ? defaultPort(v.protocol) : v.port);
    port.length = m_text.size() - port.at;
    const bool https = std::string_view(m_text).substr(protocol.at, protocol.length) == "https";
    const quint64 hostHash = mix(std::string_view(m_text).substr(host.at, host.length));
    m_hostHash = hostHash;

    for (int p = 0; p < (https ? 2 : 1); ++p) {
        // An entry without a port covers any port; one with a port covers only its own.
        for (int withPort = 0; withPort < (port.length == 0 ? 1 : 2); ++withPort) {
            Key &k = m_keys[m_keyCount++];
            k.begin = quint32(m_text.size());
            if (p == 0)
                append(protocol);
            else
                m_text += "http";
            m_text += "://";
            if (v.hasUserInfo) {
                append(userInfo);
                m_text += '@';
            }
            const size_t hostAt = m_text.size();
            append(host);
            const size_t hostEnd = m_text.size();
            if (withPort) {
                m_text += ':';
                append(port);
            }
            const size_t site = m_text.size();
            append(path);
            k.length = quint32(m_text.size() - k.begin);
            const std::string_view all(m_text);
            k.hash = siteHash(hostHash, all.substr(k.begin, hostAt - k.begin),
                              all.substr(hostEnd, site - hostEnd));
            k.withPort = withPort != 0;
        }
    }
}

// ---- building

void SiteListBuilder::reserve(qsizetype entries, qsizetype textBytes, qsizetype filterEntries)
{
    if (filterEntries < 0)
        filterEntries = entries;
    // Keys add a tag byte and often a "/"; a little more than the text itself.
    m_list.m_arena.reserve(size_t(textBytes) + size_t(entries) * 2 + 16);
    m_list.m_offsets.reserve(size_t(entries) + 1);
    m_list.m_slots.reserve(size_t(entries));
    // About a byte of filter for each entry: three bits of one word for each host.
    int bits = 0;
    while ((qsizetype(1) << bits) * 8 < filterEntries && bits < 40)
        ++bits;
    m_list.m_filterShift = 64 - bits;
    m_list.m_filter.assign(size_t(1) << bits, 0);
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
        l.m_hasPlain = true;
        break;
    case SiteCoverage::Kind::Url: {
        QString slashed;
        QStringView text = trimmed;
        if (text.contains(u'\\')) {
            slashed = UrlView::withSlashes(text.toString());
            text = slashed;
        }
        const UrlView v = UrlView::split(text);
        m_host.clear();
        appendHostKey(m_host, v.host);
        hash = appendUrlKey(m_key, v.protocol, v, m_host, v.port);
        const quint64 hostHash = mix(m_host);
        if (!l.m_filter.empty())
            l.m_filter[filterWord(hostHash, l.m_filterShift)] |= filterBits(hostHash);
        l.m_hasPorts = l.m_hasPorts || !v.port.isEmpty();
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
    const auto record = quint32(l.m_arena.size());
    l.m_arena += char(tag);
    appendCount(l.m_arena, m_key.size());
    l.m_arena += m_key;
    if (form == OwnText)
        l.m_arena += m_text;
    l.m_offsets.push_back(quint32(l.m_arena.size()));
    if (kind != SiteCoverage::Kind::Blank)
        l.m_slots.push_back({hash, position, record});
}

void SiteListBuilder::append(SiteListBuilder &&part)
{
    SiteList &l = m_list;
    SiteList &p = part.m_list;
    if (p.m_offsets.size() < 2)
        return;
    if (l.m_offsets.empty())
        l.m_offsets.push_back(0);
    const auto base = quint32(l.m_offsets.size() - 1);
    const auto arenaBase = quint32(l.m_arena.size());
    l.m_arena += p.m_arena;
    std::string().swap(p.m_arena);
    for (size_t i = 1; i < p.m_offsets.size(); ++i)
        l.m_offsets.push_back(p.m_offsets[i] + arenaBase);
    for (const SiteList::Slot &s : p.m_slots)
        l.m_slots.push_back({s.hash, s.position + base, s.record + arenaBase});
    l.m_hasPorts = l.m_hasPorts || p.m_hasPorts;
    l.m_hasPlain = l.m_hasPlain || p.m_hasPlain;
    if (l.m_filter.size() == p.m_filter.size()) {
        for (size_t i = 0; i < l.m_filter.size(); ++i)
            l.m_filter[i] |= p.m_filter[i];
    } else {
        // Without the part's hosts in it the filter would turn them away: none at all.
        l.m_filter.clear();
    }
    part.m_list = SiteList();
}

SiteList SiteListBuilder::finish()
{
    SiteList l = std::move(m_list);
    m_list = SiteList();
    l.index();
    return l;
}

void SiteList::setThreadedSortFromForTests(size_t count)
{
    threadedSortFrom = count;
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

std::string_view SiteList::key(const Slot &slot) const
{
    const char *p = m_arena.data() + slot.record + 1;
    const size_t length = readCount(p);
    return std::string_view(p, length);
}

QString SiteList::entry(qsizetype position) const
{
    if (position < 0 || position >= size())
        return QString();
    const char *p = m_arena.data() + m_offsets[size_t(position)];
    const char *end = m_arena.data() + m_offsets[size_t(position) + 1];
    const auto tag = quint8(*p++);
    const size_t keyLength = readCount(p);
    switch (tag >> 2) {
    case SameAsKey:
        return decode(std::string_view(p, keyLength));
    case KeyWithoutSlash:
        return decode(std::string_view(p, keyLength - 1));
    default:
        return decode(std::string_view(p + keyLength, size_t(end - p) - keyLength));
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
    // A copy to give back a little slack would double the list for a moment.
    if (m_arena.capacity() - m_arena.size() > m_arena.size() / 8)
        m_arena.shrink_to_fit();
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
    // Then each site by key, list order kept among equal keys; a long list in parts on threads
    // of their own, each part ending where a site ends.
    m_links.assign(n, kNone);
    auto sortSites = [this](size_t from, size_t to) {
        for (size_t first = from; first < to;) {
            size_t last = first + 1;
            while (last < to && m_slots[last].hash == m_slots[first].hash)
                ++last;
            if (last - first > 1) {
                std::stable_sort(m_slots.begin() + qsizetype(first),
                                 m_slots.begin() + qsizetype(last),
                                 [this](const Slot &a, const Slot &b) { return key(a) < key(b); });
                link(first, last);
            }
            first = last;
        }
    };
    const size_t threads =
        n < threadedSortFrom
            ? 1
            : std::min<size_t>(8, std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> running;
    size_t from = 0;
    for (size_t t = 1; t <= threads; ++t) {
        size_t to = t == threads ? n : n * t / threads;
        while (to < n && to > from && m_slots[to].hash == m_slots[to - 1].hash)
            ++to;
        if (to <= from)
            continue;
        if (t == threads)
            sortSites(from, to);
        else
            running.emplace_back(sortSites, from, to);
        from = to;
    }
    for (std::thread &t : running)
        t.join();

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
        const std::string_view k = key(m_slots[i]);
        if (previous != kNone && key(m_slots[previous]) == k) {
            m_links[i] = previous | kSameKey;
            continue;
        }
        while (!chain.empty() && !isPrefix(key(m_slots[chain.back()]), k))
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
    const auto after = std::upper_bound(
        lo, hi, wanted, [this](std::string_view w, const Slot &s) { return w < key(s); });
    if (after == lo)
        return -1;
    quint32 s = quint32((after - 1) - m_slots.begin());
    if (m_links[s] != kNone && (m_links[s] & kSameKey))
        s = m_links[s] & ~kSameKey;
    // Every key of the site that begins the wanted key also begins this one, and is no longer
    // than what the two share.
    const size_t shared = commonPrefix(key(m_slots[s]), wanted);
    while (s != kNone && key(m_slots[s]).size() > shared)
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
    // A host that no entry names is told at once, most often.
    const bool hostNamed =
        query.m_keyCount > 0 &&
        (m_filter.empty() || (m_filter[filterWord(query.m_hostHash, m_filterShift)] &
                              filterBits(query.m_hostHash)) == filterBits(query.m_hostHash));
    for (int i = 0; hostNamed && i < query.m_keyCount; ++i) {
        const SiteQuery::Key &k = query.m_keys[i];
        if (!k.withPort || m_hasPorts)
            consider(firstInSite(k.hash, query.key(k)));
    }
    if (m_hasPlain)
        consider(firstInSite(0, std::string_view(query.m_text).substr(0, query.m_plainLength)));
    return best;
}

size_t SiteList::memoryBytes() const
{
    return m_arena.capacity() + m_filter.capacity() * sizeof(quint64) +
           m_offsets.capacity() * sizeof(quint32) + m_slots.capacity() * sizeof(Slot) +
           m_links.capacity() * sizeof(quint32) + m_directory.capacity() * sizeof(quint32);
}
