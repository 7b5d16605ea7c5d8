#include "parent/SiteRecordStore.h"

#include "parent/SitesFile.h"

#include <algorithm>
#include <type_traits>

SiteRecordStore SiteRecordStore::from(const QList<SiteRecord> &records)
{
    SiteRecordStore store;
    qsizetype bytes = 0;
    for (const SiteRecord &r : records)
        bytes += r.url.size() + r.title.size();
    store.reserve(records.size(), bytes);
    for (const SiteRecord &r : records)
        store.append(r);
    return store;
}

QList<SiteRecord> SiteRecordStore::toList() const
{
    QList<SiteRecord> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

void SiteRecordStore::reserve(qsizetype records, qsizetype textBytes)
{
    m_entries.reserve(records);
    m_arena.reserve(textBytes);
}

void SiteRecordStore::squeeze()
{
    m_entries.squeeze();
    m_arena.squeeze();
}

QAnyStringView SiteRecordStore::view(qsizetype at, quint16 units) const
{
    const char *p = m_arena.constData() + startOf(at, units);
    if (units & kWide)
        return QStringView(reinterpret_cast<const char16_t *>(p), qsizetype(units & ~kWide));
    return QLatin1StringView(p, qsizetype(units));
}

QAnyStringView SiteRecordStore::text(qsizetype i, Field field) const
{
    const Entry &e = m_entries.at(i);
    if (field == URL)
        return view(e.at, e.urlUnits);
    return view(startOf(e.at, e.urlUnits) + bytesOf(e.urlUnits), e.titleUnits);
}

quint16 SiteRecordStore::write(QAnyStringView text)
{
    return text.visit([this](auto v) -> quint16 {
        using View = decltype(v);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            const qsizetype n = std::min<qsizetype>(v.size(), SitesFile::MaxChars);
            m_arena.append(v.data(), n);
            return quint16(n);
        } else if constexpr (std::is_same_v<View, QStringView>) {
            const QStringView cut = v.first(SitesFile::limitedSize(v));
            if (std::all_of(cut.begin(), cut.end(), [](QChar c) { return c.unicode() < 0x100; })) {
                const qsizetype at = m_arena.size();
                m_arena.resize(at + cut.size());
                char *out = m_arena.data() + at;
                for (QChar c : cut)
                    *out++ = char(c.unicode());
                return quint16(cut.size());
            }
            // Kept at an even byte, so that it can be read in place as UTF-16.
            Q_ASSERT((quintptr(m_arena.constData()) & 1) == 0);
            if (m_arena.size() % 2)
                m_arena.append('\0');
            m_arena.append(reinterpret_cast<const char *>(cut.utf16()), 2 * cut.size());
            return quint16(cut.size() | kWide);
        } else {
            return write(v.toString()); // UTF-8
        }
    });
}

void SiteRecordStore::append(QAnyStringView url, QAnyStringView title)
{
    Entry e;
    e.at = quint32(m_arena.size());
    e.urlUnits = write(url);
    e.titleUnits = write(title);
    m_entries.append(e);
}

void SiteRecordStore::appendFrom(const SiteRecordStore &from, qsizetype i)
{
    const Entry &e = from.m_entries.at(i);
    // Room first, so that views into this very arena stay where they are while they are copied.
    m_arena.reserve(m_arena.size() + bytesOf(e.urlUnits) + bytesOf(e.titleUnits) + 2);
    append(from.text(i, URL), from.text(i, Title));
}

void SiteRecordStore::set(qsizetype i, Field field, QAnyStringView text)
{
    // Both texts are written anew, after the arena's end; the views are copied first, since
    // either may point into the arena.
    const QString value = text.toString();
    const QString other = string(i, field == URL ? Title : URL);
    Entry e;
    e.at = quint32(m_arena.size());
    e.urlUnits = write(field == URL ? value : other);
    e.titleUnits = write(field == URL ? other : value);
    m_entries[i] = e;
}

SiteRecordStore SiteRecordStore::picked(const QList<quint32> &positions) const
{
    SiteRecordStore out;
    qsizetype bytes = 0;
    for (quint32 p : positions)
        bytes += bytesOf(m_entries.at(p).urlUnits) + bytesOf(m_entries.at(p).titleUnits) + 2;
    out.reserve(positions.size(), bytes);
    for (quint32 p : positions)
        out.appendFrom(*this, p);
    return out;
}

bool operator==(const SiteRecordStore &a, const SiteRecordStore &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!QAnyStringView::equal(a.text(i, SiteRecordStore::URL),
                                   b.text(i, SiteRecordStore::URL)) ||
            !QAnyStringView::equal(a.text(i, SiteRecordStore::Title),
                                   b.text(i, SiteRecordStore::Title)))
            return false;
    return true;
}
