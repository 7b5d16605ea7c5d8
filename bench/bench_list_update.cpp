// The daily safe list update of a browser window against the loopback HTTPS server, with the real
// updater and component: a 50 MB list of good lines (accepted) and a 200 MB one (refused at the
// limit). Prints the longest the user-interface thread was kept from its events during each, the
// time the update took and how far the process's peak memory rose, each beside its goal.
#include "LoopbackServer.h"
#include "NoticeRecorder.h"
#include "TestFolder.h"

#include "filter/ui/FilteredWindow.h"
#include "platform/Brand.h"
#include "platform/HttpBinding.h"
#include "update/ui/DownloadProgressWindow.h"
#include "update/ui/SafeListUpdater.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class ListWindow : public FilteredWindow {
public:
    QWidget widget;
    SafeSites list;
    SafeSites approvals;
    SafeSites &safeSites() override { return list; }
    SafeSites &runApprovals() override { return approvals; }
    WebView *browser() override { return nullptr; }
    QWidget *windowWidget() override { return &widget; }
    QWidget *mainWindowWidget() override { return &widget; }
    FilteredWindow *newPopup(bool) override { return nullptr; }
    void showPopup() override {}
    void closeWindow() override {}
    void showPageEnded() override {}
    void logEvent(const QString &) override {}
};

// The progress window every update shows, as the program hands it to its windows' updaters.
DownloadProgressWindow *progressWindow = nullptr;

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

struct Figures {
    double longestStallMs = 0;
    double seconds = 0;
    double peakRiseMB = 0;
    qsizetype entries = 0;
};

const QByteArray line = "https://www.kids.example/games/puzzles/level0123456789/\r\n";

// A body of whole lines, about bodyBytes long.
Figures runUpdate(LoopbackServer &server, qint64 bodyBytes)
{
    LoopbackServer::Reply reply = LoopbackServer::textReply({});
    reply.generatedLength = bodyBytes / line.size() * line.size();
    reply.generatedLine = line;
    server.route("/portal/DWXSafeList.txt", reply);

    ListWindow window;
    SafeListUpdater updater(window);
    updater.setProgressWindow(progressWindow);
    NoticeRecorder notices;
    notices.answerNext(Notices::Answer::Yes);

    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    refs.close();
    const qint64 before = statusKb("VmHWM:");

    // The gaps between the ticks of a 5 ms timer are how long the thread was kept busy.
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();
    updater.startSafeListUpdate();
    const bool ended = QTest::qWaitFor([&] { return !window.updateInProgress(); }, 120000);
    ticker.stop();
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);

    Figures f;
    f.longestStallMs = longest;
    f.seconds = double(total.nsecsElapsed()) / 1e9;
    f.peakRiseMB = double(statusKb("VmHWM:") - before) / 1024;
    f.entries = ended ? window.safeSites().size() : -1;
    return f;
}

void row(const char *figure, const QString &measured, const char *goal, bool met)
{
    std::printf("%-60s %-14s %-12s %s\n", figure, qPrintable(measured), goal,
                met ? "met" : "NOT MET");
}

QString ms(double v)
{
    return QString::number(v, 'f', 0) + QStringLiteral(" ms");
}

QString mb(double v)
{
    return QString::number(v, 'f', 0) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    TestSupport::prepareProcess();
    QApplication app(argc, argv);
    TestFolder folder;
    LoopbackServer server;
    server.enableTls();
    HttpBinding::addTrustedCertificates(LoopbackServer::testAuthority());
    Brand::setSafeListUrlForTests(server.url(QStringLiteral("/portal/DWXSafeList.txt")));
    progressWindow = new DownloadProgressWindow;

    const qint64 fifty = 50LL * 1024 * 1024;
    // First run, no list yet: the 50 MB list is taken.
    const Figures accepted = runUpdate(server, fifty);
    // The 200 MB body is refused at the limit: the 50 MB list is backed up first and restored.
    const Figures refused = runUpdate(server, 200LL * 1024 * 1024);
    delete progressWindow;

    std::printf("%-60s %-14s %-12s\n", "figure", "measured", "goal");
    row("50 MB list: accepted, lines in the window's list", QString::number(accepted.entries),
        "all", accepted.entries == fifty / line.size());
    row("50 MB list: longest the window waited for its thread", ms(accepted.longestStallMs),
        "<= 250 ms", accepted.longestStallMs <= 250);
    row("50 MB list: the whole update",
        QString::number(accepted.seconds, 'f', 1) + QStringLiteral(" s"), "<= 10 s",
        accepted.seconds <= 10);
    row("50 MB list: rise of the process's peak memory", mb(accepted.peakRiseMB), "<= 400 MB",
        accepted.peakRiseMB <= 400);
    // The backup and the restore are copies on the thread itself, each of the whole list.
    row("200 MB body refused, 50 MB list backed up + restored: longest wait",
        ms(refused.longestStallMs), "<= 500 ms",
        refused.entries == 0 && refused.longestStallMs <= 500);
    row("  the same: rise of the process's peak memory", mb(refused.peakRiseMB), "<= 128 MB",
        refused.peakRiseMB <= 128);
    HttpBinding::clearTrustedCertificates();
    return 0;
}
