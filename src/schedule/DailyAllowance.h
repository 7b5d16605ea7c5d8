#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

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
    // Writes this run's own changes (the days changed since the load or the last save) into the
    // file as it is now, under its lock, so a change another program made meanwhile stays; in
    // the protected installation through wisplet-authority with the parent's password. The days
    // then hold the file's values. False with *error; a file that cannot be read is never
    // overwritten.
    bool save(const QString &path, QString *error);
    QByteArray bytes() const;

    // The weekdays (1 = Monday) changed since the load or the last save, with their minutes.
    QList<std::pair<int, int>> changes() const;
    // Applies changes to the file under its lock (a missing file counts as no limit); the
    // file's days afterwards, or nullopt with *error when the file cannot be read, is damaged,
    // or cannot be written (it is then as it was).
    static std::optional<std::array<int, 7>>
    applyChanges(const QString &path, const QList<std::pair<int, int>> &changes, QString *error);

private:
    static std::optional<std::array<int, 7>> parse(const QByteArray &bytes);

    std::array<int, 7> m_minutes{};
    std::array<int, 7> m_saved{};
};
