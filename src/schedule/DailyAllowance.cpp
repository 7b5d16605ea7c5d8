#include "schedule/DailyAllowance.h"

#include "parent/ParentAccess.h"
#include "platform/AtomicFile.h"
#include "platform/Authority.h"
#include "platform/DamagedFile.h"
#include "platform/FileLock.h"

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

std::optional<std::array<int, 7>> DailyAllowance::parse(const QByteArray &b)
{
    if (b.size() != 14)
        return std::nullopt;
    std::array<int, 7> read{};
    for (int d = 0; d < 7; ++d) {
        read[size_t(d)] = quint8(b.at(2 * d)) | (quint8(b.at(2 * d + 1)) << 8);
        if (read[size_t(d)] > MaxMinutes)
            return std::nullopt;
    }
    return read;
}

DailyAllowance::LoadResult DailyAllowance::load(const QString &path)
{
    m_minutes.fill(0);
    m_saved.fill(0);
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    QFile f(path);
    QByteArray b;
    if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
        b = f.read(15);
    f.close();
    const auto read = parse(b);
    if (!read) {
        DamagedFile::keepAside(path);
        return LoadResult::Damaged;
    }
    m_minutes = *read;
    m_saved = *read;
    return LoadResult::Loaded;
}

QList<std::pair<int, int>> DailyAllowance::changes() const
{
    QList<std::pair<int, int>> changed;
    for (size_t d = 0; d < 7; ++d)
        if (m_minutes[d] != m_saved[d])
            changed.append({int(d) + 1, m_minutes[d]});
    return changed;
}

std::optional<std::array<int, 7>>
DailyAllowance::applyChanges(const QString &path, const QList<std::pair<int, int>> &changes,
                             QString *error)
{
    FileLock lock(path);
    if (!lock.isLocked()) {
        *error = lock.error();
        return std::nullopt;
    }
    std::array<int, 7> days{};
    if (QFileInfo::exists(path)) {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
            *error = QFileInfo(path).isDir() ? AtomicFile::folderInTheWay() : f.errorString();
            return std::nullopt;
        }
        const auto read = parse(f.read(15));
        if (!read) {
            *error = QStringLiteral("the file is damaged, so it is left as it is");
            return std::nullopt;
        }
        days = *read;
    }
    for (const auto &[day, minutes] : changes)
        if (day >= 1 && day <= 7 && minutes >= 0 && minutes <= MaxMinutes)
            days[size_t(day - 1)] = minutes;
    DailyAllowance written;
    written.m_minutes = days;
    if (!AtomicFile::write(path, written.bytes(), error))
        return std::nullopt;
    return days;
}

bool DailyAllowance::save(const QString &path, QString *error)
{
    const auto changed = changes();
    if (Authority::isNeeded()) {
        const ParentAccess *access = ParentAccess::main();
        QStringList fields{access ? access->confirmedPassword() : QString()};
        for (const auto &[day, minutes] : changed)
            fields << QString::number(day) << QString::number(minutes);
        const Authority::Reply reply = Authority::call(QStringLiteral("save-allowance"), fields);
        if (!reply.ok()) {
            *error = reply.error;
            return false;
        }
        // The other days are as the file has them: read it again.
        const auto mine = m_minutes;
        if (load(path) != LoadResult::Loaded)
            m_minutes = m_saved = mine;
        return true;
    }
    const auto days = applyChanges(path, changed, error);
    if (!days)
        return false;
    m_minutes = m_saved = *days;
    return true;
}
