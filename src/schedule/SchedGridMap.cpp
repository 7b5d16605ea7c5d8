#include "schedule/SchedGridMap.h"

#include "schedule/TSchedMatrix.h"

#include <array>

SchedGridMap::Band SchedGridMap::bandOf(int slot)
{
    if (slot >= 7 && slot <= 17)
        return Band::Day;
    if (slot >= 18 && slot <= 20)
        return Band::Evening;
    return Band::Night;
}

QString SchedGridMap::rowTitle(int row)
{
    static const std::array<const char *, RowCount> titles = {"Time:", "Mon", "Tue", "Wed",
                                                              "Thu",   "Fri", "Sat", "Sun"};
    if (row < 0 || row >= RowCount)
        return {};
    return QString::fromLatin1(titles[size_t(row)]);
}

quint8 SchedGridMap::toggledValue(quint8 anchor)
{
    return (anchor == slotDisallowed || anchor == slotTempAllowed) ? slotAllowed : slotDisallowed;
}

void SchedGridMap::setBlock(TSchedMatrix &matrix, const Block &block, quint8 value)
{
    if (block.isEmpty())
        return;
    for (int row = block.top; row <= block.bottom; ++row)
        for (int col = block.left; col <= block.right; ++col)
            matrix.SetSlot(row, ColToHour(col), value);
}

void SchedGridMap::toggleBlock(TSchedMatrix &matrix, const Block &block)
{
    if (block.isEmpty())
        return;
    setBlock(matrix, block, toggledValue(matrix.GetSlot(block.top, ColToHour(block.left))));
}
