#include "filter/ParentListIndex.h"

#include "parent/ParentSiteList.h"
#include "parent/ParentSiteModel.h"

ParentListIndex::ParentListIndex(const ParentSiteModel &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    // Every change of rows, values or order; a lookup that follows sees the table as it is.
    connect(&table, &QAbstractItemModel::rowsInserted, this, &ParentListIndex::outOfDate);
    connect(&table, &QAbstractItemModel::rowsRemoved, this, &ParentListIndex::outOfDate);
    connect(&table, &QAbstractItemModel::rowsMoved, this, &ParentListIndex::outOfDate);
    connect(&table, &QAbstractItemModel::dataChanged, this, &ParentListIndex::outOfDate);
    connect(&table, &QAbstractItemModel::layoutChanged, this, &ParentListIndex::outOfDate);
    connect(&table, &QAbstractItemModel::modelReset, this, &ParentListIndex::outOfDate);
}

const SiteList &ParentListIndex::list() const
{
    if (m_stale) {
        SiteListBuilder builder;
        const int n = m_table.rowCount();
        builder.reserve(n, qsizetype(n) * 32);
        for (int row = 0; row < n; ++row)
            builder.add(m_table.at(row).url);
        m_list = builder.finish();
        m_stale = false;
    }
    return m_list;
}

ParentListIndex &ParentListIndex::of(ParentSiteList &list)
{
    if (auto *index = list.findChild<ParentListIndex *>(QString(), Qt::FindDirectChildrenOnly))
        return *index;
    return *new ParentListIndex(list.table(), &list);
}
