#pragma once

#include "filter/SafeSitesIndex.h"

#include <QString>
#include <QStringList>

// A window's in-memory safe site list: the lines of DWXSafeSites.txt in file order, followed by
// the addresses approved during this run. Entries are kept as read; they are trimmed only when
// compared. An index follows every change, so that a lookup costs the same for a list of a
// million entries as for a short one.
class SafeSites {
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QStringList &entries() const { return m_entries; }

    void append(const QString &entry);
    // Replaces the whole content (a load from the file or a downloaded list).
    void assign(const QStringList &entries);
    void clear();

    // The position of the first entry, in list order, that covers address (urlStartsWith);
    // -1 when none does.
    qsizetype firstCovering(const QString &address) const;
    bool covers(const QString &address) const { return firstCovering(address) >= 0; }
    // The same answer by trying every entry from the top, without the index.
    qsizetype firstCoveringByScan(const QString &address) const;

    // Bytes the index takes beside the entries.
    size_t indexBytes() const { return m_index.memoryBytes(); }

private:
    QStringList m_entries;
    SafeSitesIndex m_index;
};
