#include "schedule/ui/ScheduleGridAccess.h"

#include "schedule/ScheduleGridLayout.h"
#include "schedule/ui/ScheduleGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

constexpr int dayCount = ScheduleGridLayout::RowCount - 1;
constexpr int hourCount = ScheduleGridLayout::ColCount - 1;

class GridAccess;

// One cell of the grid: a slot (row >= 0 and column >= 0), a day's header (column -1) or an
// hour's header (row -1), in the table's own numbering, where the grid's header row and column
// are not counted.
class CellAccess : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccess(GridAccess *table, ScheduleGrid *grid, int row, int column)
        : m_table(table)
        , m_grid(grid)
        , m_row(row)
        , m_column(column)
    {}

    bool isValid() const override { return !m_grid.isNull(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!m_grid)
            return QString();
        const QString own = m_grid->cellText(m_column + 1, m_row + 1);
        if (m_row < 0 || m_column < 0)
            return t == QAccessible::Name ? own : QString();
        switch (t) {
        case QAccessible::Name:
            return m_grid->cellText(0, m_row + 1) + QLatin1Char(' ') +
                   m_grid->cellText(m_column + 1, 0) + QLatin1Char(' ') + own;
        case QAccessible::Value:
            return own;
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        if (!m_grid)
            return QRect();
        const QRect local = m_grid->cellRect(m_column + 1, m_row + 1);
        return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override
    {
        if (m_column < 0)
            return QAccessible::RowHeader;
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_grid || m_row < 0 || m_column < 0)
            return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = m_grid->hasFocus() && m_grid->focusCol() == m_column + 1 &&
                    m_grid->focusRow() == m_row + 1;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return m_grid && m_row >= 0 && m_column >= 0 &&
               m_grid->selection().contains(m_column + 1, m_row + 1);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    GridAccess *m_table;
    QPointer<ScheduleGrid> m_grid;
    int m_row;
    int m_column;
};

class GridAccess : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccess(ScheduleGrid *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {}
    ~GridAccess() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    ScheduleGrid *grid() const { return static_cast<ScheduleGrid *>(widget()); }

    // The cell of that row and column (-1: a header), made once and kept while the grid lives.
    QAccessibleInterface *cell(int row, int column) const
    {
        if (row < -1 || row >= dayCount || column < -1 || column >= hourCount ||
            (row < 0 && column < 0))
            return nullptr;
        const int key = (row + 1) * (hourCount + 1) + column + 1;
        if (const auto it = m_cells.constFind(key); it != m_cells.cend())
            return QAccessible::accessibleInterface(it.value());
        auto *made = new CellAccess(const_cast<GridAccess *>(this), grid(), row, column);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The children: the hours' headers, then row by row a day's header and its hours.
    int childCount() const override { return (dayCount + 1) * (hourCount + 1) - 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const int at = index + 1;
        return cell(at / (hourCount + 1) - 1, at % (hourCount + 1) - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->parent() != this)
            return -1;
        const auto *c = static_cast<const CellAccess *>(child);
        return (c->rowIndex() + 1) * (hourCount + 1) + c->columnIndex() + 1 - 1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        int col = 0;
        int row = 0;
        if (!grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)), &col, &row))
            return nullptr;
        return cell(row - 1, col - 1);
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!grid()->hasFocus())
            return nullptr;
        return cell(grid()->focusRow() - 1, grid()->focusCol() - 1);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0)
            return nullptr;
        return cell(row, column);
    }
    int columnCount() const override { return hourCount; }
    int rowCount() const override { return dayCount; }
    QString columnDescription(int column) const override { return grid()->cellText(column + 1, 0); }
    QString rowDescription(int row) const override { return grid()->cellText(0, row + 1); }

    int selectedCellCount() const override
    {
        const ScheduleGridLayout::Block b = grid()->selection();
        return b.isEmpty() ? 0 : (b.right - b.left + 1) * (b.bottom - b.top + 1);
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const ScheduleGridLayout::Block b = grid()->selection();
        if (b.isEmpty())
            return cells;
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.left; c <= b.right; ++c)
                cells.append(cell(r - 1, c - 1));
        return cells;
    }
    // A whole row or column is selected only when the block spans the table.
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        const ScheduleGridLayout::Block b = grid()->selection();
        if (!b.isEmpty() && b.top == 1 && b.bottom == dayCount)
            for (int c = b.left; c <= b.right; ++c)
                columns.append(c - 1);
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        const ScheduleGridLayout::Block b = grid()->selection();
        if (!b.isEmpty() && b.left == 1 && b.right == hourCount)
            for (int r = b.top; r <= b.bottom; ++r)
                rows.append(r - 1);
        return rows;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= dayCount)
            return false;
        grid()->setSelection({1, row + 1, hourCount, row + 1});
        return true;
    }
    bool selectColumn(int column) override
    {
        if (column < 0 || column >= hourCount)
            return false;
        grid()->setSelection({column + 1, 1, column + 1, dayCount});
        return true;
    }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *CellAccess::parent() const
{
    return m_grid ? m_table : nullptr;
}

QAccessibleInterface *CellAccess::table() const
{
    return parent();
}

QList<QAccessibleInterface *> CellAccess::columnHeaderCells() const
{
    if (!m_grid || m_row < 0 || m_column < 0)
        return {};
    return {m_table->cell(-1, m_column)};
}

QList<QAccessibleInterface *> CellAccess::rowHeaderCells() const
{
    if (!m_grid || m_row < 0 || m_column < 0)
        return {};
    return {m_table->cell(m_row, -1)};
}

QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ScheduleGrid") && object && object->isWidgetType())
        return new GridAccess(static_cast<ScheduleGrid *>(object));
    return nullptr;
}

} // namespace

namespace ScheduleGridAccess {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ScheduleGridAccess
