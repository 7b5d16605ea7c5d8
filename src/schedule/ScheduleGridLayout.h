#pragma once

#include <QString>
#include <QtGlobal>

class WeeklySchedule;

// How the settings window's schedule grid lies over the matrix: 25 columns by 8 rows, column 0
// and row 0 are headers, row r is day r, and column c is hour slot colToHour(c), so a row reads
// from 7 in the morning to 6 the next morning while the cells right of column 17 are the first
// hours of that same day.
class ScheduleGridLayout {
public:
    static constexpr int ColCount = 25;
    static constexpr int RowCount = 8;

    enum class Band { Day, Evening, Night };

    // A block of cells, bounds included; top or left -1 means nothing is selected.
    struct Block {
        int left = -1;
        int top = -1;
        int right = -1;
        int bottom = -1;
        bool isEmpty() const { return top == -1 || left == -1; }
        bool contains(int col, int row) const
        {
            return col >= left && col <= right && row >= top && row <= bottom;
        }
    };

    static int colToHour(int col) { return ((col + 5) % 24) + 1; }
    // The 12-hour number a column's header shows.
    static int headerNumber(int col) { return ((colToHour(col) - 1) % 12) + 1; }
    static Band bandOf(int slot);
    // Column 0's text of a row: "Time:", then "Mon" to "Sun".
    static QString rowTitle(int row);

    // The anchor's opposite: 0 when it holds 1 or 2, else 1.
    static quint8 toggledValue(quint8 anchor);

    // setSelection: the value into every cell of the block.
    static void setBlock(WeeklySchedule &matrix, const Block &block, quint8 value);
    // toggleSelection: the whole block takes the opposite of its top left cell.
    static void toggleBlock(WeeklySchedule &matrix, const Block &block);
};
