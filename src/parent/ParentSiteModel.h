#pragma once

#include "parent/SitesFile.h"

#include <QAbstractTableModel>

// The parent's site list as a table model: column 0 is cdsSitesURL ("Web Address"), column 1
// cdsSitesTitle ("Title"). Rows stand in the order of the active index (ascending, case-sensitive
// by code unit, records with equal keys in the order they came in). The one shared cursor lives
// here too, so it follows its record when edits or a new index move it.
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

private:
    struct Row {
        SiteRecord record;
        quint64 seq;
    };

public:
    // Records made into rows and sorted by a column on any thread, for setRows to take.
    class Rows {
    public:
        Rows() = default;
        Rows(const QList<SiteRecord> &records, Column column);

    private:
        friend ParentSiteModel;
        QList<Row> m_rows;
        Column m_column = TitleColumn;
    };

    const SiteRecord &at(int row) const { return m_rows.at(row).record; }
    // Replaces every record; the cursor goes to the first row.
    void setRecords(const QList<SiteRecord> &records);
    // The same with rows made ahead (sorted again only when the active column is another).
    void setRows(Rows rows);
    // Every record in the order they came in (the file's order).
    QList<SiteRecord> records() const;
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
    const QString &key(const Row &row) const;
    bool before(const Row &a, const Row &b) const;
    static void sortRows(QList<Row> &rows, Column column);
    void moveCurrentTo(int row, bool always);

    QList<Row> m_rows;
    quint64 m_nextSeq = 0;
    Column m_sortColumn = TitleColumn;
    int m_current = -1;
};
