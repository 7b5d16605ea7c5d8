#pragma once

#include "schedule/ScheduleGridLayout.h"

#include <QVector>
#include <QWidget>
#include <functional>

class QPainter;

// The schedule grid: 25 columns by 8 rows with column 0 and row 0 fixed, painted entirely by
// its window through onDrawCell. The mouse selects a block by dragging (header cells cannot be
// selected) and resizes columns and rows by dragging their header lines; the arrow keys move
// the selection and, with Shift, widen it. Key releases and double clicks go to the window.
// Screen readers see a table (ScheduleGridAccess): a row for each day, a column for each hour.
class ScheduleGrid : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleGrid(QWidget *parent = nullptr);

    int colWidth(int col) const { return m_colWidths.at(col); }
    int rowHeight(int row) const { return m_rowHeights.at(row); }
    void setColWidth(int col, int width);
    void setRowHeight(int row, int height);
    QRect cellRect(int col, int row) const;
    // The cell under a point; false outside every cell.
    bool cellAt(const QPoint &pos, int *col, int *row) const;

    ScheduleGridLayout::Block selection() const { return m_selection; }
    void setSelection(const ScheduleGridLayout::Block &block);
    // Repaints one cell at once.
    void invalidateCell(int col, int row);

    std::function<void(QPainter &painter, int col, int row, const QRect &rect)> onDrawCell;
    // What a cell says to a screen reader: a header's caption ("Mon", "7:00"), a slot's state.
    std::function<QString(int col, int row)> onDescribeCell;
    QString cellText(int col, int row) const;
    // The cell the keyboard is on.
    int focusCol() const { return m_focusCol; }
    int focusRow() const { return m_focusRow; }

    QSize sizeHint() const override;

signals:
    void doubleClicked();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Tells screen readers the selection and the keyboard's cell moved.
    void selectionMoved();
    enum class Drag { None, Select, ResizeCol, ResizeRow };
    // The header line near a point: the column or row whose right or bottom edge it is, or -1.
    int colLineAt(const QPoint &pos) const;
    int rowLineAt(const QPoint &pos) const;
    void selectFromAnchor(int col, int row);

    QVector<int> m_colWidths;
    QVector<int> m_rowHeights;
    ScheduleGridLayout::Block m_selection;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    int m_focusCol = 1;
    int m_focusRow = 1;
    Drag m_drag = Drag::None;
    int m_resizing = -1;
    int m_dragOrigin = 0;
    int m_sizeAtOrigin = 0;
};
