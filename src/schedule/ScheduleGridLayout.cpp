#include "schedule/ScheduleGridLayout.h"

#include "schedule/WeeklySchedule.h"

#include <array>

ScheduleGridLayout::Band ScheduleGridLayout::bandOf(int slot)
{
    if (slot >= 7 && slot <= 17)
        return Band::Day;
    if (slot >= 18 && slot <= 20)
        return Band::Evening;
    return Band::Night;
}

QString ScheduleGridLayout::rowTitle(int row)
{
    static const std::array<const char *, RowCount> titles = {"Time:", "Mon", "Tue", "Wed",
                                                              "Thu",   "Fri", "Sat", "Sun"};
    if (row < 0 || row >= RowCount)
        return {};
    return QString::fromLatin1(titles[size_t(row)]);
}

quint8 ScheduleGridLayout::toggledValue(quint8 anchor)
{
    return (anchor == slotDisallowed || anchor == slotTempAllowed) ? slotAllowed : slotDisallowed;
}

void ScheduleGridLayout::setBlock(WeeklySchedule &matrix, const Block &block, quint8 value)
{
    if (block.isEmpty())
        return;
    for (int row = block.top; row <= block.bottom; ++row)
        for (int col = block.left; col <= block.right; ++col)
            matrix.setSlot(row, colToHour(col), value);
}

void ScheduleGridLayout::toggleBlock(WeeklySchedule &matrix, const Block &block)
{
    if (block.isEmpty())
        return;
    setBlock(matrix, block, toggledValue(matrix.slot(block.top, colToHour(block.left))));
}
