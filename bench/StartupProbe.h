#pragma once

// Shared by the two start-up probes: once the page has loaded, print the time since process
// start and the resident memory of the process with all its descendants (the engine's helper
// processes), then end.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace StartupProbe {

inline long long processStartNs()
{
    // Field 22 of /proc/self/stat: start time in clock ticks since boot.
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const long long ticks = fields.value(19).toLongLong();
    return ticks * 1000000000LL / sysconf(_SC_CLK_TCK);
}

inline long long uptimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long long treeRssKb(int root)
{
    QHash<int, int> parentOf;
    QHash<int, long long> rss;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &p : pids) {
        bool ok = false;
        const int pid = p.toInt(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/status").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray &l : lines) {
            if (l.startsWith("PPid:"))
                parentOf[pid] = l.mid(5).trimmed().toInt();
            else if (l.startsWith("VmRSS:"))
                rss[pid] = l.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    long long total = 0;
    for (auto it = rss.cbegin(); it != rss.cend(); ++it) {
        int p = it.key();
        while (p > 1 && p != root)
            p = parentOf.value(p, 0);
        if (p == root)
            total += it.value();
    }
    return total;
}

inline void report()
{
    const double ms = double(uptimeNs() - processStartNs()) / 1e6;
    std::printf("loaded %.1f ms rss %lld kB\n", ms, treeRssKb(int(getpid())));
    std::fflush(stdout);
}

} // namespace StartupProbe
