// Saves of the parent's site list from the settings window in the whole program on the real
// engine: a change that cannot be written is told while the window is open, the window stays,
// and nothing is lost once the folder can be written again.
#include "DialogSteps.h"
#include "FrozenFolder.h"
#include "ModalDriver.h"
#include "NoticeRecorder.h"
#include "ProgramFixture.h"
#include "SmallDisk.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "parent/SitesFile.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/SettingsDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {
const QString savePrefix = QStringLiteral("Could not save the allowed sites to Sites.cds: ");

const QList<SiteRecord> twoSites = {{QStringLiteral("http://a.example"), QStringLiteral("Alpha")},
                                    {QStringLiteral("http://b.example"), QStringLiteral("Bravo")}};

// Makes the data folder unwritable in one of the ways a parent's machine can, and undoes it.
class Breakage {
public:
    Breakage(const QString &kind, const QString &dir)
        : m_kind(kind)
        , m_dir(dir)
    {}
    ~Breakage() { repair(); }

    // Empty when done; else why this machine cannot do it.
    QString make()
    {
        if (m_kind == QLatin1String("read-only folder")) {
            // Root ignores permissions; an immutable folder keeps root out as well.
            m_frozen.emplace(m_dir);
            return m_frozen->ok() ? QString()
                                  : QStringLiteral("this file system cannot make a folder "
                                                   "read-only for this account");
        }
        if (m_kind == QLatin1String("folder deleted"))
            return QDir(m_dir).removeRecursively() ? QString() : QStringLiteral("cannot delete");
        if (m_kind == QLatin1String("Sites.cds replaced by a folder")) {
            const QString file = QDir(m_dir).filePath(QStringLiteral("Sites.cds"));
            return QFile::remove(file) && QDir().mkdir(file) ? QString()
                                                             : QStringLiteral("cannot replace");
        }
        if (m_kind == QLatin1String("full disk")) {
            if (!m_disk)
                return QStringLiteral("a full disk needs a tmpfs of its own, which only root "
                                      "can mount");
            m_disk->fill();
            return {};
        }
        return QStringLiteral("unknown kind");
    }
    void repair()
    {
        m_frozen.reset();
        if (m_kind == QLatin1String("folder deleted"))
            QDir().mkpath(m_dir);
        if (m_kind == QLatin1String("Sites.cds replaced by a folder"))
            QDir().rmdir(QDir(m_dir).filePath(QStringLiteral("Sites.cds")));
        if (m_kind == QLatin1String("full disk"))
            QFile::remove(QDir(m_dir).filePath(QStringLiteral("filler")));
    }
    // The full disk needs its own file system before the program starts in it.
    bool prepare()
    {
        if (m_kind != QLatin1String("full disk"))
            return QDir().mkpath(m_dir);
        auto disk = std::make_unique<SmallDisk>(m_dir, 64);
        if (disk->ok())
            m_disk = std::move(disk);
        return QDir().mkpath(m_dir);
    }

private:
    QString m_kind;
    QString m_dir;
    std::optional<FrozenFolder> m_frozen;
    std::unique_ptr<SmallDisk> m_disk;
};

QList<SiteRecord> sitesOnFile(const QString &dir)
{
    QFile f(QDir(dir).filePath(QStringLiteral("Sites.cds")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return SitesFile::read(f.readAll()).value_or(QList<SiteRecord>());
}
} // namespace

class TestSiteSavesInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

private slots:
    void init() { openProgram(); }
    void cleanup() { closeProgram(); }

    void aFailedSaveIsToldAndTheWindowStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("add"); // else delete
        QTest::addColumn<QString>("reason");
        for (const char *kind :
             {"read-only folder", "folder deleted", "Sites.cds replaced by a folder", "full disk"})
            for (const bool add : {false, true})
                QTest::newRow(qPrintable(QLatin1String(kind) + (add ? QStringLiteral(", add")
                                                                    : QStringLiteral(", delete"))))
                    << QString::fromLatin1(kind) << add
                    << (QLatin1String(kind) == QLatin1String("full disk")
                            ? QStringLiteral("No space left on device")
                        : QLatin1String(kind) == QLatin1String("Sites.cds replaced by a folder")
                            ? QStringLiteral("A folder of that name is in the way")
                            : QString());
    }
    void aFailedSaveIsToldAndTheWindowStays()
    {
        QFETCH(QString, kind);
        QFETCH(bool, add);
        QFETCH(QString, reason);
        const QString dir = folder->file(QStringLiteral("data"));
        Breakage breakage(kind, dir);
        QVERIFY(breakage.prepare());
        {
            QFile f(QDir(dir).filePath(QStringLiteral("Sites.cds")));
            const QByteArray bytes = SitesFile::write(twoSites);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QDir::setCurrent(dir);
        startProgram();
        waitForHome();

        // What start-up told (the missing safe list) is not this test's business.
        const qsizetype before = notices->texts().size();
        QString notPossible;
        QStringList told;
        bool stayedAfterChange = false;
        bool stayedAfterFirstClose = false;
        bool closedAfterRepair = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"),
                  DialogSteps::typePassword(QStringLiteral("secret")));
        driver.on(QStringLiteral("fSettings"), [&](QWidget *) {
            program->settingsDialog()->tabs()->setCurrentIndex(1);
            notPossible = breakage.make();
            if (!notPossible.isEmpty()) {
                program->settingsDialog()->closeButton()->click();
                return;
            }
            if (add) {
                program->settingsDialog()->titleBox()->setText(QStringLiteral("Charlie"));
                program->settingsDialog()->addressBox()->setText(QStringLiteral("www.c.example"));
                program->settingsDialog()->addButton()->click();
            } else {
                program->settingsDialog()->sitesTable()->setCurrentIndex(
                    program->settingsDialog()->sitesTable()->model()->index(
                        0, 1)); // Alpha, first by title
                program->settingsDialog()->deleteSiteButton()->click();
            }
            told = notices->texts().mid(before);
            stayedAfterChange = program->settingsDialog()->isVisible();
            // Closing tries again, tells again and stays open once more.
            program->settingsDialog()->closeButton()->click();
            stayedAfterFirstClose = program->settingsDialog()->isVisible();
            told = notices->texts().mid(before);
            // Writable again: the next close saves and closes.
            breakage.repair();
            program->settingsDialog()->closeButton()->click();
            closedAfterRepair = true;
        });
        mainWindow()->toolbar()->openSettings();
        if (!notPossible.isEmpty())
            QSKIP(qPrintable(notPossible));
        QVERIFY(closedAfterRepair);
        QVERIFY(program->settingsDialog()->isHidden());
        QVERIFY2(told.size() == 2, qPrintable(told.join(QLatin1String(" | "))));
        for (const QString &message : told) {
            QVERIFY2(message.startsWith(savePrefix), qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("Unknown error")), qPrintable(message));
        }
        QVERIFY(stayedAfterChange);
        QVERIFY(stayedAfterFirstClose);
        QVERIFY2(notices->texts().size() == before + 2,
                 qPrintable(notices->texts().join(
                     QLatin1String(" | ")))); // the successful save says nothing
        QList<SiteRecord> expected = twoSites;
        if (add)
            expected.append({QStringLiteral("http://www.c.example/"), QStringLiteral("Charlie")});
        else
            expected.removeFirst();
        QList<SiteRecord> onFile = sitesOnFile(dir);
        const auto byUrl = [](const SiteRecord &a, const SiteRecord &b) { return a.url < b.url; };
        std::sort(onFile.begin(), onFile.end(), byUrl);
        QCOMPARE(onFile, expected);
        QDir::setCurrent(folder->path());
    }

    void aSecondFailedCloseClosesAndTheNextStartTellsWhatWasLost()
    {
        const QString dir = folder->file(QStringLiteral("data"));
        Breakage breakage(QStringLiteral("read-only folder"), dir);
        QVERIFY(breakage.prepare());
        {
            QFile f(QDir(dir).filePath(QStringLiteral("Sites.cds")));
            const QByteArray bytes = SitesFile::write(twoSites);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QDir::setCurrent(dir);
        startProgram();
        waitForHome();
        QString notPossible;
        bool stayedOnce = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"),
                  DialogSteps::typePassword(QStringLiteral("secret")));
        driver.on(QStringLiteral("fSettings"), [&](QWidget *) {
            program->settingsDialog()->tabs()->setCurrentIndex(1);
            notPossible = breakage.make();
            program->settingsDialog()->deleteSiteButton()->click();
            program->settingsDialog()->closeButton()->click();
            stayedOnce = program->settingsDialog()->isVisible();
            // The parent cannot be kept in the window for good: the second try closes it.
            program->settingsDialog()->closeButton()->click();
        });
        mainWindow()->toolbar()->openSettings();
        if (!notPossible.isEmpty())
            QSKIP(qPrintable(notPossible));
        QVERIFY(stayedOnce);
        QVERIFY(program->settingsDialog()->isHidden());
        // The end of the run tries once more, and cannot tell anyone.
        const qsizetype toldBefore = notices->texts().size();
        program.reset();
        QCOMPARE(notices->texts().size(), toldBefore);
        breakage.repair();
        QCOMPARE(sitesOnFile(dir), twoSites);

        // The next start tells it, once.
        startProgram();
        waitForHome();
        const QStringList told = notices->texts().mid(toldBefore);
        const auto lost = std::count_if(told.begin(), told.end(), [](const QString &t) {
            return t.startsWith(QLatin1String("The changes to the allowed sites could not be "
                                              "saved when Wisplet was last closed"));
        });
        QVERIFY2(lost == 1, qPrintable(told.join(QLatin1String(" | "))));
        QDir::setCurrent(folder->path());
    }
};

WISPLET_TEST_MAIN(TestSiteSavesInProgram)
#include "TestSiteSavesInProgram.moc"
