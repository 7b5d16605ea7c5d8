// The safe list is read on a worker thread. The list file here is a named pipe, so the test
// decides when its lines arrive: whatever asks before then either needs no list (the home page,
// the parent's list) or waits for it, and is never judged without it.
#include "TestFolder.h"

#include "filter/SafeListFile.h"
#include "filter/SafeListLoader.h"
#include "filter/ui/FilteredWindow.h"
#include "filter/ui/NavigationFilter.h"
#include "parent/ParentSiteList.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kWaiting = QStringLiteral("Waiting for the safe site list to be read");

// The parent's list of the case, as the program would hand it to its windows.
ParentSiteList *siteList = nullptr;

// A window with nothing on screen: all the classification needs of it.
class PlainWindow : public FilteredWindow {
public:
    SafeSites &safeSites() override { return list; }
    SafeSites &runApprovals() override { return approvals; }
    ParentSiteList *parentSites() override { return siteList; }
    WebView *browser() override { return nullptr; }
    QWidget *windowWidget() override { return nullptr; }
    QWidget *mainWindowWidget() override { return nullptr; }
    FilteredWindow *newPopup(bool) override { return nullptr; }
    void showPopup() override {}
    void closeWindow() override {}
    void showPageEnded() override {}
    void logEvent(const QString &text) override
    {
        trace.append(text);
        if (text == kWaiting)
            waiting = true;
    }

    QStringList trace;
    std::atomic<bool> waiting{false};
    SafeSites list;
    SafeSites approvals;
};

// Writes the list into the pipe once the window says it waits (or at once when told so).
class PipeWriter {
public:
    PipeWriter(const QString &path, QByteArray lines, PlainWindow &window, bool whenWaiting)
        : m_thread([path, lines, &window, whenWaiting] {
            QFile pipe(path);
            if (!pipe.open(QIODevice::WriteOnly))
                return;
            while (whenWaiting && !window.waiting)
                std::this_thread::yield();
            pipe.write(lines);
        })
    {}
    ~PipeWriter() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestSafeListLoading : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    QString pipePath;

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        pipePath = folder->file(SafeListFile::fileName());
        QCOMPARE(mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
        siteList = new ParentSiteList;
        siteList->insert(QStringLiteral("http://parent.example"), QString());
    }

    void cleanup()
    {
        delete siteList;
        siteList = nullptr;
        folder.reset();
    }

    void aNavigationWaitsForTheListBeingRead()
    {
        PlainWindow window;
        window.setHomeUrl(QStringLiteral("http://home.example/"));
        NavigationFilter filter(window);
        filter.startLoadingSafeList();
        {
            PipeWriter writer(pipePath, "about:blank\r\nhttp://kids.example\r\n", window, true);
            // Neither the home page nor the parent's list needs the safe list.
            QCOMPARE(filter.classify(QStringLiteral("http://home.example/")).source,
                     SiteClassifier::Source::HomePage);
            QCOMPARE(filter.classify(QStringLiteral("http://parent.example/a")).source,
                     SiteClassifier::Source::ParentList);
            QVERIFY(!window.trace.contains(kWaiting));
            QVERIFY(window.safeSites().isEmpty());

            // The list's own entry covers this one: it waits, and then it is covered.
            const SiteClassifier::Coverage c =
                filter.classify(QStringLiteral("http://kids.example/games"));
            QVERIFY(window.trace.contains(kWaiting));
            QCOMPARE(c.source, SiteClassifier::Source::SafeList);
            QCOMPARE(c.entry, QStringLiteral("http://kids.example"));
            QCOMPARE(window.safeSites().size(), 2);
        }
        // Read once: later addresses are judged at once.
        window.trace.clear();
        QCOMPARE(filter.classify(QStringLiteral("http://other.example/")).source,
                 SiteClassifier::Source::None);
        QVERIFY(!window.trace.contains(kWaiting));
        QCOMPARE(siteList->current(), siteList->count());
    }

    void aListReplacedMeanwhileIsKept()
    {
        PlainWindow window;
        NavigationFilter filter(window);
        filter.startLoadingSafeList();
        {
            PipeWriter writer(pipePath, "http://old.example\r\n", window, false);
            // A download that ends first is newer than the file being read.
            window.safeSites().assign(QStringList{QStringLiteral("http://downloaded.example")});
        }
        QCOMPARE(filter.classify(QStringLiteral("http://old.example/")).source,
                 SiteClassifier::Source::None);
        QCOMPARE(window.safeSites().toStringList(),
                 QStringList{QStringLiteral("http://downloaded.example")});
    }

    // The read gives way to the first page: its thread runs at a lower priority.
    void theReadRunsAtALowerPriority()
    {
        const auto lowered = [] {
            QStringList found;
            const QDir tasks(QStringLiteral("/proc/self/task"));
            for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
                if (!stat.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray text = stat.readAll();
                // Field 19, the nice value, counted after the name in parentheses.
                const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
                if (fields.value(16).toInt() == SafeListLoader::ReadingNice)
                    found << tid;
            }
            return found;
        };
        const int own = getpriority(PRIO_PROCESS, id_t(gettid()));
        if (own >= SafeListLoader::ReadingNice)
            QSKIP("this test runs at a lower priority already");
        QVERIFY(lowered().isEmpty());
        PlainWindow window;
        SafeListLoader loader;
        loader.start(pipePath); // waits in the pipe's opening until a writer comes
        QTRY_COMPARE(lowered().size(), 1);
        {
            PipeWriter writer(pipePath, "http://kids.example\r\n", window, false);
        }
        const SafeListLoader::Outcome read = loader.take();
        QCOMPARE(read.result, SafeListFile::Result::Loaded);
        QCOMPARE(read.list.size(), 1);
        // This thread, which started it, keeps its own priority.
        QCOMPARE(getpriority(PRIO_PROCESS, id_t(gettid())), own);
    }

    void theReadEndsOnItsOwn()
    {
        PlainWindow window;
        NavigationFilter filter(window);
        filter.startLoadingSafeList();
        {
            PipeWriter writer(pipePath, "http://kids.example\r\n", window, false);
        }
        // With nobody asking, the list is put in place once the read has ended.
        QTRY_COMPARE(window.safeSites().size(), 1);
        QVERIFY(!window.trace.contains(kWaiting));
    }
};

WISPLET_TEST_MAIN(TestSafeListLoading)
#include "TestSafeListLoading.moc"
