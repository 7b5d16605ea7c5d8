#pragma once

// The schedule grid as screen readers see it: a table of 7 rows (the days, "Mon" to "Sun") by
// 24 columns (the hours from "7:00" on), each cell named by its day, hour and state
// ("Mon 7:00 allowed"), the grid's selection as the table's selected cells.
namespace ScheduleGridAccess {
// Makes Qt's accessibility ask here for every ScheduleGrid; once is enough.
void install();
} // namespace ScheduleGridAccess
