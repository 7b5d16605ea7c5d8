#include "filter/SafeSitesIndex.h"

#include "filter/SiteCoverage.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

size_t roundUpToPowerOfTwo(size_t n)
{
    size_t c = 16;
    while (c < n)
        c <<= 1;
    return c;
}

constexpr quint64 kFnvBasis = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;

// The key of a prefix entry: its text with a to z upper-cased, and its length.
quint64 prefixKey(quint64 runningHash, qsizetype length)
{
    quint64 h = runningHash ^ (quint64(length) * 0x9e3779b97f4a7c15ull);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return h;
}

quint64 prefixHash(QStringView text)
{
    quint64 h = kFnvBasis;
    for (QChar c : text) {
        h ^= Text::upperAsciiChar(c.unicode());
        h *= kFnvPrime;
    }
    return prefixKey(h, text.size());
}

} // namespace

const SafeSitesIndex::Slot *SafeSitesIndex::Table::find(quint64 hash) const
{
    if (cells.empty())
        return nullptr;
    const quint32 key = quint32(hash ^ (hash >> 32));
    const size_t mask = cells.size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        const Slot &s = cells[i];
        if (s.head == kNone)
            return nullptr;
        if (s.key == key)
            return &s;
    }
}

void SafeSitesIndex::Table::reserve(size_t groups)
{
    const size_t wanted = roundUpToPowerOfTwo(groups * 2);
    if (wanted <= cells.size())
        return;
    std::vector<Slot> old;
    old.swap(cells);
    cells.assign(wanted, Slot());
    const size_t mask = wanted - 1;
    for (const Slot &s : old) {
        if (s.head == kNone)
            continue;
        size_t i = size_t(s.key) & mask;
        while (cells[i].head != kNone)
            i = (i + 1) & mask;
        cells[i] = s;
    }
}

SafeSitesIndex::Slot &SafeSitesIndex::Table::findOrAdd(quint64 hash)
{
    const quint32 key = quint32(hash ^ (hash >> 32));
    // At most half full, so probing always ends at an empty slot.
    if ((used + 1) * 2 > cells.size())
        reserve(used + 1);
    const size_t mask = cells.size() - 1;
    size_t i = key & mask;
    while (cells[i].head != kNone && cells[i].key != key)
        i = (i + 1) & mask;
    if (cells[i].head == kNone) {
        cells[i].key = key;
        ++used;
    }
    return cells[i];
}

void SafeSitesIndex::clear()
{
    m_hosts = Table();
    m_prefixes = Table();
    std::vector<quint32>().swap(m_next);
    m_prefixLengths.clear();
}

void SafeSitesIndex::rebuild(const QStringList &entries)
{
    clear();
    m_next.assign(size_t(entries.size()), kNone);
    m_hosts.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        add(entries, quint32(i));
}

void SafeSitesIndex::appended(const QStringList &entries)
{
    if (entries.isEmpty())
        return;
    m_next.resize(size_t(entries.size()), kNone);
    add(entries, quint32(entries.size() - 1));
}

void SafeSitesIndex::chain(Table &table, quint64 key, quint32 index)
{
    Slot &s = table.findOrAdd(key);
    if (s.head == kNone) {
        s.head = index;
    } else {
        m_next[s.tail] = index;
    }
    s.tail = index;
    m_next[index] = kNone;
}

void SafeSitesIndex::add(const QStringList &entries, quint32 index)
{
    const QStringView e = Text::trimmed(entries.at(index));
    switch (SiteCoverage::kindOf(e)) {
    case SiteCoverage::Kind::Blank:
        return;
    case SiteCoverage::Kind::Url:
        chain(m_hosts, SiteCoverage::hostHash(SiteCoverage::hostOf(e)), index);
        return;
    case SiteCoverage::Kind::Plain: {
        chain(m_prefixes, prefixHash(e), index);
        const auto at = std::lower_bound(m_prefixLengths.begin(), m_prefixLengths.end(), e.size());
        if (at == m_prefixLengths.end() || *at != e.size())
            m_prefixLengths.insert(at, e.size());
        return;
    }
    }
}

qsizetype SafeSitesIndex::firstInChain(const QStringList &entries,
                                       const SiteCoverage::Address &address, quint32 head) const
{
    // The chain runs in list order, so the first entry that covers is the scan's answer.
    for (quint32 i = head; i != kNone; i = m_next[i])
        if (SiteCoverage::covers(address, entries.at(i)))
            return qsizetype(i);
    return -1;
}

qsizetype SafeSitesIndex::firstCovering(const QStringList &entries,
                                        const SiteCoverage::Address &address) const
{
    qsizetype best = -1;
    auto consider = [&best](qsizetype found) {
        if (found >= 0 && (best < 0 || found < best))
            best = found;
    };
    if (address.parts().hasScheme) {
        if (const Slot *s = m_hosts.find(SiteCoverage::hostHash(address.parts().host)))
            consider(firstInChain(entries, address, s->head));
    }
    if (!m_prefixLengths.empty()) {
        const QStringView text = address.trimmed();
        quint64 h = kFnvBasis;
        auto length = m_prefixLengths.begin();
        for (qsizetype i = 0; i < text.size() && length != m_prefixLengths.end(); ++i) {
            h ^= Text::upperAsciiChar(text[i].unicode());
            h *= kFnvPrime;
            if (i + 1 != *length)
                continue;
            ++length;
            if (const Slot *s = m_prefixes.find(prefixKey(h, i + 1)))
                consider(firstInChain(entries, address, s->head));
        }
    }
    return best;
}

size_t SafeSitesIndex::memoryBytes() const
{
    return (m_hosts.cells.capacity() + m_prefixes.cells.capacity()) * sizeof(Slot) +
           m_next.capacity() * sizeof(quint32) + m_prefixLengths.capacity() * sizeof(qsizetype);
}
