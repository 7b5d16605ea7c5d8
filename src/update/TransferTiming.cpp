#include "update/TransferTiming.h"

#include <QLocale>
#include <cmath>

TransferTiming TransferTiming::compute(qint64 elapsedMs, quint32 progress, quint32 total)
{
    TransferTiming t;
    if (elapsedMs <= 0 || total == 0 || progress == 0)
        return t;
    const double elapsedSecs = double(elapsedMs) / 1000.0;
    const double speed = (double(progress) / 1000.0) / elapsedSecs;
    t.elapsedTime = clockText(elapsedSecs);
    t.speed = speedFigure(speed) + QStringLiteral(" kb/sec");
    // The difference wraps as the 32-bit counters do when more arrives than was announced.
    const quint32 left = total - progress;
    t.estimatedTime = clockText(double(left) / 1000.0 / speed);
    return t;
}

QString TransferTiming::clockText(double seconds)
{
    constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
    qint64 ms = std::llround(seconds * 1000.0) % msPerDay;
    if (ms < 0)
        ms += msPerDay;
    const qint64 secs = ms / 1000;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(secs / 3600) + QLatin1Char(':') + two(secs / 60 % 60) + QLatin1Char(':') +
           two(secs % 60);
}

QString TransferTiming::speedFigure(double kilobytesPerSecond)
{
    QString text = QString::number(kilobytesPerSecond, 'g', 15);
    QString exponent;
    if (const qsizetype e = text.indexOf(QLatin1Char('e')); e >= 0) {
        exponent = text.mid(e);
        text.truncate(e);
    }
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0) {
        text.truncate(dot + 3);
        text.replace(dot, 1, QLocale().decimalPoint());
    }
    return text + exponent;
}
