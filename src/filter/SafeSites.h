#pragma once

#include "filter/SiteList.h"

#include <QString>
#include <QStringList>

// An in-memory site list: the program's safe list (the lines of DWXSafeSites.txt in file order),
// the sites approved for the run, or a window's approved pages; appended entries follow the
// assigned lines. Entries are kept as read; they are trimmed only when
// compared. The lines are held compactly and indexed (SiteList), so that a lookup costs about
// the same for a list of ten million lines as for a short one; the few approvals have an index
// of their own, made again at the first lookup after an approval.
class SafeSites {
public:
    bool isEmpty() const { return size() == 0; }
    qsizetype size() const { return m_list.size() + m_approved.size(); }
    // The entry at a position, in list order: the file's lines, then the approvals.
    QString entry(qsizetype position) const;
    // Every entry as a string: meant for short lists (a million lines would take 150 MB).
    QStringList toStringList() const;

    void append(const QString &entry);
    // Replaces the whole content (a load from the file or a downloaded list).
    void assign(SiteList lines);
    void assign(const QStringList &lines) { assign(SiteList::fromEntries(lines)); }
    void clear();

    // The position of the first entry, in list order, that covers address (urlStartsWith);
    // -1 when none does.
    qsizetype firstCovering(const SiteQuery &query) const;
    qsizetype firstCovering(const QString &address) const
    {
        return firstCovering(SiteQuery(address));
    }
    bool covers(const QString &address) const { return firstCovering(address) >= 0; }

    // Changes with every change of the content, so that a load begun earlier can tell that the
    // list has been replaced or added to meanwhile.
    quint64 generation() const { return m_generation; }

    // Bytes held by the list with its index.
    size_t memoryBytes() const { return m_list.memoryBytes() + m_approvedIndex.memoryBytes(); }

private:
    SiteList m_list;
    QStringList m_approved;
    mutable SiteList m_approvedIndex;
    mutable bool m_approvedStale = false;
    quint64 m_generation = 0;
};
