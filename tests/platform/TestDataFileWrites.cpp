// The pieces every writer of a data file uses: the lock beside the file, the replacement
// through a swap file that keeps the file's owner and mode, and the authority's wire format.
#include "../update/FileSizeLimit.h"
#include "SmallDisk.h"
#include "TestFolder.h"

#include "platform/AtomicFile.h"
#include "platform/AuthorityProtocol.h"
#include "platform/DamagedFile.h"
#include "platform/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <sys/stat.h>
#include <thread>

class TestDataFileWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;

    static ino_t inode(const QString &path)
    {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static mode_t mode(const QString &path)
    {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void aFailedWriteSaysWhyAndLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in the way") << "folder" << AtomicFile::folderInTheWay();
        QTest::newRow("full disk") << "full disk"
                                   << "No space left on device";
        QTest::newRow("file size limit") << "size limit"
                                         << "File too large";
    }
    void aFailedWriteSaysWhyAndLeavesTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray bytes(20000, 'n');
        QString dir = folder->path();
        std::unique_ptr<SmallDisk> disk;
        std::unique_ptr<FileSizeLimit> limit;
        const QString name = QStringLiteral("data.bin");
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir).mkpath(name + QStringLiteral("/inside")));
        } else if (kind == QLatin1String("full disk")) {
            dir = folder->file(QStringLiteral("small"));
            disk = std::make_unique<SmallDisk>(dir, 64);
            if (!disk->ok())
                QSKIP("a full disk needs a tmpfs of its own, which only root can mount");
            QFile old(QDir(dir).filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            disk->fill();
        } else {
            QFile old(QDir(dir).filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            limit = std::make_unique<FileSizeLimit>(4096);
        }
        QString error;
        QVERIFY(!AtomicFile::write(QDir(dir).filePath(name), bytes, &error));
        limit.reset();
        QCOMPARE(error, reason);
        if (kind != QLatin1String("folder")) {
            QFile old(QDir(dir).filePath(name));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
        // No half-written temporary file is left beside it.
        const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        for (const QString &f : left)
            QVERIFY2(f == name || f == QLatin1String("filler"), qPrintable(f));
    }

    void damagedFilesAreKeptBesideEachOther()
    {
        const QString file = folder->file(QStringLiteral("Sites.cds"));
        QVERIFY(!DamagedFile::anyKeptAside(file));
        QStringList kept;
        for (int i = 0; i < 3; ++i) {
            folder->write(QStringLiteral("Sites.cds"), QByteArray::number(i));
            kept << QFileInfo(DamagedFile::keepAside(file)).fileName();
        }
        QCOMPARE(kept,
                 (QStringList{QStringLiteral("Sites.cds.bad"), QStringLiteral("Sites.cds.1.bad"),
                              QStringLiteral("Sites.cds.2.bad")}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(folder->read(kept.at(i)), QByteArray::number(i));
        QVERIFY(DamagedFile::anyKeptAside(file));
        // Only the numbered ones left: still kept aside.
        QVERIFY(QFile::remove(folder->file(QStringLiteral("Sites.cds.bad"))));
        QVERIFY(DamagedFile::anyKeptAside(file));
        // A name that merely looks alike is not one of them.
        QVERIFY(QFile::remove(folder->file(QStringLiteral("Sites.cds.1.bad"))));
        QVERIFY(QFile::remove(folder->file(QStringLiteral("Sites.cds.2.bad"))));
        folder->write(QStringLiteral("Sites.cds.old.bad"), "x");
        QVERIFY(!DamagedFile::anyKeptAside(file));
        // A file that is not there cannot be moved, and says why.
        QString error;
        QVERIFY(DamagedFile::keepAside(folder->file(QStringLiteral("absent")), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void swapReplacementKeepsModeAndKeepsTheOldBytesInTheSwap()
    {
        const QString file = folder->file(QStringLiteral("Sites.cds"));
        folder->write(QStringLiteral("Sites.cds"), "old");
        folder->write(QStringLiteral("Sites.cds.swap"), "whatever was here before");
        const QString swap = AtomicFile::swapFileName(file);
        ::chmod(QFile::encodeName(file).constData(), 0664);
        ::chmod(QFile::encodeName(swap).constData(), 0660);
        const ino_t swapInode = inode(swap);
        QString error;
        QVERIFY2(AtomicFile::replaceThroughSwap(file, "new bytes", &error), qPrintable(error));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds")), QByteArray("new bytes"));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.swap")), QByteArray("old"));
        // The file is now the swap's inode, and so has its owner and mode; the swap took the
        // old one's.
        QCOMPARE(inode(file), swapInode);
        QCOMPARE(mode(file), mode_t(0660));
        QCOMPARE(mode(swap), mode_t(0664));
    }

    void swapReplacementRefusesWhatItCannotDoWholly_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("swapKind");
        QTest::newRow("no swap file") << true << "none";
        QTest::newRow("the swap is a link to another file") << true << "link";
        QTest::newRow("the swap is a folder") << true << "folder";
        QTest::newRow("no file to replace") << false << "file";
    }
    void swapReplacementRefusesWhatItCannotDoWholly()
    {
        QFETCH(bool, hasFile);
        QFETCH(QString, swapKind);
        const QString file = folder->file(QStringLiteral("schedule.dat"));
        const QString swap = AtomicFile::swapFileName(file);
        if (hasFile)
            folder->write(QStringLiteral("schedule.dat"), "kept");
        folder->write(QStringLiteral("elsewhere"), "not to be touched");
        if (swapKind == QLatin1String("link"))
            QVERIFY(QFile::link(folder->file(QStringLiteral("elsewhere")), swap));
        else if (swapKind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(swap));
        else if (swapKind == QLatin1String("file"))
            folder->write(QStringLiteral("schedule.dat.swap"), "swap");
        QString error;
        QVERIFY(!AtomicFile::replaceThroughSwap(file, "new", &error));
        QVERIFY(!error.isEmpty());
        if (hasFile)
            QCOMPARE(folder->read(QStringLiteral("schedule.dat")), QByteArray("kept"));
        else
            QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(folder->read(QStringLiteral("elsewhere")), QByteArray("not to be touched"));
    }

    void unprotectedWritesIgnoreASwapFile()
    {
        // Only the protected installation keeps swap files; elsewhere one is just a file.
        folder->write(QStringLiteral("Sites.cds"), "old");
        folder->write(QStringLiteral("Sites.cds.swap"), "swap");
        QVERIFY(AtomicFile::write(folder->file(QStringLiteral("Sites.cds")), "new"));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds")), QByteArray("new"));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.swap")), QByteArray("swap"));
    }

    void aTransientLockLeavesNoFileBehind()
    {
        const QString file = folder->file(QStringLiteral("Sites.cds"));
        {
            FileLock lock(file, FileLock::Kind::Transient);
            QVERIFY2(lock.isLocked(), qPrintable(lock.error()));
            QVERIFY(QFileInfo::exists(FileLock::lockFileName(file)));
        }
        QVERIFY(!QFileInfo::exists(FileLock::lockFileName(file)));
    }

    void aPersistentLockNeedsItsFileAndKeepsIt()
    {
        const QString file = folder->file(QStringLiteral("schedule.dat"));
        {
            FileLock missing(file, FileLock::Kind::Persistent);
            QVERIFY(!missing.isLocked());
            QVERIFY(!QFileInfo::exists(FileLock::lockFileName(file)));
        }
        folder->write(QStringLiteral("schedule.dat.lock"), "");
        QFile::setPermissions(FileLock::lockFileName(file), QFile::ReadOwner);
        {
            FileLock lock(file, FileLock::Kind::Persistent);
            QVERIFY2(lock.isLocked(), qPrintable(lock.error()));
        }
        QVERIFY(QFileInfo::exists(FileLock::lockFileName(file)));
    }

    void aSecondWriterWaitsForTheFirst_data()
    {
        QTest::addColumn<bool>("transient");
        QTest::newRow("transient lock file") << true;
        QTest::newRow("persistent lock file") << false;
    }
    void aSecondWriterWaitsForTheFirst()
    {
        QFETCH(bool, transient);
        const auto kind = transient ? FileLock::Kind::Transient : FileLock::Kind::Persistent;
        const QString file = folder->file(QStringLiteral("Sites.cds"));
        if (!transient)
            folder->write(QStringLiteral("Sites.cds.lock"), "");
        std::atomic<int> step{0};
        std::atomic<bool> secondSawFirstDone{false};
        auto first = std::make_unique<FileLock>(file, kind);
        QVERIFY(first->isLocked());
        std::thread second([&] {
            step = 1;
            FileLock lock(file, kind);
            secondSawFirstDone = step.load() == 2 && lock.isLocked();
        });
        while (step.load() == 0)
            std::this_thread::yield();
        // The second writer is blocked now (or about to be); nothing it does may pass the lock.
        QTest::qWait(100);
        step = 2;
        first.reset();
        second.join();
        QVERIFY(secondSawFirstDone);
    }

    void protocolFieldsComeBackAsTheyWent_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("a password with blanks at both ends")
            << QStringList{QStringLiteral("  pass word  ")};
        QTest::newRow("line breaks and percent signs")
            << QStringList{QStringLiteral("a\nb"), QStringLiteral("100%"), QStringLiteral("\r\n")};
        QTest::newRow("an empty field among others")
            << QStringList{QStringLiteral("x"), QStringLiteral(""), QStringLiteral("y")};
        QTest::newRow("other alphabets and an emoji")
            << QStringList{QStringLiteral("Käse über 小猫 \U0001F600")};
        QTest::newRow("tabs and control characters") << QStringList{QStringLiteral("a\tb\x01\x1f")};
    }
    void protocolFieldsComeBackAsTheyWent()
    {
        QFETCH(QStringList, fields);
        const QByteArray wire = AuthorityProtocol::encode(fields);
        QCOMPARE(wire.count('\n'), fields.size());
        const auto back = AuthorityProtocol::decode(wire);
        QVERIFY(back);
        QCOMPARE(*back, fields);
    }

    void protocolRefusesWhatItDidNotWrite_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("the last line without its end") << QByteArray("abc\ndef");
        QTest::newRow("a raw blank") << QByteArray("a b\n");
        QTest::newRow("a raw carriage return") << QByteArray("abc\r\n");
        QTest::newRow("a cut escape") << QByteArray("ab%4\n");
        QTest::newRow("an escape at the very end") << QByteArray("ab%\n");
        QTest::newRow("an escape that is not hex") << QByteArray("%zz\n");
        QTest::newRow("an escaped NUL") << QByteArray("a%00b\n");
        QTest::newRow("a raw NUL") << QByteArray("a\0b\n", 4);
        QTest::newRow("bytes that are not UTF-8") << QByteArray("%C3%28\n");
        QTest::newRow("an unpaired surrogate in UTF-8") << QByteArray("%ED%A0%80\n");
        QTest::newRow("a raw non-ASCII byte") << QByteArray("caf\xc3\xa9\n");
    }
    void protocolRefusesWhatItDidNotWrite()
    {
        QFETCH(QByteArray, input);
        QVERIFY(!AuthorityProtocol::decode(input));
    }
};

QTEST_GUILESS_MAIN(TestDataFileWrites)
#include "TestDataFileWrites.moc"
