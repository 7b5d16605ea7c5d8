#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>

// One entry of the parent's site list.
struct SiteRecord {
    QString url;
    QString title;
    friend bool operator==(const SiteRecord &, const SiteRecord &) = default;
};

// Site records kept compactly, in the order they were appended: every text in one byte arena,
// in Latin-1 when each of its UTF-16 units fits in a byte (nearly every address and most titles),
// else as its UTF-16 units, so that each text comes back exactly as it went in. A record costs 8
// bytes beside its text, where a SiteRecord holds two strings of their own on the heap. Copies
// share the arena until one of them changes.
//
// Every text is cut to the file's 255 characters (SitesFile::limit) as it comes in: the store
// holds what Sites.cds can hold.
class SiteRecordStore {
public:
    enum Field { URL = 0, Title = 1 };

    static SiteRecordStore from(const QList<SiteRecord> &records);
    QList<SiteRecord> toList() const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // Room for this many records with this many bytes of text in all.
    void reserve(qsizetype records, qsizetype textBytes);
    // Gives back the room reserved and not used.
    void squeeze();

    // A view of a UTF-8 text is read as UTF-8; a Latin-1 or UTF-16 one is taken as it is.
    void append(QAnyStringView url, QAnyStringView title);
    void append(const SiteRecord &record) { append(record.url, record.title); }
    // Record i of another store (or of this one), its texts copied as they are kept.
    void appendFrom(const SiteRecordStore &from, qsizetype i);
    // Replaces one text of record i. The old text's bytes stay in the arena (see picked).
    void set(qsizetype i, Field field, QAnyStringView text);

    // The text as kept, a Latin-1 or UTF-16 view into the arena, valid until the store changes.
    QAnyStringView text(qsizetype i, Field field) const;
    QString string(qsizetype i, Field field) const { return text(i, field).toString(); }
    SiteRecord at(qsizetype i) const { return {string(i, URL), string(i, Title)}; }

    // The records at these positions, in this order, in an arena of their own.
    SiteRecordStore picked(const QList<quint32> &positions) const;

    // The same texts in the same order.
    friend bool operator==(const SiteRecordStore &a, const SiteRecordStore &b);

private:
    // A text's length in units; with kWide its units are UTF-16, else Latin-1 bytes.
    static constexpr quint16 kWide = 0x8000;
    struct Entry {
        // The arena's end when the record was written: the address begins there, the title
        // right after it, each at the next even byte when it is UTF-16.
        quint32 at;
        quint16 urlUnits;
        quint16 titleUnits;
    };
    static qsizetype bytesOf(quint16 units)
    {
        return (units & kWide) ? 2 * qsizetype(units & ~kWide) : qsizetype(units);
    }
    // Where a text whose place would be at begins: a UTF-16 text at an even byte.
    static qsizetype startOf(qsizetype at, quint16 units)
    {
        return (units & kWide) ? (at + 1) & ~qsizetype(1) : at;
    }
    QAnyStringView view(qsizetype at, quint16 units) const;
    // Appends a text cut to the file's length, in Latin-1 when every unit fits; its length.
    quint16 write(QAnyStringView text);

    QByteArray m_arena;
    QList<Entry> m_entries;
};
