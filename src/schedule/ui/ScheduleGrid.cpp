#include "schedule/ui/ScheduleGrid.h"

#include "schedule/ui/ScheduleGridAccess.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <numeric>

namespace {
constexpr int lineGrip = 3; // pixels either side of a header line that start a resize
constexpr int minCellSize = 4;

// Columns and rows alike: the sizes of the bands along one axis.

// Where the band begins.
int offsetOf(const QVector<int> &sizes, int band)
{
    return std::accumulate(sizes.cbegin(), sizes.cbegin() + band, 0);
}

// The band that holds the coordinate; the count of bands when none does.
int bandAt(const QVector<int> &sizes, int at)
{
    int edge = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (at >= edge && at < edge + sizes.at(i))
            return i;
        edge += sizes.at(i);
    }
    return int(sizes.size());
}

// The band whose far line lies within the grip of the coordinate; -1 when none does.
int lineAt(const QVector<int> &sizes, int at)
{
    int edge = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        edge += sizes.at(i);
        if (qAbs(at - edge) <= lineGrip)
            return i;
    }
    return -1;
}
} // namespace

ScheduleGrid::ScheduleGrid(QWidget *parent)
    : QWidget(parent)
    , m_colWidths(ScheduleGridLayout::ColCount, 32)
    , m_rowHeights(ScheduleGridLayout::RowCount, 32)
{
    m_colWidths[0] = 45;
    // Like a new string grid, the first schedule cell starts selected.
    m_selection = {1, 1, 1, 1};
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ScheduleGridAccess::install();
}

QString ScheduleGrid::cellText(int col, int row) const
{
    return onDescribeCell ? onDescribeCell(col, row) : QString();
}

void ScheduleGrid::selectionMoved()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(this);
    if (!grid)
        return;
    QAccessibleEvent within(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
    if (!hasFocus())
        return;
    if (QAccessibleTableInterface *table = grid->tableInterface())
        if (QAccessibleInterface *cell = table->cellAt(m_focusRow - 1, m_focusCol - 1)) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

QSize ScheduleGrid::sizeHint() const
{
    return {offsetOf(m_colWidths, int(m_colWidths.size())),
            offsetOf(m_rowHeights, int(m_rowHeights.size()))};
}

void ScheduleGrid::setColWidth(int col, int width)
{
    m_colWidths[col] = qMax(minCellSize, width);
    update();
}

void ScheduleGrid::setRowHeight(int row, int height)
{
    m_rowHeights[row] = qMax(minCellSize, height);
    update();
}

QRect ScheduleGrid::cellRect(int col, int row) const
{
    return {offsetOf(m_colWidths, col), offsetOf(m_rowHeights, row), m_colWidths.at(col),
            m_rowHeights.at(row)};
}

bool ScheduleGrid::cellAt(const QPoint &pos, int *col, int *row) const
{
    const int c = bandAt(m_colWidths, pos.x());
    const int r = bandAt(m_rowHeights, pos.y());
    if (pos.x() < 0 || pos.y() < 0 || c == ScheduleGridLayout::ColCount ||
        r == ScheduleGridLayout::RowCount)
        return false;
    *col = c;
    *row = r;
    return true;
}

void ScheduleGrid::setSelection(const ScheduleGridLayout::Block &block)
{
    m_selection = block;
    if (!block.isEmpty()) {
        m_anchorCol = m_focusCol = block.left;
        m_anchorRow = m_focusRow = block.top;
    }
    update();
    selectionMoved();
}

void ScheduleGrid::invalidateCell(int col, int row)
{
    repaint(cellRect(col, row));
}

void ScheduleGrid::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::black);
    if (!onDrawCell)
        return;
    for (int r = 0; r < ScheduleGridLayout::RowCount; ++r)
        for (int c = 0; c < ScheduleGridLayout::ColCount; ++c) {
            const QRect rect = cellRect(c, r);
            if (!rect.intersects(event->rect()))
                continue;
            p.save();
            p.setClipRect(rect);
            onDrawCell(p, c, r, rect);
            p.restore();
        }
}

int ScheduleGrid::colLineAt(const QPoint &pos) const
{
    if (pos.y() < 0 || pos.y() >= m_rowHeights.at(0))
        return -1;
    return lineAt(m_colWidths, pos.x());
}

int ScheduleGrid::rowLineAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() >= m_colWidths.at(0))
        return -1;
    return lineAt(m_rowHeights, pos.y());
}

void ScheduleGrid::selectFromAnchor(int col, int row)
{
    col = qBound(1, col, ScheduleGridLayout::ColCount - 1);
    row = qBound(1, row, ScheduleGridLayout::RowCount - 1);
    m_focusCol = col;
    m_focusRow = row;
    m_selection = {qMin(m_anchorCol, col), qMin(m_anchorRow, row), qMax(m_anchorCol, col),
                   qMax(m_anchorRow, row)};
    update();
    selectionMoved();
}

void ScheduleGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (const int c = colLineAt(pos); c >= 0) {
        m_drag = Drag::ResizeCol;
        m_resizing = c;
        m_dragOrigin = pos.x();
        m_sizeAtOrigin = m_colWidths.at(c);
        return;
    }
    if (const int r = rowLineAt(pos); r >= 0) {
        m_drag = Drag::ResizeRow;
        m_resizing = r;
        m_dragOrigin = pos.y();
        m_sizeAtOrigin = m_rowHeights.at(r);
        return;
    }
    int col = 0;
    int row = 0;
    if (!cellAt(pos, &col, &row) || col == 0 || row == 0)
        return;
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    m_drag = Drag::Select;
    selectFromAnchor(col, row);
}

void ScheduleGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    switch (m_drag) {
    case Drag::None:
        setCursor(colLineAt(pos) >= 0   ? Qt::SplitHCursor
                  : rowLineAt(pos) >= 0 ? Qt::SplitVCursor
                                        : Qt::ArrowCursor);
        return;
    case Drag::ResizeCol:
        setColWidth(m_resizing, m_sizeAtOrigin + pos.x() - m_dragOrigin);
        return;
    case Drag::ResizeRow:
        setRowHeight(m_resizing, m_sizeAtOrigin + pos.y() - m_dragOrigin);
        return;
    case Drag::Select: {
        // Past the edge the block stops at the last cell.
        int col = 0;
        int row = 0;
        const QPoint clamped(qBound(0, pos.x(), width() - 1), qBound(0, pos.y(), height() - 1));
        if (!cellAt(clamped, &col, &row))
            return;
        selectFromAnchor(col, row);
        return;
    }
    }
}

void ScheduleGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
    m_resizing = -1;
}

void ScheduleGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    int col = 0;
    int row = 0;
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), &col, &row) &&
        col > 0 && row > 0) {
        m_anchorCol = col;
        m_anchorRow = row;
        selectFromAnchor(col, row);
    }
    emit doubleClicked();
}

void ScheduleGrid::keyPressEvent(QKeyEvent *event)
{
    int col = m_focusCol;
    int row = m_focusRow;
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = 1;
        break;
    case Qt::Key_End:
        col = ScheduleGridLayout::ColCount - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        // Acted on at the release; kept from the dialog's default button here.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
        m_anchorCol = qBound(1, col, ScheduleGridLayout::ColCount - 1);
        m_anchorRow = qBound(1, row, ScheduleGridLayout::RowCount - 1);
    }
    selectFromAnchor(col, row);
}

void ScheduleGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    emit keyReleased(event->key(), event->modifiers());
}
