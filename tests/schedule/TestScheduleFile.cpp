// schedule.dat written with only this writer's changed cells, over the file as it is now.
#include "TestFolder.h"

#include "platform/Failure.h"
#include "schedule/ScheduleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using Changes = QList<ScheduleFile::Change>;

class TestScheduleFile : public QObject {
    Q_OBJECT

private slots:
    void changedCellsGoOverTheFileAsItIsNow_data()
    {
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QByteArray>("result");
        QByteArray theirs(168, '\0');
        theirs[10] = 1; // another program locked Monday 11:00 meanwhile
        QByteArray mine = theirs;
        mine[0] = 1;
        QTest::newRow("another writer's cell is kept") << theirs << Changes{{0, 1}} << mine;
        QByteArray two(168, '\0');
        two[5] = 2;
        QByteArray twoSaved(168, '\0');
        twoSaved[5] = 1;
        twoSaved[6] = 1;
        QTest::newRow("2 is written as 1, in the file's cells too")
            << two << Changes{{6, 2}} << twoSaved;
        QByteArray longer(200, '\0');
        longer[199] = 'z';
        QByteArray longerSaved = longer;
        longerSaved[167] = 1;
        QTest::newRow("bytes after the 168th are kept")
            << longer << Changes{{167, 1}} << longerSaved;
        QByteArray shortFile(100, '\x01');
        QByteArray shortSaved(168, '\0');
        shortSaved.replace(0, 100, QByteArray(100, '\x01'));
        shortSaved[150] = 1;
        QTest::newRow("cells a short file does not reach come from the caller")
            << shortFile << Changes{{150, 1}} << shortSaved;
        QByteArray big(168, '\0');
        big[3] = char(200);
        QTest::newRow("values above 2 stay") << big << Changes{} << big;
    }
    void changedCellsGoOverTheFileAsItIsNow()
    {
        QFETCH(QByteArray, disk);
        QFETCH(Changes, changes);
        QFETCH(QByteArray, result);
        TestFolder folder;
        folder.write(QStringLiteral("schedule.dat"), disk);
        const QByteArray before = ScheduleFile::applyChanges(
            folder.file(QStringLiteral("schedule.dat")), changes, ScheduleFile::Image{});
        QCOMPARE(before, disk.left(168));
        QCOMPARE(folder.read(QStringLiteral("schedule.dat")), result);
    }

    void aMissingFileIsCreatedWithEveryCell()
    {
        TestFolder folder;
        ScheduleFile::Image fill{};
        fill[40] = 1;
        ScheduleFile::applyChanges(folder.file(QStringLiteral("schedule.dat")), {{2, 1}}, fill);
        QByteArray expected(168, '\0');
        expected[2] = 1;
        expected[40] = 1;
        QCOMPARE(folder.read(QStringLiteral("schedule.dat")), expected);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("schedule.dat")});
    }

    void aFileThatCannotBeCreatedSaysSo()
    {
        TestFolder folder;
        const QString name = folder.file(QStringLiteral("gone/schedule.dat"));
        try {
            ScheduleFile::applyChanges(name, {{0, 1}}, {});
            QFAIL("no failure");
        } catch (const Failure &f) {
            QCOMPARE(f.message(),
                     QStringLiteral("Unable to create save file.(") + name + QStringLiteral(")"));
        }
    }

    void changesBetweenTwoImages()
    {
        ScheduleFile::Image a{}, b{};
        b[0] = 1;
        b[167] = 2;
        QCOMPARE(ScheduleFile::between(a, b), (Changes{{0, 1}, {167, 2}}));
        QVERIFY(ScheduleFile::between(b, b).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScheduleFile)
#include "TestScheduleFile.moc"
