#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

// The daily allowance: minutes of surfing a day for each weekday (Monday = 1 to Sunday = 7),
// 0 = no limit (the default, so a folder without allowance.dat means what it meant), kept in
// allowance.dat: seven little-endian 16-bit counts, Monday first (14 bytes). The time used is
// counted by the caller (active, not idle) and handed in; this class only holds the rule.
class DailyAllowance {
public:
    static QString fileName() { return QStringLiteral("allowance.dat"); }
    static constexpr int MaxMinutes = 24 * 60;

    enum class LoadResult { Loaded, Missing, Damaged };

    int minutes(int day) const { return day >= 1 && day <= 7 ? m_minutes[size_t(day - 1)] : 0; }
    // False for a day outside 1..7 or minutes outside 0..MaxMinutes.
    bool setMinutes(int day, int minutes);
    bool hasLimit() const;
    // Whether usedSeconds on moment's day reach the allowance of that day.
    bool isUsedUp(const QDateTime &moment, qint64 usedSeconds) const;

    // A missing file leaves every day unlimited; a damaged one (not 14 bytes, or a count past
    // MaxMinutes) too, and is kept aside as allowance.dat.bad so a save never overwrites it.
    LoadResult load(const QString &path = fileName());
    bool save(const QString &path, QString *error) const;
    QByteArray bytes() const;

private:
    std::array<int, 7> m_minutes{};
};
