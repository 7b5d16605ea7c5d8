// The password-setting rule shared by the set-password dialog, the Set Password tab and
// wisplet-admin, and its save, on the real password store in the test folder's per-machine
// settings.
#include "FolderFixture.h"
#include "FrozenFolder.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordChange.h"
#include "platform/MachineSettings.h"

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
const QString emptyAnswerMessage = QStringLiteral(
    "Please give an answer to the security question. Without one, anyone could see the password.");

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

    void theRuleRefusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        const int notTheSame = int(PasswordChange::Result::NotTheSame);
        const int emptyAnswer = int(PasswordChange::Result::EmptyAnswer);
        QTest::newRow("another letter case") << "Secret"
                                             << "secret"
                                             << "A" << notTheSame << QStringList{mismatch};
        QTest::newRow("a blank more at the end") << "secret"
                                                 << "secret "
                                                 << "A" << notTheSame << QStringList{mismatch};
        QTest::newRow("second box empty") << "secret"
                                          << ""
                                          << "A" << notTheSame << QStringList{mismatch};
        QTest::newRow("differing boxes come before the answer")
            << "secret"
            << "Secret"
            << "" << notTheSame << QStringList{mismatch};
        QTest::newRow("a password with an empty answer")
            << "secret"
            << "secret"
            << "" << emptyAnswer << QStringList{emptyAnswerMessage};
        QTest::newRow("a password with an answer of blanks")
            << "secret"
            << "secret"
            << " \t " << emptyAnswer << QStringList{emptyAnswerMessage};
    }
    void theRuleRefusesAndChangesNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        QCOMPARE(int(PasswordChange::check(password, again, answer)), result);
        ParentAccess access = stored();
        const auto saved =
            PasswordChange::save(access, password, again, QStringLiteral("Q"), answer);
        QCOMPARE(int(saved), result);
        QCOMPARE(PasswordChange::messages(saved), messages);
        QVERIFY(access.checkPassword(QStringLiteral("old")));
        QVERIFY(stored().checkPassword(QStringLiteral("old")));
        QCOMPARE(stored().storedQuestion(), QStringLiteral("Pet?"));
        // The store never tells the parent anything itself.
        QVERIFY(notices->texts().isEmpty());
    }

    void storesTheTrimmedTexts()
    {
        ParentAccess access = stored();
        const auto result = PasswordChange::save(
            access, QStringLiteral("  new pw \t"), QStringLiteral("  new pw \t"),
            QStringLiteral(" Best friend? "), QStringLiteral("  Sam "));
        QCOMPARE(result, PasswordChange::Result::Saved);
        QVERIFY(PasswordChange::messages(result).isEmpty());
        for (const ParentAccess &a : {access, stored()}) {
            QVERIFY(a.checkPassword(QStringLiteral("new pw")));
            // The prompts compare what is typed untrimmed.
            QVERIFY(!a.checkPassword(QStringLiteral("  new pw \t")));
            QVERIFY(!a.checkPassword(QStringLiteral("old")));
            QCOMPARE(a.storedQuestion(), QStringLiteral("Best friend?"));
            QCOMPARE(a.passwordForAnswer(QStringLiteral("Sam")).value_or(QString()),
                     QStringLiteral("new pw"));
            QVERIFY(!a.answerNeverSet());
        }
    }

    void bothBoxesEmptyStoresAnEmptyPassword()
    {
        // No password, so nothing to reveal: an empty answer is no danger here.
        ParentAccess access = stored();
        QCOMPARE(PasswordChange::save(access, QString(), QString(), QString(), QString()),
                 PasswordChange::Result::Saved);
        QVERIFY(!stored().hasPassword());
        QVERIFY(access.checkPassword(QString()));
        QCOMPARE(stored().storedQuestion(), QString());
        QVERIFY(!stored().answerNeverSet());
    }

    void aStoreWithALineItCannotParseIsSavedAndSaysSo()
    {
        // QSettings keeps the FormatError of its reading; the write itself went well.
        QFile conf(folder->settingsFile());
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("this line is no ini line at all \"\n");
        conf.close();
        ParentAccess access = stored();
        QCOMPARE(PasswordChange::save(access, QStringLiteral("pw"), QStringLiteral("pw"),
                                      QStringLiteral("Q"), QStringLiteral("A")),
                 PasswordChange::Result::Saved);
        QVERIFY(stored().checkPassword(QStringLiteral("pw")));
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
        const auto result = PasswordChange::save(access, QStringLiteral("pw"), QStringLiteral("pw"),
                                                 QStringLiteral("Q"), QStringLiteral("A"));
        QCOMPARE(result, PasswordChange::Result::StoreNotWritable);
        QCOMPARE(PasswordChange::messages(result), QStringList{noRegistry});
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
        const auto result = PasswordChange::save(access, QStringLiteral("pw"), QStringLiteral("pw"),
                                                 QStringLiteral("Q"), QStringLiteral("A"));
        QCOMPARE(result, PasswordChange::Result::WriteFailed);
        QCOMPARE(PasswordChange::messages(result), (QStringList{writeFailed, noRegistry}));
        QVERIFY(access.checkPassword(QStringLiteral("pw")));
        QCOMPARE(folder->read(QStringLiteral("machine/DWX/Wisplet.conf")), before);
    }
};

WISPLET_TEST_MAIN(TestPasswordChange)
#include "TestPasswordChange.moc"
