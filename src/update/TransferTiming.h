#pragma once

#include <QString>

// The timing texts of a "downloading data" report: time since the first data arrived, the
// speed so far and the time still needed at that speed. All three are empty until there is
// something to measure.
struct TransferTiming {
    QString elapsedTime;   // "hh:nn:ss", time of day only (25 hours show as 01:00:00)
    QString speed;         // kilobytes of 1000 bytes a second, "12.34 kb/sec"
    QString estimatedTime; // "hh:nn:ss"

    static TransferTiming compute(qint64 elapsedMs, quint32 progress, quint32 total);

    // A duration in seconds as "hh:nn:ss" of its time of day, seconds whole.
    static QString clockText(double seconds);
    // The speed figure before " kb/sec": shortest general form, the user's decimal separator,
    // cut (not rounded) to two decimals.
    static QString speedFigure(double kilobytesPerSecond);
};
