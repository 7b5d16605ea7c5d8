#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Offers the whole 2 MB pages inside a block that nothing has written yet to the kernel for 2 MB
// pages, so that its first writes take one fault a page instead of 512, and later reads one entry
// of the processor's address cache.
void offerLargePages(const void *data, size_t bytes);

// An allocator that leaves a vector's new elements of a trivial type as they are (resize writes no
// zeros): a big list's arrays are made to their full size and then filled on several threads,
// which would otherwise wait for one thread to clear hundreds of megabytes first. A block of 4 MB
// or more is offered for 2 MB pages before it is written: on 10,000,000 lines the load then spent
// a quarter less time, most of it in the kernel's page faults, also with the memory full of the
// file cache (the kernel then compacts memory to find the pages).
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U> &) {}
    T *allocate(size_t n)
    {
        T *p = std::allocator<T>::allocate(n);
        if (n * sizeof(T) >= (size_t(4) << 20))
            offerLargePages(p, n * sizeof(T));
        return p;
    }
    template <typename U> void construct(U *p) { ::new (static_cast<void *>(p)) U; }
    template <typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// An allocator for the arrays a lookup reads at random places: a block of 1 MB or more starts on
// a 2 MB boundary and is offered to the kernel for 2 MB pages before it is first written, so
// that reading it takes one entry of the processor's address cache, not hundreds.
template <typename T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U> &) {}
    T *allocate(size_t n);
    void deallocate(T *p, size_t n);
    friend bool operator==(const LargePageAllocator &, const LargePageAllocator &) { return true; }
};

// An address taken apart once into the keys the index compares with (see SiteList). One query
// serves every list a classification asks. An address in ASCII (what the engine gives) is split
// in its bytes, in a buffer inside the query; a key's text is only written out when some list's
// host filter lets it through.
class SiteQuery {
public:
    explicit SiteQuery(const QString &address)
        : SiteQuery(QStringView(address))
    {}
    explicit SiteQuery(QStringView address);

private:
    friend class SiteList;
    // Bytes of m_text.
    struct Piece {
        quint32 at;
        quint32 length;
    };
    // A key an entry that holds "://" must begin with: one for each protocol and port that can
    // cover the address (its own protocol, and http for https; no port, and the port it
    // connects to).
    // Set by makeKeys only (left unset before, so that making a query clears no array).
    struct Key {
        quint32 hash;       // of its site
        quint64 filterBits; // in the host's word of a list's host filter
        bool http;          // the http key of an https address
        bool withPort;
        mutable Piece text; // written at the first use
    };
    // Splits the ASCII text at m_text[from..] (the trimmed address in lower case, backslashes
    // read as slashes).
    void splitInBytes(QStringView trimmed, quint32 from);
    void splitInUnits(QStringView trimmed);
    // Splits m_split's path, document and parameters into m_path, once.
    void splitPathOnce() const;
    // The keys' hashes, made at the first lookup that needs them (while the host's word of the
    // filter is on its way from memory).
    void makeKeys() const;
    Piece append(std::string_view bytes);
    std::string_view bytes(const Piece &p) const
    {
        return std::string_view(m_text.constData() + p.at, p.length);
    }
    std::string_view key(const Key &k) const;

    mutable QVarLengthArray<char, 512> m_text;
    // What the keys are made of.
    Piece m_protocol{0, 0};
    bool m_hasUserInfo = false;
    Piece m_userInfo{0, 0};
    Piece m_host{0, 0};
    Piece m_port{0, 0}; // the port connected to, written out when the address names none
    mutable Piece m_path[3]{}; // path, document, parameters, set by splitPathOnce
    // The ASCII text split, and the place of the "/" that ends its authority.
    static constexpr quint32 kNoSlash = 0xFFFFFFFFu;
    Piece m_split{0, 0};
    quint32 m_slash = kNoSlash;
    mutable bool m_pathSplit = true;
    bool m_hasScheme = false;
    mutable Key m_keys[4];
    mutable int m_keyCount = -1; // -1 until makeKeys
    quint64 m_hostHash = 0;
    // The key an entry without "://" must begin with: m_text's first bytes.
    quint32 m_plainLength = 0;
};

// A key as the arena keeps it: the common beginning "http://" or "https://" is not written
// out, only told by the record's tag, and comes back here as head; compared, the two pieces are
// one string.
struct StoredKey {
    std::string_view head;
    std::string_view tail;
    size_t size() const { return head.size() + tail.size(); }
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
    // Only these bits of the site hash are kept, so that sites share hashes (for every list and
    // address made after).
    static void setSiteHashMaskForTests(quint32 mask);

    qsizetype size() const { return qsizetype(m_count); }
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
        // With kSameKey, the first slot holding the same key; otherwise the first slot of the
        // longest key of the same site that is a proper prefix of this one, or kNone.
        quint32 link;
    };
    static constexpr quint32 kNone = 0xFFFFFFFFu;
    static constexpr quint32 kSameKey = 0x80000000u;

    StoredKey key(const Slot &slot) const;
    // The record after the one at p, and the entry's own text of the one at p.
    static const char *recordEnd(const char *p);
    static QString recordText(const char *p);
    // Keeps every kMarkEvery-th start of m_offsets in m_marks and lets m_offsets go.
    void keepMarks();
    void index();
    void link(size_t first, size_t last, std::vector<quint32> &chain);
    qsizetype firstInSite(quint32 hash, StoredKey wanted) const;

    // Per entry: a tag byte (kind, how its text is kept and which common beginning its key has
    // and does not write out), the key's length, the key, then, when the text is not the key
    // itself, its length and the text. Each record so tells where the next begins, and a made
    // list keeps only every kMarkEvery-th entry's start (the views and scans that ask for an
    // entry's text walk at most that many records from one): a start for each entry would be
    // 4 bytes an entry more, for no lookup.
    std::vector<char, UninitializedAllocator<char>> m_arena;
    static constexpr size_t kMarkEvery = 16;
    std::vector<quint32> m_marks;
    size_t m_count = 0;
    // While the list is built: every entry's start, and the arena's end.
    std::vector<quint32, UninitializedAllocator<quint32>> m_offsets;
    bool m_hasPorts = false;        // some entry names a port
    // The first bytes of the keys of entries without "://", as a set: most addresses begin
    // with none of them.
    quint64 m_plainStarts[4] = {0, 0, 0, 0};
    // Entries that cover something, by (site hash, key, position).
    std::vector<Slot, UninitializedAllocator<Slot>> m_slots;
    // m_slots index of the first slot whose hash's top bits are at least b, for b = 0 .. 2^bits.
    std::vector<quint32, UninitializedAllocator<quint32>> m_directory;
    int m_directoryShift = 32;
    // A filter over the sites of the entries that hold "://": a host picks a word, each site of
    // the host sets three bits in it; when one of a site's bits is not set, no entry names the
    // site. Empty when the list was built without knowing its size.
    std::vector<quint64, LargePageAllocator<quint64>> m_filter;
    int m_filterShift = 64;
};

// Builds a SiteList entry by entry, in list order.
class SiteListBuilder {
public:
    // Room for about this many entries with this many bytes of text in all; the host filter is
    // made for filterEntries (by default, entries).
    void reserve(qsizetype entries, qsizetype textBytes, qsizetype filterEntries = -1);
    // The same for a part of a list that several threads build at once: the part writes into
    // the host filter of first (reserved before), which join then takes as the list's.
    void reservePart(qsizetype entries, qsizetype textBytes, SiteListBuilder &first);
    // Called on first before its parts' threads start.
    void shareFilter();
    void add(QStringView entry);
    // The same for a text in Latin-1 (an ASCII one read as its bytes).
    void add(QLatin1StringView entry);
    // The same for a line all in ASCII (bytes below 0x80), read without turning it into UTF-16.
    void addAscii(std::string_view entry);
    // The parts' entries one after the other, in one builder; the first part must have room for
    // all of them, and the others must have been reserved as its parts.
    static SiteListBuilder join(std::vector<SiteListBuilder> &parts);
    // The list; the builder starts again empty.
    SiteList finish();

private:
    SiteList m_list;
    void addKey(quint32 position, quint8 kind, std::string_view text, quint32 hash);
    // The most common line of a list, added without its key being made apart: a site and a
    // path in lower case already, with nothing to escape, trim or drop. False for any other.
    bool addPlainSite(std::string_view entry, quint32 position);
    void addToFilter(quint64 hostHash, quint64 filterBits, bool hasPort);
    void flushFilter();

    struct PendingBits {
        quint64 *word = nullptr;
        quint64 bits = 0;
    };
    void writePending(PendingBits &pending);
    static constexpr unsigned kPending = 16;
    PendingBits m_pending[kPending];
    unsigned m_pendingAt = 0;
    // The filter written into: the list's own, or the first part's, shared by the parts'
    // threads (then written atomically).
    quint64 *m_filterWords = nullptr;
    int m_filterShift = 64;
    bool m_filterShared = false;

    std::string m_key;
    std::string m_host;
    std::string m_text;
    std::string m_ascii;
};
