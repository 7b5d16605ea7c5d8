#pragma once

#include <QString>
#include <QStringList>

// A window's in-memory safe site list: the lines of DWXSafeSites.txt in file order, followed by
// the addresses approved during this run. Entries are kept as read; they are trimmed only when
// compared.
class SafeSites {
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QStringList &entries() const { return m_entries; }

    void append(const QString &entry);
    // Replaces the whole content (a load from the file or a downloaded list).
    void assign(const QStringList &entries);
    void clear();

private:
    QStringList m_entries;
};
