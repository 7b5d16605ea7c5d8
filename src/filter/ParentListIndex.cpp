#include "filter/ParentListIndex.h"

#include "parent/ParentSiteList.h"
#include "parent/ParentSiteModel.h"

#include <type_traits>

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
            // The table keeps nearly every address in Latin-1, and the builder takes an ASCII one
            // as its bytes, with no string made for it.
            m_table.text(row, ParentSiteModel::URLColumn).visit([&builder](auto text) {
                if constexpr (std::is_same_v<decltype(text), QUtf8StringView>)
                    builder.add(text.toString());
                else
                    builder.add(text);
            });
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
