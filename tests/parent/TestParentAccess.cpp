// The password store against a real settings file in the test's folder.
#include "FolderFixture.h"
#include "TraceRecorder.h"

#include "parent/ParentAccess.h"
#include "parent/PasswordCrypto.h"
#include "platform/MachineSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <memory>
#include <unistd.h>

namespace {
const QString password = QStringLiteral("Tr0ub4dor&3 x");
const QString question = QStringLiteral("First pet?");
const QString answer = QStringLiteral("Fluffy Kitten");

QByteArray quoted(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}
} // namespace

class TestParentAccess : public QObject, public FolderFixture {
    Q_OBJECT

    // Stored forms made once: each Argon2id call takes tens of milliseconds.
    ParentAccess stored;

    QByteArray settingsBytes() const
    {
        QFile f(folder->settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { stored.setFromPlain(password, question, answer); }
    void init() { openFolder(); }
    void cleanup() { closeFolder(); }

    void firstRunWithoutStore()
    {
        ParentAccess a;
        QCOMPARE(a.load(), ParentAccess::LoadResult::NoStore);
        QCOMPARE(a.messages(ParentAccess::LoadResult::NoStore),
                 QStringList{QStringLiteral("No Password registered.")});
        QVERIFY(notices->texts().isEmpty()); // the window tells the parent
        QVERIFY(!a.hasPassword());
        QVERIFY(a.storedQuestion().isEmpty());
        QVERIFY(a.storedAnswer().isEmpty());
    }

    void storeWithoutOurKeyCountsAsNone()
    {
        QDir().mkpath(QFileInfo(folder->settingsFile()).absolutePath());
        QFile f(folder->settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Other]\nparentAccess=x\n");
        f.close();
        ParentAccess a;
        QCOMPARE(a.load(), ParentAccess::LoadResult::NoStore);
        QVERIFY(!a.hasPassword());
    }

    void missingValuesReadAsEmpty()
    {
        folder->writeStore({{QStringLiteral("parentAccessHintQ"), quoted(question)}});
        ParentAccess a;
        a.setStoredPassword(QStringLiteral("before"));
        a.load();
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(a.storedPassword().isEmpty());
        QCOMPARE(a.storedQuestion(), question);
    }

    // A value counts as a string when the ini file holds it as text; a typed value (@Variant,
    // @ByteArray, @Rect, @Invalid) or a list (commas outside quotes) is of another type.
    void valueOfNonStringType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("fieldsRead");
        QTest::newRow("password of a number type")
            << QStringLiteral("parentAccess")
            << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\x4\\xd2)") << 0;
        QTest::newRow("question as bytes")
            << QStringLiteral("parentAccessHintQ") << QByteArray("@ByteArray(\\x1\\x2)") << 1;
        QTest::newRow("answer as a list of strings")
            << QStringLiteral("parentAccessHintA") << QByteArray("a, b") << 2;
        QTest::newRow("password as a rectangle")
            << QStringLiteral("parentAccess") << QByteArray("@Rect(1 2 3 4)") << 0;
        QTest::newRow("question without a value")
            << QStringLiteral("parentAccessHintQ") << QByteArray("@Invalid()") << 1;
    }
    void valueOfNonStringType()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, raw);
        QFETCH(int, fieldsRead);
        QList<QPair<QString, QByteArray>> values = {
            {QStringLiteral("parentAccess"), quoted(stored.storedPassword())},
            {QStringLiteral("parentAccessHintQ"), quoted(stored.storedQuestion())},
            {QStringLiteral("parentAccessHintA"), quoted(stored.storedAnswer())}};
        for (auto &v : values)
            if (v.first == name)
                v.second = raw;
        folder->writeStore(values);

        ParentAccess a;
        const QString untouched = QStringLiteral("untouched");
        a.setStoredPassword(untouched);
        a.setStoredQuestion(untouched);
        a.setStoredAnswer(untouched);
        QCOMPARE(a.load(), ParentAccess::LoadResult::NotAString);
        QCOMPARE(a.messages(ParentAccess::LoadResult::NotAString),
                 QStringList{QStringLiteral("Exception reading Password")});
        const QString fields[] = {a.storedPassword(), a.storedQuestion(), a.storedAnswer()};
        const QString expected[] = {stored.storedPassword(), stored.storedQuestion(),
                                    stored.storedAnswer()};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(fields[i], i < fieldsRead ? expected[i] : untouched);
    }

    void numberTypedPasswordLeadsToSetUp()
    {
        folder->writeStore(
            {{QStringLiteral("parentAccess"), "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x2a)"}});
        ParentAccess a;
        QCOMPARE(a.load(), ParentAccess::LoadResult::NotAString);
        QCOMPARE(a.messages(ParentAccess::LoadResult::NotAString),
                 QStringList{QStringLiteral("Exception reading Password")});
        QVERIFY(!a.hasPassword());
    }

    void digitsWrittenAsTextAreAPassword()
    {
        folder->writeStore({{QStringLiteral("parentAccess"), "1234"}});
        ParentAccess a;
        a.load();
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(a.checkPassword(QStringLiteral("1234")));
    }

    void savedValuesLoadAndCheck()
    {
        ParentAccess a = stored;
        QCOMPARE(a.save(), ParentAccess::SaveResult::Saved);
        ParentAccess b;
        b.load();
        QVERIFY(notices->shown().isEmpty());
        QCOMPARE(b.storedPassword(), stored.storedPassword());
        QCOMPARE(b.storedQuestion(), question);
        QCOMPARE(b.storedAnswer(), stored.storedAnswer());
        QVERIFY(b.storedPassword().startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=3,p=1$")));
        QVERIFY(b.storedAnswer().startsWith(
            QStringLiteral("$wisplet-sealed$v=1$argon2id$m=65536,t=3,p=1$")));
        QVERIFY(b.hasPassword());
    }

    void checkIsExact_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly the password") << password << true;
        QTest::newRow("a letter in another case") << QStringLiteral("tr0ub4dor&3 x") << false;
        QTest::newRow("a blank at the end") << password + QLatin1Char(' ') << false;
        QTest::newRow("a blank in front") << QLatin1Char(' ') + password << false;
        QTest::newRow("empty") << QString() << false;
    }
    void checkIsExact()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(stored.checkPassword(typed), accepted);
    }

    void storedFileHoldsNoSecret()
    {
        QStringList traceLines;
        {
            TraceRecorder trace;
            ParentAccess a = stored;
            QCOMPARE(a.save(), ParentAccess::SaveResult::Saved);
            ParentAccess b;
            b.load();
            QVERIFY(b.passwordForAnswer(answer));
            traceLines = trace.lines();
        }

        const QByteArray file = settingsBytes();
        QVERIFY(file.contains("parentAccess"));
        QVERIFY(file.contains(question.toUtf8()));
        const QString normalised = ParentAccess::normalisedAnswer(answer);
        for (const QString &secret : {password, answer, normalised, answer.toLower()}) {
            QList<QByteArray> forms = {secret.toUtf8(), secret.toLatin1(),
                                       QUrl::toPercentEncoding(secret)};
            QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
            forms << utf16 << secret.toUtf8().toBase64() << secret.toUtf8().toBase64().chopped(2)
                  << secret.toUtf8().toHex() << secret.toUtf8().toHex().toUpper()
                  << utf16.toBase64().chopped(2);
            for (const QByteArray &form : forms) {
                QVERIFY2(!file.contains(form), form.constData());
                QVERIFY2(!file.toLower().contains(form.toLower()), form.constData());
            }
            for (const QString &line : std::as_const(traceLines))
                QVERIFY(!line.contains(secret, Qt::CaseInsensitive));
        }
        // Two saves of the same password differ: fresh salts, nothing to compare across machines.
        ParentAccess again;
        again.setFromPlain(password, question, answer);
        QVERIFY(again.storedPassword() != stored.storedPassword());
        QVERIFY(again.storedAnswer() != stored.storedAnswer());
    }

    void forgottenPasswordNeedsTheRightAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("as set") << answer << true;
        QTest::newRow("small letters with blanks around")
            << QStringLiteral("  fluffy kitten \t") << true;
        QTest::newRow("another answer") << QStringLiteral("Fluffy Kitty") << false;
        QTest::newRow("inner blank missing") << QStringLiteral("FluffyKitten") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void forgottenPasswordNeedsTheRightAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(bool, right);
        const auto revealed = stored.passwordForAnswer(typed);
        QCOMPARE(revealed.has_value(), right);
        if (right)
            QCOMPARE(*revealed, password);
    }

    void emptyPasswordIsStoredAsEmpty()
    {
        ParentAccess a;
        a.setFromPlain(QString(), QString(), QString());
        QVERIFY(!a.hasPassword());
        QVERIFY(a.checkPassword(QString()));
        QVERIFY(!a.checkPassword(QStringLiteral(" ")));
        QCOMPARE(a.save(), ParentAccess::SaveResult::Saved);
        QVERIFY(settingsBytes().contains("DWX\\Wisplet\\parentAccess=\n"));
        ParentAccess next;
        next.load();
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(!next.hasPassword());
        QCOMPARE(next.passwordForAnswer(QStringLiteral("  ")), QString());
    }

    void legacyPlainValuesAreAcceptedAndUpgraded()
    {
        const QString legacy = QStringLiteral("Old Secret");
        folder->writeStore({{QStringLiteral("parentAccess"), quoted(legacy)},
                            {QStringLiteral("parentAccessHintQ"), quoted(question)},
                            {QStringLiteral("parentAccessHintA"), "Rex"}});
        ParentAccess a;
        a.load();
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(a.checkPassword(legacy));
        QVERIFY(!a.checkPassword(legacy.toLower()));
        QCOMPARE(a.passwordForAnswer(QStringLiteral(" rex ")), legacy);
        QCOMPARE(a.passwordForAnswer(QStringLiteral("Max")), std::nullopt);
        QVERIFY(settingsBytes().contains("Old Secret"));

        QCOMPARE(a.save(), ParentAccess::SaveResult::Saved);
        const QByteArray file = settingsBytes();
        QVERIFY(!file.contains("Old Secret"));
        ParentAccess b;
        b.load();
        QVERIFY(PasswordCrypto::isVerifier(b.storedPassword()));
        QVERIFY(PasswordCrypto::isSealed(b.storedAnswer()));
        // The answer is nowhere in clear; the verifier and the sealed answer are left out of the
        // search, as their base64 text holds "rex" in some case about one time in two hundred.
        QByteArray rest = file;
        rest.replace(b.storedPassword().toLatin1(), QByteArray());
        rest.replace(b.storedAnswer().toLatin1(), QByteArray());
        QVERIFY(rest.size() < file.size() - 40);
        QVERIFY(!rest.toUpper().contains("REX"));
        QCOMPARE(b.storedQuestion(), question);
        QVERIFY(b.checkPassword(legacy));
        QCOMPARE(b.passwordForAnswer(QStringLiteral("REX")), legacy);
    }

    void legacyValueLookingLikeAVerifierIsComparedInClear()
    {
        ParentAccess a;
        a.setStoredPassword(QStringLiteral("$argon2id$not really"));
        QVERIFY(!PasswordCrypto::isVerifier(a.storedPassword()));
        QVERIFY(a.checkPassword(QStringLiteral("$argon2id$not really")));
    }

    void tamperedValuesNeverOpen()
    {
        QString box = stored.storedAnswer();
        const qsizetype last = box.size() - 3;
        box[last] = box[last] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(PasswordCrypto::isSealed(box));
        QCOMPARE(PasswordCrypto::open(box, ParentAccess::normalisedAnswer(answer)), std::nullopt);
        // Limits beyond reason are not run at all.
        QString greedy = stored.storedAnswer();
        greedy.replace(QStringLiteral("m=65536,t=3"), QStringLiteral("m=65536,t=999"));
        QVERIFY(!PasswordCrypto::isSealed(greedy));
        QString slowVerifier = stored.storedPassword();
        slowVerifier.replace(QStringLiteral("m=65536"), QStringLiteral("m=99999999"));
        QVERIFY(!PasswordCrypto::isVerifier(slowVerifier));
    }

    void saveWithoutWriteAccess_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("store folder blocked by a file") << false;
        QTest::newRow("read-only store folder") << true;
    }
    void saveWithoutWriteAccess()
    {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder) {
            if (geteuid() == 0)
                QSKIP("file permissions do not bind the superuser");
            QDir().mkpath(folder->configDir());
            QFile::setPermissions(folder->configDir(),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            folder->write(QStringLiteral("blocker"), "a file where the store's folder would be");
            qputenv("XDG_CONFIG_DIRS",
                    folder->file(QStringLiteral("blocker/machine")).toLocal8Bit());
        }
        ParentAccess a = stored;
        QCOMPARE(a.save(), ParentAccess::SaveResult::StoreNotWritable);
        // No message of its own: the caller tells the parent about administrative rights.
        QVERIFY(notices->shown().isEmpty());
        QCOMPARE(a.storedPassword(), stored.storedPassword());
        QVERIFY(!MachineSettings::openForReading());
        if (readOnlyFolder)
            QFile::setPermissions(folder->configDir(), QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
    }
};

WISPLET_TEST_MAIN(TestParentAccess)
#include "TestParentAccess.moc"
