#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

// An address taken apart once into the keys the index compares with (see SiteList). One query
// serves every list a classification asks.
class SiteQuery {
public:
    explicit SiteQuery(const QString &address);

private:
    friend class SiteList;
    // A key an entry that holds "://" must begin with: one for each protocol and port that can
    // cover the address (its own protocol, and http for https; no port, and the port it
    // connects to).
    struct Key {
        quint32 begin = 0;
        quint32 length = 0;
        quint32 hash = 0;
        bool withPort = false;
    };
    std::string_view key(const Key &k) const
    {
        return std::string_view(m_text).substr(k.begin, k.length);
    }

    std::string m_text;
    Key m_keys[4];
    int m_keyCount = 0;
    quint64 m_hostHash = 0;
    // The key an entry without "://" must begin with: m_text's first bytes.
    quint32 m_plainLength = 0;
};

// A site list, compact and indexed: the entries in list order, each turned once, when the list
// is built, into a normalised key (split, ASCII letters in lower case, backslashes read as
// slashes, the host in its ASCII form), all in one byte arena.
//
// An entry covers an address exactly when its key is a prefix of one of the address's keys
// (SiteQuery), the same answer as SiteCoverage::covers gives for the entry's text. The keys are
// sorted by a hash of their site (protocol, user information, host and port) and then by their
// bytes; inside one site, each key knows the longest other key that is a prefix of it. A lookup
// finds the last key not after the address's key by binary search and follows those links to
// every covering entry, without looking at the site's other entries.
//
// Texts are stored as UTF-8; a character beyond the BMP is kept as its two UTF-16 halves, so
// that every string comes back exactly as it went in.
class SiteList {
public:
    static SiteList fromEntries(const QStringList &entries);
    // A list with at least this many covering entries is sorted on several threads (2^20).
    static void setThreadedSortFromForTests(size_t count);

    qsizetype size() const { return qsizetype(m_offsets.empty() ? 0 : m_offsets.size() - 1); }
    bool isEmpty() const { return size() == 0; }
    QString entry(qsizetype position) const;
    QStringList toStringList() const;

    // The position of the first entry in list order that covers the address; -1 when none does.
    qsizetype firstCovering(const SiteQuery &query) const;
    qsizetype firstCovering(const QString &address) const
    {
        return firstCovering(SiteQuery(address));
    }

    // Bytes held by the list, its text and index.
    size_t memoryBytes() const;

private:
    friend class SiteListBuilder;
    struct Slot {
        quint32 hash;
        quint32 position;
        quint32 record; // in m_arena
    };
    static constexpr quint32 kNone = 0xFFFFFFFFu;
    static constexpr quint32 kSameKey = 0x80000000u;

    std::string_view key(const Slot &slot) const;
    void index();
    void link(size_t first, size_t last);
    qsizetype firstInSite(quint32 hash, std::string_view wanted) const;

    // Per entry: a tag byte (kind and how its text is kept), the key's length, the key, then its
    // own text when the text is not the key itself.
    std::string m_arena;
    std::vector<quint32> m_offsets; // size() + 1 starts in m_arena
    bool m_hasPorts = false;        // some entry names a port
    bool m_hasPlain = false;        // some entry holds no "://"
    // Entries that cover something, by (site hash, key, position).
    std::vector<Slot> m_slots;
    // For each slot: with kSameKey, the first slot holding the same key; otherwise the first slot
    // of the longest key of the same site that is a proper prefix of this one, or kNone.
    std::vector<quint32> m_links;
    // m_slots index of the first slot whose hash's top bits are at least b, for b = 0 .. 2^bits.
    std::vector<quint32> m_directory;
    int m_directoryShift = 32;
    // A filter over the hosts of the entries that hold "://": when one of a host's bits is not
    // set, no entry names the host. Empty when the list was built without knowing its size.
    std::vector<quint64> m_filter;
    int m_filterShift = 64;
};

// Builds a SiteList entry by entry, in list order.
class SiteListBuilder {
public:
    // Room for about this many entries with this many bytes of text in all; the host filter is
    // made for filterEntries (by default, entries).
    void reserve(qsizetype entries, qsizetype textBytes, qsizetype filterEntries = -1);
    void add(QStringView entry);
    // Appends the entries of another builder, reserved with the same filterEntries.
    void append(SiteListBuilder &&part);
    // The list; the builder starts again empty.
    SiteList finish();

private:
    SiteList m_list;
    std::string m_key;
    std::string m_host;
    std::string m_text;
};
