// The safe list lookup with its index beside the linear scan on the same generated lists, and the
// time and memory it takes to load a DWXSafeSites.txt of a million lines.
#include "filter/SafeListFile.h"
#include "filter/SafeSites.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A maker's list: mostly whole sites, some sections of the same sites, some https pages, with
// about:blank first as a real list has it.
QStringList makeList(int n)
{
    QStringList list;
    list.reserve(n);
    list << QStringLiteral("about:blank");
    for (int i = 1; i < n; ++i) {
        switch (i % 10) {
        case 0:
        case 1:
            list << QStringLiteral("http://www.site%1.example/section%2/").arg(i / 7).arg(i);
            break;
        case 2:
            list << QStringLiteral("https://kids%1.example.org/path/page.html").arg(i);
            break;
        default:
            list << QStringLiteral("http://www.site%1.example").arg(i);
        }
    }
    return list;
}

// Half the addresses are covered by some entry, half are on hosts no entry names.
QStringList makeAddresses(int n, int count)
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

std::map<int, std::unique_ptr<SafeSites>> lists;
std::map<int, QStringList> addressSets;

SafeSites &listOf(int n)
{
    auto &p = lists[n];
    if (!p) {
        p = std::make_unique<SafeSites>();
        p->assign(makeList(n));
        addressSets[n] = makeAddresses(n, 4096);
    }
    return *p;
}

void indexed(benchmark::State &state)
{
    const int n = int(state.range(0));
    const SafeSites &list = listOf(n);
    const QStringList &addresses = addressSets[n];
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.firstCovering(addresses.at(i)));
        i = (i + 1) % addresses.size();
    }
}

void scan(benchmark::State &state)
{
    const int n = int(state.range(0));
    const SafeSites &list = listOf(n);
    const QStringList &addresses = addressSets[n];
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.firstCoveringByScan(addresses.at(i)));
        i = (i + 1) % addresses.size();
    }
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

QString bigFile;

void writeBigFile(const QString &path, int lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QStringList list = makeList(lines);
    QByteArray out;
    for (const QString &line : list)
        out += line.toLatin1() + "\r\n";
    f.write(out);
}

// What loadSafeList does: read the file and hand its lines to the window's list.
void loadMillion(benchmark::State &state)
{
    for (auto _ : state) {
        SafeSites sites;
        QStringList lines;
        SafeListFile::read(bigFile, lines);
        sites.assign(lines);
        benchmark::DoNotOptimize(sites.size());
    }
}

double medianNs(const SafeSites &list, const QStringList &addresses, bool useIndex, int count)
{
    std::vector<double> ns;
    ns.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString &a = addresses.at(i % addresses.size());
        const auto start = Clock::now();
        benchmark::DoNotOptimize(useIndex ? list.firstCovering(a) : list.firstCoveringByScan(a));
        ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    std::nth_element(ns.begin(), ns.begin() + ns.size() / 2, ns.end());
    return ns[ns.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

} // namespace

BENCHMARK(indexed)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(scan)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadMillion)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    bigFile = QDir(dir.path()).filePath(SafeListFile::fileName());
    writeBigFile(bigFile, 1000000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The figures the goals speak of, measured lookup by lookup.
    std::printf("\nlookup, median of single lookups, index beside linear scan:\n");
    double ratio100k = 0;
    double median1m = 0;
    for (int n : {1000, 100000, 1000000}) {
        const SafeSites &list = listOf(n);
        const QStringList &addresses = addressSets[n];
        const double idx = medianNs(list, addresses, true, 20000);
        const double lin = medianNs(list, addresses, false, n >= 1000000 ? 21 : 201);
        std::printf("  %8d entries: index %8.0f ns, scan %12.0f ns, %9.0fx faster\n", n, idx, lin,
                    lin / idx);
        if (n == 100000)
            ratio100k = lin / idx;
        if (n == 1000000)
            median1m = idx;
    }
    lists.clear();

    const size_t before = heapInUse();
    const auto start = Clock::now();
    SafeSites sites;
    QStringList lines;
    SafeListFile::read(bigFile, lines);
    sites.assign(lines);
    lines.clear();
    const double loadS = std::chrono::duration<double>(Clock::now() - start).count();
    const double heapMB = double(heapInUse() - before) / (1024.0 * 1024.0);
    const double indexMB = double(sites.indexBytes()) / (1024.0 * 1024.0);

    std::printf("\n%-44s %12s   %-22s %s\n", "figure", "measured", "goal", "");
    std::printf("%-44s %9.0f ns   %-22s %s\n", "median lookup, 1 000 000 entries", median1m,
                "under 1000 ns", verdict(median1m < 1000));
    std::printf("%-44s %10.0fx   %-22s %s\n", "index beside scan, 100 000 entries", ratio100k,
                "at least 100x", verdict(ratio100k >= 100));
    std::printf("%-44s %10.3f s   %-22s %s\n", "load of a 1 000 000-line DWXSafeSites.txt", loadS,
                "under 0.5 s", verdict(loadS < 0.5));
    std::printf("%-44s %9.0f MB   %-22s %s\n", "memory of the loaded list (index included)", heapMB,
                "under 200 MB", verdict(heapMB < 200));
    std::printf("%-44s %9.0f MB\n", "  of which the index", indexMB);
    return 0;
}
