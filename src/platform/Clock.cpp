#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace {
Clock systemClock;
Clock *current = &systemClock;

// The zone's name from the link /etc/localtime -> .../zoneinfo/Area/City, else from
// /etc/timezone; empty when neither names one.
QByteArray machineZoneId()
{
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    const qsizetype at = target.indexOf(QLatin1String("/zoneinfo/"));
    if (at >= 0)
        return target.mid(at + 10).toUtf8();
    QFile file(QStringLiteral("/etc/timezone"));
    if (file.open(QIODevice::ReadOnly))
        return file.readLine(256).trimmed();
    return {};
}
} // namespace

QTimeZone Clock::machineTimeZone()
{
    static QByteArray cachedId;
    static QTimeZone cachedZone;
    const QByteArray id = machineZoneId();
    if (id.isEmpty())
        // No name to go by: the system's own reading, which is the file's while TZ is unset.
        return QTimeZone::systemTimeZone();
    if (id != cachedId) {
        QTimeZone zone(id);
        if (!zone.isValid())
            return QTimeZone::systemTimeZone();
        cachedId = id;
        cachedZone = zone;
    }
    return cachedZone;
}

QDateTime Clock::now() const
{
    // The machine's zone, never the environment's TZ: whoever starts the program must not move
    // the schedule's hours.
    return utcNow().toTimeZone(machineTimeZone());
}

QDateTime Clock::utcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

Clock &Clock::instance()
{
    return *current;
}

void Clock::install(Clock *clock)
{
    current = clock ? clock : &systemClock;
}
