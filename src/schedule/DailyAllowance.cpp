#include "schedule/DailyAllowance.h"

#include "platform/AtomicFile.h"
#include "platform/DamagedFile.h"

#include <QFile>
#include <QFileInfo>

bool DailyAllowance::setMinutes(int day, int minutes)
{
    if (day < 1 || day > 7 || minutes < 0 || minutes > MaxMinutes)
        return false;
    m_minutes[size_t(day - 1)] = minutes;
    return true;
}

bool DailyAllowance::hasLimit() const
{
    for (int m : m_minutes)
        if (m > 0)
            return true;
    return false;
}

bool DailyAllowance::isUsedUp(const QDateTime &moment, qint64 usedSeconds) const
{
    const int limit = minutes(moment.date().dayOfWeek());
    return limit > 0 && usedSeconds >= qint64(limit) * 60;
}

QByteArray DailyAllowance::bytes() const
{
    QByteArray b;
    for (int m : m_minutes) {
        b.append(char(m & 0xff));
        b.append(char((m >> 8) & 0xff));
    }
    return b;
}

DailyAllowance::LoadResult DailyAllowance::load(const QString &path)
{
    m_minutes.fill(0);
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    QFile f(path);
    QByteArray b;
    if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
        b = f.read(15);
    f.close();
    bool ok = b.size() == 14;
    std::array<int, 7> read{};
    for (int d = 0; ok && d < 7; ++d) {
        read[size_t(d)] = quint8(b.at(2 * d)) | (quint8(b.at(2 * d + 1)) << 8);
        ok = read[size_t(d)] <= MaxMinutes;
    }
    if (!ok) {
        DamagedFile::keepAside(path);
        return LoadResult::Damaged;
    }
    m_minutes = read;
    return LoadResult::Loaded;
}

bool DailyAllowance::save(const QString &path, QString *error) const
{
    return AtomicFile::write(path, bytes(), error);
}
