// Site lists at their sizes of concern: a lookup in a million-line safe list of mixed shapes, the
// worst case of a million paths under one host, a whole classification with a 50,000-record
// parent's list beside the big safe list, and the time and memory of loading DWXSafeSites.txt of a
// million and of ten million lines. Prints each figure beside its goal.
#include "BenchLists.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeListFile.h"
#include "filter/SafeSites.h"
#include "filter/SiteClassifier.h"
#include "filter/SiteCoverage.h"
#include "filter/SiteList.h"
#include "parent/ParentSiteModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using BenchLists::mixedFile;

// Half the addresses are covered by some entry, half are on hosts no entry names.
QStringList mixedAddresses(int n, int count)
{
    QRandomGenerator random(42);
    QStringList addresses;
    for (int i = 0; i < count; ++i) {
        const int k = int(random.bounded(n));
        if (i % 2 == 0)
            addresses
                << QStringLiteral("https://www.site%1.example/games/play.html?level=2").arg(k);
        else
            addresses << QStringLiteral("http://www.other%1.example/page").arg(k);
    }
    return addresses;
}

// One host with n paths, written with slashes or backslashes.
QByteArray oneHostFile(const QString &host, bool backslashes, int n)
{
    const QByteArray h = host.toUtf8();
    const char sep = backslashes ? '\\' : '/';
    QByteArray out;
    out.reserve(qsizetype(n) * 40);
    for (int i = 0; i < n; ++i)
        out += (backslashes ? "http:\\\\" : "http://") + h + sep + "section/page" +
               QByteArray::number(i) + sep + "\r\n";
    return out;
}

struct Timing {
    double medianNs;
    double maxNs;
};

// Median of single timed calls, less the cost of reading the clock itself.
double clockCostNs()
{
    std::vector<double> ns(20001);
    for (double &v : ns) {
        const auto start = Clock::now();
        v = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    std::nth_element(ns.begin(), ns.begin() + qsizetype(ns.size() / 2), ns.end());
    return ns[ns.size() / 2];
}

double clockNs = 0;

double medianOf(int count, const std::function<void(int)> &call)
{
    std::vector<double> ns;
    ns.reserve(size_t(count));
    for (int i = 0; i < 200; ++i)
        call(i); // warm
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        call(i);
        ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    std::nth_element(ns.begin(), ns.begin() + qsizetype(ns.size() / 2), ns.end());
    return std::max(0.0, ns[ns.size() / 2] - clockNs);
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct LoadFigures {
    double seconds = 0;
    double heapMB = 0; // in use once loaded, index included
    double peakMB = 0; // the most the load held at once, resident
    bool ok = false;
};

// Loads the file in a child process of its own, so that its peak is the load's alone: the
// peak resident size is reset before the load begins (clear_refs 5).
LoadFigures measureLoad(const QString &path)
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFd[0]);
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long long rssBefore = statusKb("VmRSS:");
        const size_t heapBefore = heapInUse();
        const auto start = Clock::now();
        SafeSites sites;
        SiteList list;
        const bool read = SafeListFile::read(path, list) == SafeListFile::Result::Loaded;
        sites.assign(std::move(list));
        LoadFigures f;
        f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        f.heapMB = double(heapInUse() - heapBefore) / (1024.0 * 1024.0);
        f.peakMB = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
        f.ok = read && sites.size() > 0;
        (void)!write(pipeFd[1], &f, sizeof f);
        _exit(0);
    }
    close(pipeFd[1]);
    LoadFigures f;
    if (read(pipeFd[0], &f, sizeof f) != sizeof f)
        f.ok = false;
    close(pipeFd[0]);
    waitpid(child, nullptr, 0);
    return f;
}

QTemporaryDir *workDir = nullptr;

QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = QDir(workDir->path()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

std::unique_ptr<SafeSites> bigList;
QStringList bigAddresses;

SafeSites &millionList()
{
    if (!bigList) {
        bigList = std::make_unique<SafeSites>();
        bigList->assign(SafeListFile::parseList(mixedFile(1000000)));
        bigAddresses = mixedAddresses(1000000, 1 << 16);
    }
    return *bigList;
}

void lookupMillion(benchmark::State &state)
{
    const SafeSites &list = millionList();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.firstCovering(bigAddresses.at(i)));
        i = (i + 1) % bigAddresses.size();
    }
}

void scanHundredThousand(benchmark::State &state)
{
    static SafeSites list;
    if (list.isEmpty())
        list.assign(SafeListFile::parseList(mixedFile(100000)));
    const QStringList addresses = mixedAddresses(100000, 64);
    qsizetype i = 0;
    for (auto _ : state) {
        // The yardstick: the rule tried on every entry from the top.
        const SiteCoverage::Address a(addresses.at(i));
        qsizetype found = -1;
        for (qsizetype e = 0; e < list.size() && found < 0; ++e)
            if (SiteCoverage::covers(a, list.entry(e)))
                found = e;
        benchmark::DoNotOptimize(found);
        i = (i + 1) % addresses.size();
    }
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

void row(const char *figure, const QString &measured, const char *goal, bool met)
{
    std::printf("%-66s %-22s %-18s %s\n", figure, qPrintable(measured), goal, verdict(met));
}

QString ns(double v)
{
    return QString::number(v, 'f', 0) + QStringLiteral(" ns");
}

} // namespace

BENCHMARK(lookupMillion)->Unit(benchmark::kNanosecond);
BENCHMARK(scanHundredThousand)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    clockNs = clockCostNs();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSingle calls, medians (the clock's own %.0f ns taken off each):\n", clockNs);

    // 1. The ordinary lookup.
    const SafeSites &million = millionList();
    const double median = medianOf(200000, [&](int i) {
        benchmark::DoNotOptimize(million.firstCovering(bigAddresses.at(i % bigAddresses.size())));
    });

    // What the median is made of: the addresses some entry covers, those none covers (most
    // turned away by the host filter), and the making of the query alone.
    QStringList covered;
    QStringList uncovered;
    for (const QString &a : bigAddresses)
        (million.firstCovering(a) >= 0 ? covered : uncovered) << a;
    const double coveredNs = medianOf(100000, [&](int i) {
        benchmark::DoNotOptimize(million.firstCovering(covered.at(i % covered.size())));
    });
    const double uncoveredNs = medianOf(100000, [&](int i) {
        benchmark::DoNotOptimize(million.firstCovering(uncovered.at(i % uncovered.size())));
    });
    const double queryNs = medianOf(100000, [&](int i) {
        const SiteQuery query(bigAddresses.at(i % bigAddresses.size()));
        benchmark::DoNotOptimize(&query);
    });
    std::printf("  1 000 000 entries: %.0f%% of the addresses covered, %6.0f ns; not covered %6.0f "
                "ns; the query alone %6.0f ns\n",
                100.0 * double(covered.size()) / double(bigAddresses.size()), coveredNs,
                uncoveredNs, queryNs);

    // The yardstick: a bare hash probe of each address's host (taken out beforehand) among the
    // list's hosts, in the same order. Most probes, as most lookups, read memory that is not in
    // the cache, which sets the floor on a machine.
    double bareProbeNs = 0;
    {
        QSet<QString> hosts;
        hosts.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            const QString line = QString::fromLatin1(BenchLists::mixedLine(i));
            const qsizetype start = line.indexOf(QStringLiteral("://"));
            if (start < 0)
                continue;
            const qsizetype end = line.indexOf(QLatin1Char('/'), start + 3);
            hosts.insert(line.mid(start + 3, end < 0 ? -1 : end - start - 3));
        }
        QStringList addressHosts;
        for (const QString &a : bigAddresses) {
            const qsizetype start = a.indexOf(QStringLiteral("://")) + 3;
            addressHosts << a.mid(start, a.indexOf(QLatin1Char('/'), start) - start);
        }
        bareProbeNs = medianOf(200000, [&](int i) {
            benchmark::DoNotOptimize(hosts.contains(addressHosts.at(i % addressHosts.size())));
        });
    }
    std::printf("  the yardstick, a bare hash probe of the host (QSet<QString> of the list's "
                "hosts), same addresses: %.0f ns\n",
                bareProbeNs);

    // 2. The worst case: a million paths on one host; a miss and a hit on the last entry.
    struct Shape {
        const char *name;
        QString host;
        bool backslashes;
    };
    const Shape shapes[] = {{"ASCII host", QStringLiteral("www.kids.example"), false},
                            {"non-ASCII host", QStringLiteral("www.bücher.example"), false},
                            {"backslash entries", QStringLiteral("www.kids.example"), true}};
    double worst = 0;
    for (const Shape &s : shapes) {
        SafeSites list;
        list.assign(SafeListFile::parseList(oneHostFile(s.host, s.backslashes, 1000000)));
        // The engine gives the host in its ASCII form.
        const QString base =
            QStringLiteral("http://") + QString::fromLatin1(QUrl::toAce(s.host)) + u'/';
        const QString miss = base + QStringLiteral("section/page999999x/");
        const QString last = base + QStringLiteral("section/page999999/game.html");
        const double tMiss =
            medianOf(20000, [&](int) { benchmark::DoNotOptimize(list.firstCovering(miss)); });
        const double tLast =
            medianOf(20000, [&](int) { benchmark::DoNotOptimize(list.firstCovering(last)); });
        if (list.firstCovering(miss) != -1 || list.firstCovering(last) != 999999)
            std::printf("  %s: WRONG ANSWER\n", s.name), worst = 1e9;
        std::printf("  one host, 1 000 000 paths, %-18s miss %6.0f ns, last entry %6.0f ns\n",
                    s.name, tMiss, tLast);
        worst = std::max({worst, tMiss, tLast});
    }

    // 3. A whole classification, 50,000-record parent's list beside the million-line safe list.
    ParentSiteModel table;
    table.setRecords(BenchLists::parentRecords<SiteRecord>(50000));
    const ParentListIndex parentIndex(table);
    const SiteClassifier classifier(QStringLiteral("http://home.example/"), &parentIndex, million);
    const QStringList kinds[] = {
        {QStringLiteral("http://www.family49999.example/kids/games.html"),
         QStringLiteral("http://www.family7.example/kids/")},
        {QStringLiteral("https://www.site5.example/games/play.html?level=2"),
         QStringLiteral("http://www.site123456.example/")},
        {QStringLiteral("http://www.nowhere.example/page"),
         QStringLiteral("https://www.family7.example.evil/kids/")}};
    const char *kindNames[] = {"parent's list", "safe list", "no list"};
    double classifyWorst = 0;
    for (int k = 0; k < 3; ++k) {
        const double t = medianOf(20000, [&](int i) {
            benchmark::DoNotOptimize(classifier.classify(kinds[k].at(i % 2)).source);
        });
        std::printf("  classification, address covered by the %-13s %6.0f ns\n", kindNames[k], t);
        classifyWorst = std::max(classifyWorst, t);
    }
    // What an insert into the parent's list costs the next lookup: the index is made again.
    const auto rebuildStart = Clock::now();
    table.insert({QStringLiteral("http://new.example/"), QStringLiteral("New")});
    benchmark::DoNotOptimize(classifier.classify(QStringLiteral("http://new.example/")).source);
    const double rebuildMs =
        std::chrono::duration<double, std::milli>(Clock::now() - rebuildStart).count();
    std::printf("  first classification after an insert into the parent's list: %.1f ms\n",
                rebuildMs);

    bigList.reset();

    // 4, 5. Loads, each in a process of its own.
    const LoadFigures m = measureLoad(writeFile(QStringLiteral("million.txt"), mixedFile(1000000)));
    const QString tenPath = writeFile(QStringLiteral("ten-million.txt"), mixedFile(10000000));
    const LoadFigures t = measureLoad(tenPath);
    QFile::remove(tenPath);

    std::printf("\n%-66s %-22s %-18s\n", "figure", "measured", "goal");
    row("median lookup, 1,000,000-entry safe list of mixed shapes", ns(median), "<= 150 ns",
        median <= 150);
    std::printf("%-66s %-22s\n", "  (yardstick: bare hash probe of the host, same addresses)",
                qPrintable(ns(bareProbeNs)));
    row("worst lookup, 1,000,000 paths under one host (3 shapes, miss/last)", ns(worst), "<= 2 us",
        worst <= 2000);
    row("any address, 50,000-record parent's list + 1,000,000-entry safe list", ns(classifyWorst),
        "<= 1 us", classifyWorst <= 1000);
    row("heap of a loaded 1,000,000-line list, index included",
        QString::number(m.heapMB, 'f', 1) + QStringLiteral(" MB"), "<= 64 MB",
        m.ok && m.heapMB <= 64);
    row("  peak during that load", QString::number(m.peakMB, 'f', 1) + QStringLiteral(" MB"),
        "<= 96 MB", m.ok && m.peakMB <= 96);
    row("10,000,000-line list: load time",
        QString::number(t.seconds, 'f', 2) + QStringLiteral(" s"), "<= 2 s",
        t.ok && t.seconds <= 2);
    row("10,000,000-line list: heap once loaded",
        QString::number(t.heapMB, 'f', 0) + QStringLiteral(" MB"), "<= 640 MB",
        t.ok && t.heapMB <= 640);
    std::printf("%-66s %-22s\n", "  (1,000,000-line load time)",
                qPrintable(QString::number(m.seconds, 'f', 3) + QStringLiteral(" s")));
    std::printf("%-66s %-22s\n", "  (10,000,000-line load, peak resident)",
                qPrintable(QString::number(t.peakMB, 'f', 0) + QStringLiteral(" MB")));
    return 0;
}
