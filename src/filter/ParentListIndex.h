#pragma once

#include "filter/SiteList.h"

#include <QObject>

class ParentSiteList;
class ParentSiteModel;

// The parent's site list as an indexed SiteList of its addresses, in the list's current order
// (the order of its active index), so that the first covering entry is the record a scan of the
// table from the top would stop at. Every insert, edit, delete and re-sort of the table marks the
// index out of date; the next lookup makes it again from the table.
class ParentListIndex : public QObject {
    Q_OBJECT
public:
    explicit ParentListIndex(const ParentSiteModel &table, QObject *parent = nullptr);

    // The one index of a parent's list, made at the first call and owned by the list.
    static ParentListIndex &of(ParentSiteList &list);

    // The addresses by row; position = row.
    const SiteList &list() const;

private:
    void outOfDate() { m_stale = true; }

    const ParentSiteModel &m_table;
    mutable SiteList m_list;
    mutable bool m_stale = true;
};
