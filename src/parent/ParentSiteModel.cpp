#include "parent/ParentSiteModel.h"

#include <QHash>
#include <algorithm>
#include <numeric>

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
    return text(index.row(), Column(index.column())).toString();
}

bool ParentSiteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row();
    const Column column = Column(index.column());
    const QString text = SitesFile::limit(value.toString());
    if (QAnyStringView::equal(this->text(row, column), text))
        return true;
    const quint32 moved = m_rows.at(row);
    m_store.set(moved, field(column), text);
    m_untidy = true;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit modified();
    if (column != m_sortColumn)
        return true;

    // A changed key moves its record to its place in the index, as a posted edit would: its
    // place among the other rows, which are still in order.
    const auto sortsBefore = [this](quint32 a, quint32 b) { return before(a, b); };
    const auto rowAt = m_rows.begin() + row;
    const int target =
        int(std::lower_bound(m_rows.begin(), rowAt, moved, sortsBefore) - m_rows.begin()) +
        int(std::lower_bound(rowAt + 1, m_rows.end(), moved, sortsBefore) - (rowAt + 1));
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

bool ParentSiteModel::before(quint32 a, quint32 b) const
{
    const SiteRecordStore::Field f = field(m_sortColumn);
    const int c =
        QAnyStringView::compare(m_store.text(a, f), m_store.text(b, f), Qt::CaseSensitive);
    return c != 0 ? c < 0 : a < b;
}

void ParentSiteModel::sortRows(QList<quint32> &rows, const SiteRecordStore &records, Column column)
{
    const SiteRecordStore::Field f = field(column);
    // Places are sequence numbers, so equal keys keep the order the records came in.
    std::sort(rows.begin(), rows.end(), [&records, f](quint32 a, quint32 b) {
        const int c =
            QAnyStringView::compare(records.text(a, f), records.text(b, f), Qt::CaseSensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

ParentSiteModel::Rows::Rows(SiteRecordStore records, Column column)
    : m_records(std::move(records))
    , m_column(column)
{
    m_order.resize(m_records.size());
    std::iota(m_order.begin(), m_order.end(), quint32(0));
    sortRows(m_order, m_records, column);
}

void ParentSiteModel::setRecords(const QList<SiteRecord> &records)
{
    setRecords(SiteRecordStore::from(records));
}

void ParentSiteModel::setRecords(SiteRecordStore records)
{
    setRows(Rows(std::move(records), m_sortColumn));
}

void ParentSiteModel::setRows(Rows rows)
{
    beginResetModel();
    m_store = std::move(rows.m_records);
    m_rows = std::move(rows.m_order);
    m_untidy = false;
    if (rows.m_column != m_sortColumn)
        sortRows(m_rows, m_store, m_sortColumn);
    endResetModel();
    moveCurrentTo(m_rows.isEmpty() ? -1 : 0, true);
}

SiteRecordStore ParentSiteModel::records() const
{
    if (m_untidy || m_store.size() != m_rows.size()) {
        // The records still shown, in the order they came in; their new places keep that order.
        QList<quint32> bySeq = m_rows;
        std::sort(bySeq.begin(), bySeq.end());
        QList<quint32> newPlace(m_store.size());
        for (qsizetype i = 0; i < bySeq.size(); ++i)
            newPlace[bySeq.at(i)] = quint32(i);
        m_store = m_store.picked(bySeq);
        for (quint32 &place : m_rows)
            place = newPlace.at(place);
        m_untidy = false;
    }
    return m_store;
}

int ParentSiteModel::insert(const SiteRecord &record)
{
    const auto place = quint32(m_store.size());
    m_store.append(record);
    const int at = int(std::lower_bound(m_rows.begin(), m_rows.end(), place,
                                        [this](quint32 a, quint32 b) { return before(a, b); }) -
                       m_rows.begin());
    beginInsertRows({}, at, at);
    m_rows.insert(at, place);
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
    QList<quint32> oldPlaces;
    oldPlaces.reserve(oldIndexes.size());
    for (const QModelIndex &i : oldIndexes)
        oldPlaces.append(m_rows.at(i.row()));
    const bool onRecord = m_current >= 0 && m_current < m_rows.size();
    const quint32 currentPlace = onRecord ? m_rows.at(m_current) : 0;

    m_sortColumn = column;
    sortRows(m_rows, m_store, m_sortColumn);

    QHash<quint32, int> rowOf;
    rowOf.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        rowOf.insert(m_rows.at(r), r);
    QModelIndexList newIndexes;
    newIndexes.reserve(oldIndexes.size());
    for (qsizetype i = 0; i < oldIndexes.size(); ++i)
        newIndexes.append(index(rowOf.value(oldPlaces.at(i)), oldIndexes.at(i).column()));
    changePersistentIndexList(oldIndexes, newIndexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (onRecord)
        moveCurrentTo(rowOf.value(currentPlace), false);
}

int ParentSiteModel::lowerBound(const QString &text) const
{
    const SiteRecordStore::Field f = field(m_sortColumn);
    return int(std::partition_point(m_rows.begin(), m_rows.end(),
                                    [this, f, &text](quint32 place) {
                                        return QAnyStringView::compare(m_store.text(place, f), text,
                                                                       Qt::CaseSensitive) < 0;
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
