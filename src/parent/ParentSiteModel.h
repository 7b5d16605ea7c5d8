#pragma once

#include "parent/SiteRecordStore.h"
#include "parent/SitesFile.h"

#include <QAbstractTableModel>

// The parent's site list as a table model: column 0 is cdsSitesURL ("Web Address"), column 1
// cdsSitesTitle ("Title"). Rows stand in the order of the active index (ascending, case-sensitive
// by code unit, records with equal keys in the order they came in). The one shared cursor lives
// here too, so it follows its record when edits or a new index move it.
//
// The records are kept in a SiteRecordStore, in the order they came in (a record's place there
// is its sequence number), and the rows are those places in the index's order; the strings are
// made when they are asked for. A deleted record and an edited text stay in the store until the
// records are next asked for as a whole (records()).
class ParentSiteModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { URLColumn = 0, TitleColumn = 1 };
    // headerData role giving a column's field name ("cdsSitesURL", "cdsSitesTitle").
    static constexpr int FieldNameRole = Qt::UserRole;

    explicit ParentSiteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Records made into rows and sorted by a column on any thread, for setRows to take.
    class Rows {
    public:
        Rows() = default;
        // Shares the store's texts.
        Rows(SiteRecordStore records, Column column);

    private:
        friend ParentSiteModel;
        SiteRecordStore m_records;
        QList<quint32> m_order;
        Column m_column = TitleColumn;
    };

    SiteRecord at(int row) const { return m_store.at(m_rows.at(row)); }
    // A value as kept, valid until the table changes.
    QAnyStringView text(int row, Column column) const
    {
        return m_store.text(m_rows.at(row), field(column));
    }
    // Replaces every record; the cursor goes to the first row.
    void setRecords(const QList<SiteRecord> &records);
    void setRecords(SiteRecordStore records);
    // The same with rows made ahead (sorted again only when the active column is another).
    void setRows(Rows rows);
    // Every record in the order they came in (the file's order), sharing the table's texts
    // (deleted records and replaced texts are dropped from the table's store first).
    SiteRecordStore records() const;
    // Adds a record (values cut to 255 characters) and puts the cursor on it; returns its row.
    int insert(const SiteRecord &record);
    void remove(int row);

    // The column of the active index.
    Column sortColumn() const { return m_sortColumn; }
    void setSortColumn(Column column);
    // The first row whose key is equal to text or sorts after it; rowCount() when none.
    int lowerBound(const QString &text) const;

    // -1 before the first row, rowCount() past the last.
    int current() const { return m_current; }
    void setCurrent(int row);

signals:
    void currentChanged(int row);
    // Any insert, edit or delete.
    void modified();

private:
    static SiteRecordStore::Field field(Column column)
    {
        return column == URLColumn ? SiteRecordStore::URL : SiteRecordStore::Title;
    }
    // Whether the record at place a sorts before the one at b in the active index.
    bool before(quint32 a, quint32 b) const;
    static void sortRows(QList<quint32> &rows, const SiteRecordStore &records, Column column);
    void moveCurrentTo(int row, bool always);

    // Both are tidied by records(), which leaves the rows and their order as they are.
    mutable SiteRecordStore m_store;
    mutable QList<quint32> m_rows; // places in m_store, in the active index's order
    // Whether m_store holds a deleted record or a replaced text.
    mutable bool m_untidy = false;
    Column m_sortColumn = TitleColumn;
    int m_current = -1;
};
