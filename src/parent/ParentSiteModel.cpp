#include "parent/ParentSiteModel.h"

#include <QHash>
#include <algorithm>

ParentSiteModel::ParentSiteModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

int ParentSiteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ParentSiteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ParentSiteModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const SiteRecord &r = m_rows.at(index.row()).record;
    return index.column() == URLColumn ? r.url : r.title;
}

bool ParentSiteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row();
    const QString text = SitesFile::limit(value.toString());
    SiteRecord &r = m_rows[row].record;
    QString &field = index.column() == URLColumn ? r.url : r.title;
    if (field == text)
        return true;
    field = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit modified();
    if (index.column() != m_sortColumn)
        return true;

    // A changed key moves its record to its place in the index, as a posted edit would.
    const Row moved = m_rows.at(row);
    QList<Row> others = m_rows;
    others.removeAt(row);
    const int target =
        int(std::lower_bound(others.begin(), others.end(), moved,
                             [this](const Row &a, const Row &b) { return before(a, b); }) -
            others.begin());
    if (target == row)
        return true;
    beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
    m_rows.move(row, target);
    endMoveRows();
    int cur = m_current;
    if (cur == row)
        cur = target;
    else if (row < cur && cur <= target)
        --cur;
    else if (target <= cur && cur < row)
        ++cur;
    moveCurrentTo(cur, false);
    return true;
}

QVariant ParentSiteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == URLColumn ? QStringLiteral("Web Address") : QStringLiteral("Title");
    if (role == FieldNameRole)
        return section == URLColumn ? QStringLiteral("cdsSitesURL")
                                    : QStringLiteral("cdsSitesTitle");
    return {};
}

Qt::ItemFlags ParentSiteModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

const QString &ParentSiteModel::key(const Row &row) const
{
    return m_sortColumn == URLColumn ? row.record.url : row.record.title;
}

bool ParentSiteModel::before(const Row &a, const Row &b) const
{
    const int c = QString::compare(key(a), key(b), Qt::CaseSensitive);
    return c != 0 ? c < 0 : a.seq < b.seq;
}

void ParentSiteModel::sortRows(QList<Row> &rows, Column column)
{
    const auto key = [column](const Row &r) -> const QString & {
        return column == URLColumn ? r.record.url : r.record.title;
    };
    std::stable_sort(rows.begin(), rows.end(), [&key](const Row &a, const Row &b) {
        const int c = QString::compare(key(a), key(b), Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.seq < b.seq;
    });
}

ParentSiteModel::Rows::Rows(const QList<SiteRecord> &records, Column column)
    : m_column(column)
{
    m_rows.reserve(records.size());
    quint64 seq = 0;
    for (const SiteRecord &r : records)
        m_rows.append({{SitesFile::limit(r.url), SitesFile::limit(r.title)}, seq++});
    sortRows(m_rows, column);
}

void ParentSiteModel::setRecords(const QList<SiteRecord> &records)
{
    setRows(Rows(records, m_sortColumn));
}

void ParentSiteModel::setRows(Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows.m_rows);
    m_nextSeq = quint64(m_rows.size());
    if (rows.m_column != m_sortColumn)
        sortRows(m_rows, m_sortColumn);
    endResetModel();
    moveCurrentTo(m_rows.isEmpty() ? -1 : 0, true);
}

QList<SiteRecord> ParentSiteModel::records() const
{
    QList<Row> bySeq = m_rows;
    std::sort(bySeq.begin(), bySeq.end(), [](const Row &a, const Row &b) { return a.seq < b.seq; });
    QList<SiteRecord> out;
    out.reserve(bySeq.size());
    for (const Row &r : bySeq)
        out.append(r.record);
    return out;
}

int ParentSiteModel::insert(const SiteRecord &record)
{
    const Row row{{SitesFile::limit(record.url), SitesFile::limit(record.title)}, m_nextSeq++};
    const int at =
        int(std::lower_bound(m_rows.begin(), m_rows.end(), row,
                             [this](const Row &a, const Row &b) { return before(a, b); }) -
            m_rows.begin());
    beginInsertRows({}, at, at);
    m_rows.insert(at, row);
    endInsertRows();
    emit modified();
    moveCurrentTo(at, true);
    return at;
}

void ParentSiteModel::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit modified();
    int cur = m_current;
    if (row < cur)
        --cur;
    // The cursor goes to the record that followed, or to the new last one.
    if (cur >= m_rows.size() && cur > row)
        cur = int(m_rows.size());
    else if (cur >= m_rows.size())
        cur = int(m_rows.size()) - 1;
    moveCurrentTo(cur, cur == row || row == m_current);
}

void ParentSiteModel::setSortColumn(Column column)
{
    if (column == m_sortColumn)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList oldIndexes = persistentIndexList();
    QList<quint64> oldSeqs;
    oldSeqs.reserve(oldIndexes.size());
    for (const QModelIndex &i : oldIndexes)
        oldSeqs.append(m_rows.at(i.row()).seq);
    const bool onRecord = m_current >= 0 && m_current < m_rows.size();
    const quint64 currentSeq = onRecord ? m_rows.at(m_current).seq : 0;

    m_sortColumn = column;
    sortRows(m_rows, m_sortColumn);

    QHash<quint64, int> rowOf;
    for (int r = 0; r < m_rows.size(); ++r)
        rowOf.insert(m_rows.at(r).seq, r);
    QModelIndexList newIndexes;
    newIndexes.reserve(oldIndexes.size());
    for (qsizetype i = 0; i < oldIndexes.size(); ++i)
        newIndexes.append(index(rowOf.value(oldSeqs.at(i)), oldIndexes.at(i).column()));
    changePersistentIndexList(oldIndexes, newIndexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (onRecord)
        moveCurrentTo(rowOf.value(currentSeq), false);
}

int ParentSiteModel::lowerBound(const QString &text) const
{
    return int(std::partition_point(m_rows.begin(), m_rows.end(),
                                    [this, &text](const Row &r) {
                                        return QString::compare(key(r), text, Qt::CaseSensitive) <
                                               0;
                                    }) -
               m_rows.begin());
}

void ParentSiteModel::setCurrent(int row)
{
    moveCurrentTo(std::clamp(row, -1, int(m_rows.size())), false);
}

void ParentSiteModel::moveCurrentTo(int row, bool always)
{
    if (row == m_current && !always)
        return;
    m_current = row;
    emit currentChanged(row);
}
