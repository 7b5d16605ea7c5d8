// Start-up time (process start to home page loaded) and resident memory (the process and its
// engine helpers) of Wisplet beside a bare program with one engine view, on the same loopback page.
#include "LoopbackServer.h"
#include "TestFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {
LoopbackServer *server = nullptr;
QString workDir;
std::map<std::string, std::vector<double>> times;
std::map<std::string, std::vector<double>> memory;

bool runProbe(const QString &program, double *ms, double *rssKb)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProgram(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program);
    p.setArguments({server->url(QStringLiteral("/home"))});
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    p.start();
    loop.exec();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("loaded ([0-9.]+) ms rss ([0-9]+) kB")).match(out);
    if (!m.hasMatch())
        return false;
    *ms = m.captured(1).toDouble();
    *rssKb = m.captured(2).toDouble();
    return true;
}

void startup(benchmark::State &state, const char *program)
{
    for (auto _ : state) {
        double ms = 0, kb = 0;
        if (!runProbe(QString::fromLatin1(program), &ms, &kb)) {
            state.SkipWithError("probe did not report");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times[program].push_back(ms);
        memory[program].push_back(kb);
        state.counters["rss_MB"] = kb / 1024.0;
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

BENCHMARK_CAPTURE(startup, bare_view, "startup_bare")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, wisplet, "startup_wisplet")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    TestSupport::prepareProcess();
    QCoreApplication app(argc, argv);
    TestFolder folder;  // working folder and per-machine store of the probes
    workDir = folder.path();
    TestSupport::storePassword(QStringLiteral("bench"));
    folder.write(QStringLiteral("DWXSafeSites.txt"), "about:blank\r\n");
    LoopbackServer s;
    server = &s;
    s.page("/home", LoopbackServer::html("Home", "<h1>Hello</h1>"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double tb = median(times["startup_bare"]), tw = median(times["startup_wisplet"]);
    const double mb = median(memory["startup_bare"]), mw = median(memory["startup_wisplet"]);
    if (tb > 0 && mb > 0) {
        std::printf("start-up: wisplet %.0f ms, bare view %.0f ms, ratio %.2fx (goal: at most 1.3x)\n",
                    tw, tb, tw / tb);
        std::printf("memory:   wisplet %.0f MB, bare view %.0f MB, ratio %.2fx (goal: at most 1.2x)\n",
                    mw / 1024, mb / 1024, mw / mb);
    }
    return 0;
}
