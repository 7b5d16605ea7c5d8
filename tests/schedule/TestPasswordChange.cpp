// The Set Password tab's save, on the real password store in the test folder's per-machine
// settings.
#include "FolderFixture.h"

#include "parent/ParentAccess.h"
#include "platform/MachineSettings.h"
#include "schedule/PasswordChange.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
const QString mismatch = QStringLiteral(
    "The password was not re-entered exactly the same. Passwords are case sensitive.");
const QString noRegistry =
    QStringLiteral("Could not access registry, you may need adminstrative rights on this machine.");
const QString writeFailed = QStringLiteral("Failed to save password in registry.");

// Keeps new files out of a folder while the files in it stay writable: for root the folder is
// made immutable (root ignores permissions), for anyone else it loses its write permission.
class FrozenFolder {
public:
    explicit FrozenFolder(const QString &path)
        : m_path(path)
    {
        if (geteuid() != 0) {
            m_ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        m_ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
               (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
    }
    ~FrozenFolder()
    {
        if (geteuid() != 0) {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            return;
        }
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};
} // namespace

class TestPasswordChange : public QObject, public FolderFixture {
    Q_OBJECT

    static ParentAccess stored()
    {
        ParentAccess a;
        a.load();
        return a;
    }

private slots:
    void init()
    {
        openFolder();
        TestSupport::storePassword(QStringLiteral("old"), QStringLiteral("Pet?"),
                                   QStringLiteral("Rex"));
    }
    void cleanup() { closeFolder(); }

    void boxesThatDifferChangeNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::newRow("another letter case") << "Secret"
                                             << "secret";
        QTest::newRow("a blank more at the end") << "secret"
                                                 << "secret ";
        QTest::newRow("second box empty") << "secret"
                                          << "";
    }
    void boxesThatDifferChangeNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        ParentAccess access = stored();
        QVERIFY(!PasswordChange::save(access, password, again, QStringLiteral("Q"),
                                      QStringLiteral("A")));
        QCOMPARE(notices->texts(), QStringList{mismatch});
        QVERIFY(access.checkPassword(QStringLiteral("old")));
        QVERIFY(stored().checkPassword(QStringLiteral("old")));
        QCOMPARE(stored().storedQuestion(), QStringLiteral("Pet?"));
    }

    void storesTheTrimmedTexts()
    {
        ParentAccess access = stored();
        QVERIFY(PasswordChange::save(access, QStringLiteral("  new pw \t"),
                                     QStringLiteral("  new pw \t"),
                                     QStringLiteral(" Best friend? "), QStringLiteral("  Sam ")));
        QVERIFY(notices->texts().isEmpty());
        for (const ParentAccess &a : {access, stored()}) {
            QVERIFY(a.checkPassword(QStringLiteral("new pw")));
            // The prompts compare what is typed untrimmed.
            QVERIFY(!a.checkPassword(QStringLiteral("  new pw \t")));
            QVERIFY(!a.checkPassword(QStringLiteral("old")));
            QCOMPARE(a.storedQuestion(), QStringLiteral("Best friend?"));
            QCOMPARE(a.passwordForAnswer(QStringLiteral("Sam")).value_or(QString()),
                     QStringLiteral("new pw"));
        }
    }

    void bothBoxesEmptyStoresAnEmptyPassword()
    {
        ParentAccess access = stored();
        QVERIFY(PasswordChange::save(access, QString(), QString(), QString(), QString()));
        QVERIFY(!stored().hasPassword());
        QVERIFY(access.checkPassword(QString()));
        QCOMPARE(stored().storedQuestion(), QString());
    }

    void storeThatCannotBeOpenedForWriting()
    {
        // A plain file where the store's folder would have to be.
        const QString elsewhere = folder->file(QStringLiteral("blocked"));
        QDir().mkpath(elsewhere);
        QFile blocker(QDir(elsewhere).filePath(QStringLiteral("DWX")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(elsewhere));
        ParentAccess access;
        QVERIFY(!PasswordChange::save(access, QStringLiteral("pw"), QStringLiteral("pw"),
                                      QStringLiteral("Q"), QStringLiteral("A")));
        QCOMPARE(notices->texts(), QStringList{noRegistry});
        // In force for the rest of the run all the same.
        QVERIFY(access.checkPassword(QStringLiteral("pw")));
    }

    void storeWhoseWriteFailsShowsBothMessagesInOrder()
    {
        const QString store = QFileInfo(MachineSettings::filePath()).absolutePath();
        FrozenFolder frozen(store);
        if (!frozen.ok())
            QSKIP("this file system cannot keep new files out of a folder");
        ParentAccess access = stored();
        const QByteArray before = folder->read(QStringLiteral("machine/DWX/Wisplet.conf"));
        QVERIFY(!before.isEmpty());
        QVERIFY(!PasswordChange::save(access, QStringLiteral("pw"), QStringLiteral("pw"),
                                      QStringLiteral("Q"), QStringLiteral("A")));
        QCOMPARE(notices->texts(), (QStringList{writeFailed, noRegistry}));
        QVERIFY(access.checkPassword(QStringLiteral("pw")));
        QCOMPARE(folder->read(QStringLiteral("machine/DWX/Wisplet.conf")), before);
    }
};

WISPLET_TEST_MAIN(TestPasswordChange)
#include "TestPasswordChange.moc"
