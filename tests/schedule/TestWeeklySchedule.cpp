// The weekly schedule and schedule.dat, against real files in a temporary working folder.
#include "TestFolder.h"

#include "platform/Failure.h"
#include "schedule/WeeklySchedule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

namespace {
const QString fileName = QStringLiteral("schedule.dat");

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) % 3); // 0, 1 and 2 in a mix
    return b;
}

void fill(WeeklySchedule &m, quint8 value)
{
    for (int d = 1; d <= 7; ++d)
        for (int s = 1; s <= 24; ++s)
            m.setSlot(d, s, value);
}
} // namespace

class TestWeeklySchedule : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void newMatrixAllowsEveryHourAndFirstSaveWrites168Bytes()
    {
        WeeklySchedule m;
        for (int d = 1; d <= 7; ++d)
            for (int s = 1; s <= 24; ++s)
                QCOMPARE(m.slot(d, s), quint8(slotAllowed));
        QVERIFY(!QFileInfo::exists(folder->file(fileName)));
        m.save(fileName);
        QCOMPARE(folder->read(fileName), QByteArray(168, '\0'));
    }

    void cellLiesAtItsOffset_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("offset");
        QTest::newRow("Monday 07:15") << 1 << 7 << 6;
        QTest::newRow("Monday 00:30") << 1 << 24 << 23;
        QTest::newRow("Tuesday 00:00") << 2 << 24 << 47;
        QTest::newRow("Saturday 00:00 is Saturday's slot 24") << 6 << 24 << 143;
        QTest::newRow("Saturday 18:59") << 6 << 18 << 137;
        QTest::newRow("Sunday 23:10") << 7 << 23 << 166;
        QTest::newRow("Sunday 00:05") << 7 << 24 << 167;
    }
    void cellLiesAtItsOffset()
    {
        QFETCH(int, day);
        QFETCH(int, slot);
        QFETCH(int, offset);
        QCOMPARE(WeeklySchedule::offset(day, slot), offset);

        WeeklySchedule written;
        written.setSlot(day, slot, slotDisallowed);
        written.save(fileName);
        QByteArray expected(168, '\0');
        expected[offset] = 1;
        QCOMPARE(folder->read(fileName), expected);

        WeeklySchedule read;
        read.load(fileName);
        for (int d = 1; d <= 7; ++d)
            for (int s = 1; s <= 24; ++s)
                QCOMPARE(read.slot(d, s), quint8(d == day && s == slot ? 1 : 0));
    }

    // Each file is loaded over a matrix that holds 9 everywhere, so cells the file does not
    // cover show.
    void loadFillsWhatTheFileCovers_data()
    {
        QTest::addColumn<int>("size"); // -1: no file
        QTest::addColumn<int>("covered");
        QTest::newRow("missing file") << -1 << 0;
        QTest::newRow("empty file") << 0 << 0;
        QTest::newRow("short file of 100 bytes") << 100 << 100;
        QTest::newRow("exact file of 168 bytes") << 168 << 168;
        QTest::newRow("long file of 200 bytes") << 200 << 168;
    }
    void loadFillsWhatTheFileCovers()
    {
        QFETCH(int, size);
        QFETCH(int, covered);
        const QByteArray bytes = pattern(qMax(size, 0), 1);
        if (size >= 0)
            folder->write(fileName, bytes);
        WeeklySchedule m;
        fill(m, 9);
        m.load(fileName);
        for (int d = 1; d <= 7; ++d)
            for (int s = 1; s <= 24; ++s) {
                const int o = WeeklySchedule::offset(d, s);
                QCOMPARE(m.slot(d, s), o < covered ? quint8(bytes.at(o)) : quint8(9));
            }
        QCOMPARE(QFileInfo::exists(folder->file(fileName)), size >= 0);
    }

    void shortFileFillsMondayToThursdayAndFourFridaySlots()
    {
        folder->write(fileName, QByteArray(100, '\1'));
        WeeklySchedule m;
        m.load(fileName);
        QCOMPARE(m.slot(4, 24), quint8(1));
        QCOMPARE(m.slot(5, 4), quint8(1));
        QCOMPARE(m.slot(5, 5), quint8(0));
        QCOMPARE(m.slot(7, 24), quint8(0));
    }

    void saveKeepsHoursAnotherProgramChangedMeanwhile()
    {
        folder->write(fileName, QByteArray(168, '\0'));
        WeeklySchedule m;
        m.load(fileName);
        // wisplet-admin locks Monday 11:00 while the settings window is open.
        ScheduleFile::applyChanges(fileName, {{WeeklySchedule::offset(1, 11), slotDisallowed}}, {});
        m.setSlot(7, 24, slotDisallowed);
        m.save(fileName);
        QByteArray expected(168, '\0');
        expected[WeeklySchedule::offset(1, 11)] = 1;
        expected[WeeklySchedule::offset(7, 24)] = 1;
        QCOMPARE(folder->read(fileName), expected);
        QCOMPARE(m.slot(1, 11), quint8(slotDisallowed));
        // Undoing one's own change later is a change too.
        m.setSlot(7, 24, slotAllowed);
        m.save(fileName);
        expected[WeeklySchedule::offset(7, 24)] = 0;
        QCOMPARE(folder->read(fileName), expected);
    }

    void aChangedFileIsReadAgainWithUnsavedHoursOnTop()
    {
        folder->write(fileName, QByteArray(168, '\0'));
        WeeklySchedule m;
        m.load(fileName);
        m.setSlot(2, 9, slotDisallowed);
        m.reloadIfChanged(fileName);
        QCOMPARE(m.slot(2, 9), quint8(slotDisallowed));
        ScheduleFile::applyChanges(fileName, {{WeeklySchedule::offset(3, 20), slotDisallowed}}, {});
        m.reloadIfChanged(fileName);
        QCOMPARE(m.slot(3, 20), quint8(slotDisallowed));
        QCOMPARE(m.slot(2, 9), quint8(slotDisallowed));
        QCOMPARE(folder->read(fileName).at(WeeklySchedule::offset(2, 9)), '\0');
    }

    void saveKeepsBytesAfterTheSchedule_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("savedSize");
        QTest::newRow("short file grows to 168") << 100 << 168;
        QTest::newRow("exact file stays 168") << 168 << 168;
        QTest::newRow("long file keeps bytes 168 to 199") << 200 << 200;
    }
    void saveKeepsBytesAfterTheSchedule()
    {
        QFETCH(int, size);
        QFETCH(int, savedSize);
        QByteArray old(size, '\0');
        for (int i = 0; i < size; ++i)
            old[i] = char(0x40 + i % 50);
        folder->write(fileName, old);
        WeeklySchedule m;
        m.setSlot(3, 12, slotDisallowed);
        m.save(fileName);
        const QByteArray saved = folder->read(fileName);
        QCOMPARE(saved.size(), savedSize);
        QByteArray schedule(168, '\0');
        schedule[WeeklySchedule::offset(3, 12)] = 1;
        QCOMPARE(saved.left(168), schedule);
        QCOMPARE(saved.mid(168), old.mid(168));
    }

    void temporarilyAllowedIsSavedAsDisallowed()
    {
        WeeklySchedule m;
        m.setSlot(2, 9, slotTempAllowed);
        m.setSlot(2, 10, 5); // a value above 2 from some other writer
        m.save(fileName);
        QCOMPARE(m.slot(2, 9), quint8(slotTempAllowed));
        const QByteArray saved = folder->read(fileName);
        QCOMPARE(int(saved.at(WeeklySchedule::offset(2, 9))), 1);
        QCOMPARE(int(saved.at(WeeklySchedule::offset(2, 10))), 5);
        WeeklySchedule again;
        again.load(fileName);
        QCOMPARE(again.slot(2, 9), quint8(slotDisallowed));
        QCOMPARE(again.slot(2, 10), quint8(5));
    }

    void saveReplacesTheFileInOneStep()
    {
        const QByteArray old = pattern(200, 2);
        folder->write(fileName, old);
        // A reader that opened the old file before the save must go on seeing it whole: the new
        // file takes the old one's place instead of being written into it.
        QFile reader(folder->file(fileName));
        QVERIFY(reader.open(QIODevice::ReadOnly));
        WeeklySchedule m;
        fill(m, slotDisallowed);
        m.save(fileName);
        QCOMPARE(reader.readAll(), old);
        QCOMPARE(folder->read(fileName), QByteArray(168, '\1') + old.mid(168));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{fileName});
    }

    void unreadableFileIsMovedAsideAndNeverOverwritten()
    {
        // A folder where the file should be: it exists but cannot be read as a file.
        QVERIFY(QDir(folder->path()).mkpath(fileName + QStringLiteral("/inside")));
        WeeklySchedule m;
        m.setSlot(1, 1, slotDisallowed);
        try {
            m.load(fileName);
            QFAIL("an unreadable schedule.dat loaded without a failure");
        } catch (const Failure &f) {
            QVERIFY2(f.message().startsWith(QStringLiteral("Cannot open file \"schedule.dat\". ")),
                     qPrintable(f.message()));
            QVERIFY2(f.message().contains(QStringLiteral("schedule.dat.bad")),
                     qPrintable(f.message()));
        }
        QCOMPARE(m.slot(1, 1), quint8(slotDisallowed));
        QCOMPARE(m.slot(1, 2), quint8(slotAllowed));
        QVERIFY(QFileInfo(folder->file(fileName + QStringLiteral(".bad/inside"))).isDir());
        QVERIFY(!QFileInfo::exists(folder->file(fileName)));

        m.save(fileName);
        QCOMPARE(folder->read(fileName).size(), 168);
        QVERIFY(QFileInfo(folder->file(fileName + QStringLiteral(".bad/inside"))).isDir());
    }

    void saveOverAFileThatCannotBeReadWritesNothing()
    {
        QVERIFY(QDir(folder->path()).mkpath(fileName + QStringLiteral("/inside")));
        WeeklySchedule m;
        try {
            m.save(fileName);
            QFAIL("saved over a schedule.dat that could not be read");
        } catch (const Failure &f) {
            QVERIFY2(f.message().startsWith(QStringLiteral("Cannot open file \"schedule.dat\". ")),
                     qPrintable(f.message()));
        }
        QVERIFY(QFileInfo(folder->file(fileName + QStringLiteral("/inside"))).isDir());
    }

    void saveThatCannotCreateTheFileFails()
    {
        // The name leads into a folder that does not exist, so nothing can be created there.
        QVERIFY(QFile::link(folder->file(QStringLiteral("missing/schedule.dat")),
                            folder->file(fileName)));
        WeeklySchedule m;
        try {
            m.save(fileName);
            QFAIL("a schedule.dat that cannot be created was saved");
        } catch (const Failure &f) {
            QCOMPARE(f.message(), QStringLiteral("Unable to create save file.(schedule.dat)"));
        }
        QVERIFY(!QFileInfo::exists(folder->file(QStringLiteral("missing"))));
    }
};

WISPLET_TEST_MAIN(TestWeeklySchedule)
#include "TestWeeklySchedule.moc"
