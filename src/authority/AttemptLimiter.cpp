#include "authority/AttemptLimiter.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>

AttemptLimiter::AttemptLimiter(const QString &stateFile, Seams seams)
    : m_file(stateFile)
    , m_seams(std::move(seams))
{}

qint64 AttemptLimiter::waitAfter(int failures)
{
    if (failures < FreeTries)
        return 0;
    const int doublings = failures - FreeTries;
    return doublings >= 6 ? MaxWait : std::min<qint64>(qint64(1) << doublings, MaxWait);
}

bool AttemptLimiter::read(State *state, QString *error) const
{
    *state = {};
    if (!QFileInfo::exists(m_file))
        return true;
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    // "failures last": an unreadable record counts as many wrong tries, never as none.
    const QByteArray text = f.read(64).simplified();
    if (text.isEmpty())
        return true;
    const QList<QByteArray> words = text.split(' ');
    bool ok1 = false, ok2 = false;
    if (words.size() == 2) {
        state->failures = words.at(0).toInt(&ok1);
        state->last = words.at(1).toLongLong(&ok2);
    }
    if (!ok1 || !ok2 || state->failures < 0) {
        state->failures = FreeTries + 6;
        state->last = m_seams.now();
    }
    return true;
}

bool AttemptLimiter::write(const State &state, QString *error) const
{
    return AtomicFile::write(
        m_file, QByteArray::number(state.failures) + ' ' + QByteArray::number(state.last) + '\n',
        error);
}

AttemptLimiter::Result AttemptLimiter::attempt(const std::function<bool()> &check, QString *error)
{
    // Held through the wait and the check, so tries made side by side wait one after another.
    FileLock lock(m_file);
    if (!lock.isLocked()) {
        *error = lock.error();
        return Result::CannotRecord;
    }
    State state;
    if (!read(&state, error))
        return Result::CannotRecord;
    const qint64 due = state.last + waitAfter(state.failures) * 1000;
    const qint64 now = m_seams.now();
    // A clock set back must not make the wait longer than the longest.
    if (due > now)
        m_seams.sleep(std::min<qint64>(due - now, qint64(MaxWait) * 1000));
    const State counted{state.failures + 1, m_seams.now()};
    if (!write(counted, error))
        return Result::CannotRecord;
    if (!check()) {
        // The wait runs from the refusal, whatever the check took.
        QString ignored;
        write({counted.failures, m_seams.now()}, &ignored);
        return Result::Wrong;
    }
    QString ignored;
    write({}, &ignored);
    return Result::Right;
}
