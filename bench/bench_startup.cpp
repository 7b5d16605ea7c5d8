// Time to the first page and memory after it, for Wisplet beside a bare program with one engine
// view loading the same loopback page, with small lists and with large ones (a 1,000,000-line
// DWXSafeSites.txt and a 50,000-record Sites.cds); and 200 navigations through the navigation
// filter with the large lists beside the same 200 in the bare view.
//
// The time is measured from just before the process is started to the home page's loadFinished
// (the probe prints the monotonic clock there, with no timer in between). The programs run
// interleaved, a bare run beside each Wisplet run, and the figure is the median of the ratios of
// those pairs. Memory is the sum of the proportional set sizes of the process and its engine
// helpers. Beside them, the heap the 50,000-record parent's list holds in this process, as read at
// start-up and with the index its first lookup makes.
#include "BenchLists.h"
#include "LoopbackServer.h"
#include "TestFolder.h"

#include "filter/ParentListIndex.h"
#include "parent/ParentSiteList.h"
#include "parent/SitesFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <optional>
#include <vector>

#include "StartupProbe.h"

namespace {

LoopbackServer *server = nullptr;
QString smallDir;
QString largeDir;
constexpr int kRounds = 11;
// One program's 200 navigations take 1.3 s in one run and 2.7 s in the next on a shared machine,
// so a median of 10 pairs moved by as much as 0.15 between runs of the same code: 20 pairs.
constexpr int kNavigationRounds = 20;
constexpr int kPages = 200;

struct Run {
    double ms = 0;    // process start to home page loaded
    double pssMB = 0; // after it (Wisplet: once the safe list is in place too)
    double navigationMs = 0;
};

std::optional<Run> runProbe(const QString &program, const QString &dir, bool navigate)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProgram(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program);
    QStringList args{server->url(QStringLiteral("/home"))};
    if (navigate)
        args << QString::number(kPages) << server->url(QStringLiteral("/p"));
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    const long long started = StartupProbe::monotonicNs();
    p.start();
    loop.exec();
    Run r;
    bool loaded = false;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.value(0) == "loaded-at") {
            r.ms = double(w.value(1).toLongLong() - started) / 1e6;
            loaded = true;
        } else if (w.value(0) == "pss-kb") {
            r.pssMB = w.value(1).toDouble() / 1024.0;
        } else if (w.value(0) == "navigations-ns") {
            r.navigationMs = double(w.value(1).toLongLong()) / 1e6;
        }
    }
    if (!loaded || (navigate && r.navigationMs <= 0))
        return std::nullopt;
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The value below which that share of v lies (nearest rank).
double quantile(std::vector<double> v, double share)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(share * double(v.size() - 1) + 0.5)];
}

struct Figures {
    std::vector<double> bareMs, smallMs, largeMs;
    std::vector<double> barePss, smallPss, largePss;
    std::vector<double> smallRatio, largeRatio, smallPssRatio, largePssRatio;
    std::vector<double> bareNav, largeNav, navRatio;
    bool failed = false;
};
Figures figures;

void interleaved(benchmark::State &state)
{
    for (auto _ : state) {
        for (int round = 0; round < kRounds && !figures.failed; ++round) {
            // Which program goes first changes from round to round.
            std::optional<Run> bare, small, large;
            for (int k = 0; k < 3; ++k) {
                switch ((round + k) % 3) {
                case 0:
                    bare = runProbe(QStringLiteral("startup_bare"), smallDir, false);
                    break;
                case 1:
                    small = runProbe(QStringLiteral("startup_wisplet"), smallDir, false);
                    break;
                default:
                    large = runProbe(QStringLiteral("startup_wisplet"), largeDir, false);
                }
            }
            if (!bare || !small || !large) {
                state.SkipWithError("a probe did not report");
                figures.failed = true;
                return;
            }
            Figures &f = figures;
            f.bareMs.push_back(bare->ms);
            f.smallMs.push_back(small->ms);
            f.largeMs.push_back(large->ms);
            f.barePss.push_back(bare->pssMB);
            f.smallPss.push_back(small->pssMB);
            f.largePss.push_back(large->pssMB);
            f.smallRatio.push_back(small->ms / bare->ms);
            f.largeRatio.push_back(large->ms / bare->ms);
            f.smallPssRatio.push_back(small->pssMB / bare->pssMB);
            f.largePssRatio.push_back(large->pssMB / bare->pssMB);
        }
        for (int round = 0; round < kNavigationRounds && !figures.failed; ++round) {
            std::optional<Run> bare, large;
            for (int k = 0; k < 2; ++k) {
                if ((round + k) % 2 == 0)
                    bare = runProbe(QStringLiteral("startup_bare"), smallDir, true);
                else
                    large = runProbe(QStringLiteral("startup_wisplet"), largeDir, true);
            }
            if (!bare || !large) {
                state.SkipWithError("a navigation probe did not report");
                figures.failed = true;
                return;
            }
            figures.bareNav.push_back(bare->navigationMs);
            figures.largeNav.push_back(large->navigationMs);
            figures.navRatio.push_back(large->navigationMs / bare->navigationMs);
        }
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void row(const char *figure, double measured, double goal, const char *unit = "x")
{
    std::printf("%-58s %8.2f%s   <= %.2f%s   %s\n", figure, measured, unit, goal, unit,
                measured <= goal ? "met" : "NOT MET");
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct ListHeap {
    double listMB = 0;  // the list as read from Sites.cds in dir
    double indexMB = 0; // what its first lookup adds
    int records = 0;
};

// The list is made as the program makes it, from the file in the working folder.
ListHeap parentListHeap(const QString &dir)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    ListHeap h;
    const size_t start = heapInUse();
    {
        ParentSiteList list;
        const size_t read = heapInUse();
        benchmark::DoNotOptimize(
            ParentListIndex::of(list).list().firstCovering(QStringLiteral("http://x.example/")));
        h.listMB = double(read - start) / (1024.0 * 1024.0);
        h.indexMB = double(heapInUse() - read) / (1024.0 * 1024.0);
        h.records = list.count();
    }
    QDir::setCurrent(before);
    return h;
}

} // namespace

BENCHMARK(interleaved)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    TestSupport::prepareProcess();
    QCoreApplication app(argc, argv);
    TestFolder folder; // the per-machine store of the probes
    TestSupport::storePassword(QStringLiteral("bench"));
    LoopbackServer s;
    server = &s;
    s.page("/home", LoopbackServer::html("Home", "<h1>Hello</h1>"));
    for (int i = 0; i < kPages; ++i)
        s.page("/p" + QByteArray::number(i),
               LoopbackServer::html("Page " + QByteArray::number(i), "<p>A page</p>"));
    const QByteArray loopback = s.url(QStringLiteral("/")).toUtf8();

    QDir root(folder.path());
    root.mkdir(QStringLiteral("small"));
    root.mkdir(QStringLiteral("large"));
    smallDir = root.filePath(QStringLiteral("small"));
    largeDir = root.filePath(QStringLiteral("large"));
    writeFile(smallDir + QStringLiteral("/DWXSafeSites.txt"),
              "about:blank\r\nhttp://www.kids.example\r\n" + loopback + "\r\n");
    // The loopback pages are covered by the list's last line, after the parent's 50,000 records
    // and a million lines have been looked at.
    writeFile(largeDir + QStringLiteral("/DWXSafeSites.txt"),
              BenchLists::mixedFile(1000000) + loopback + "\r\n");
    writeFile(largeDir + QStringLiteral("/Sites.cds"),
              SitesFile::write(BenchLists::parentRecords<SiteRecord>(50000)));

    const ListHeap parentHeap = parentListHeap(largeDir);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures.failed)
        return 1;

    const Figures &f = figures;
    std::printf("\n%d interleaved rounds (start-up), %d (navigations); medians:\n", kRounds,
                kNavigationRounds);
    std::printf(
        "  first page: bare view %.0f ms, Wisplet small lists %.0f ms, large lists %.0f ms\n",
        median(f.bareMs), median(f.smallMs), median(f.largeMs));
    std::printf(
        "  PSS:        bare view %.0f MB, Wisplet small lists %.0f MB, large lists %.0f MB\n",
        median(f.barePss), median(f.smallPss), median(f.largePss));
    std::printf("  %d navigations: bare view %.0f ms, Wisplet large lists %.0f ms\n\n", kPages,
                median(f.bareNav), median(f.largeNav));
    std::printf("%-58s %9s   %8s\n", "figure (median of pairwise ratios to the bare view)",
                "measured", "goal");
    row("time to first page, small lists", median(f.smallRatio), 1.15);
    row("time to first page, 1,000,000-line list + 50,000 records", median(f.largeRatio), 1.25);
    row("PSS after the first page, small lists", median(f.smallPssRatio), 1.15);
    row("PSS after the first page, large lists", median(f.largePssRatio), 1.5);
    row("200 navigations with the large lists, real engine", median(f.navRatio), 1.05);
    std::printf("  (its pairs' ratios: quartiles %.2f-%.2f, lowest %.2f, highest %.2f)\n",
                quantile(f.navRatio, 0.25), quantile(f.navRatio, 0.75), quantile(f.navRatio, 0),
                quantile(f.navRatio, 1));
    std::printf("\nheap of the %d-record parent's list as read at start-up: %.1f MB; its index, "
                "made at the first lookup: %.1f MB more\n",
                parentHeap.records, parentHeap.listMB, parentHeap.indexMB);
    return 0;
}
