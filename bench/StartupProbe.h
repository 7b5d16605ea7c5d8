#pragma once

// Shared by the two probes the start-up benchmark runs. A probe prints, the moment its home page
// has finished loading, the monotonic clock (the benchmark read the same clock just before it
// started the process), then the proportional set size of the process and all its descendants
// (the engine's helper processes). Asked for navigations, it then loads the pages given one after
// the other and prints how long they took from the first request to the last page loaded.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace StartupProbe {

inline long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The sum of Pss over the process root and every process below it.
inline long long treePssKb(int root)
{
    QHash<int, int> parentOf;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &p : pids) {
        bool ok = false;
        const int pid = p.toInt(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        // Field 4, after the name in parentheses, is the parent's id.
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        parentOf.insert(pid, fields.value(1).toInt());
    }
    long long total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int p = it.key();
        while (p > 1 && p != root)
            p = parentOf.value(p, 0);
        if (p != root)
            continue;
        QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(it.key()));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}

inline void reportLoaded(long long atNs)
{
    std::printf("loaded-at %lld\n", atNs);
    std::fflush(stdout);
}

inline void reportMemory()
{
    std::printf("pss-kb %lld\n", treePssKb(int(getpid())));
    std::fflush(stdout);
}

inline void reportNavigations(long long ns)
{
    std::printf("navigations-ns %lld\n", ns);
    std::fflush(stdout);
}

// The pages to navigate through: argv[2] is their count, argv[3] the address they share, to
// which the page's number is appended.
inline QStringList pages(int argc, char *argv[])
{
    QStringList out;
    if (argc < 4)
        return out;
    const int n = QByteArray(argv[2]).toInt();
    for (int i = 0; i < n; ++i)
        out << QString::fromLocal8Bit(argv[3]) + QString::number(i);
    return out;
}

} // namespace StartupProbe
