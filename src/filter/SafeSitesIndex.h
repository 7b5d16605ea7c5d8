#pragma once

#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace SiteCoverage {
class Address;
}

// An index over a safe site list that finds the first entry covering an address, exactly as a
// scan from the top would, without looking at the entries of other hosts. Entries that hold
// "://" are grouped by host; the others (prefixes such as "about:blank") by their length and
// text. The index keeps positions only and reads the entries from the list it was given.
class SafeSitesIndex {
public:
    void clear();
    void rebuild(const QStringList &entries);
    // entries.last() was just appended.
    void appended(const QStringList &entries);

    // The position of the first covering entry; -1 when none covers the address.
    qsizetype firstCovering(const QStringList &entries, const SiteCoverage::Address &address) const;

    // Bytes the index holds beside the entries.
    size_t memoryBytes() const;

private:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    // One group of entries with the same key, chained in list order through m_next. Keys that
    // collide share a group; every candidate is checked against the rule anyway.
    struct Slot {
        quint32 key = 0;
        quint32 head = kNone;
        quint32 tail = kNone;
    };
    struct Table {
        std::vector<Slot> cells;
        size_t used = 0;
        const Slot *find(quint64 hash) const;
        Slot &findOrAdd(quint64 hash);
        void reserve(size_t groups);
    };

    void add(const QStringList &entries, quint32 index);
    void chain(Table &table, quint64 hash, quint32 index);
    qsizetype firstInChain(const QStringList &entries, const SiteCoverage::Address &address,
                           quint32 head) const;

    Table m_hosts;
    Table m_prefixes;
    std::vector<quint32> m_next;
    // The distinct lengths of the prefix entries, ascending.
    std::vector<qsizetype> m_prefixLengths;
};
