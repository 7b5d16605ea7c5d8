// The first-run set-up inside the whole program: the main window's creation reads the store,
// its first showing asks for a password, and refusing ends the program.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "parent/ParentAccess.h"
#include "platform/Application.h"

#include <QApplication>
#include <QTest>

namespace {
const QString noPassword = QStringLiteral("No Password registered.");
const QString cannotStart = QStringLiteral("Cannot start Wisplet without registering a password.");
const QString readFailure = QStringLiteral("Exception reading Password");
} // namespace

class TestParentPromptsInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    void prepareStore(const QString &kind)
    {
        if (kind == QLatin1String("empty password"))
            TestSupport::storePassword(QString(), QString(), QString());
        else if (kind == QLatin1String("password of a number type"))
            folder->writeStore(
                {{QStringLiteral("parentAccess"), "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x7)"}});
    }

private slots:
    void init() { openProgram(Password::None); }
    void cleanup() { closeProgram(); }

    void refusingTheSetUpEndsTheProgram_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QStringList>("atCreation");
        QTest::newRow("no store on this machine")
            << QStringLiteral("none") << QStringList{noPassword};
        QTest::newRow("empty password stored") << QStringLiteral("empty password") << QStringList{};
        QTest::newRow("password of a number type")
            << QStringLiteral("password of a number type") << QStringList{readFailure};
    }
    void refusingTheSetUpEndsTheProgram()
    {
        QFETCH(QString, store);
        QFETCH(QStringList, atCreation);
        prepareStore(store);
        const QByteArray storeBefore = folder->read(QStringLiteral("machine/DWX/Wisplet.conf"));
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"), ModalDriver::click(QStringLiteral("btnCancel")));

        createProgram();
        QCOMPARE(notices->texts(), atCreation);
        QVERIFY(driver.handled().isEmpty());
        mainWindow()->show();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fGetPass")});
        QCOMPARE(notices->texts(), atCreation + QStringList{cannotStart});
        QVERIFY(App::terminateRequested());
        QCOMPARE(folder->read(QStringLiteral("machine/DWX/Wisplet.conf")), storeBefore);
    }

    void settingThePasswordLetsTheProgramStart()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  DialogSteps::fillSetUp(QStringLiteral("Owl 7"), QStringLiteral("Owl 7"),
                                         QStringLiteral("Bird?"), QStringLiteral("Owl")));
        createProgram();
        mainWindow()->show();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fGetPass")});
        QVERIFY(!App::terminateRequested());
        QVERIFY(!notices->texts().contains(cannotStart));
        // The main window's copy is the one every prompt checks.
        QCOMPARE(ParentAccess::main(), &mainWindow()->access());
        QVERIFY(ParentAccess::main()->checkPassword(QStringLiteral("Owl 7")));
        const QByteArray stored = folder->read(QStringLiteral("machine/DWX/Wisplet.conf"));
        QVERIFY(stored.contains("$argon2id$"));
        QVERIFY(!stored.contains("Owl 7"));
    }

    void storedPasswordSkipsTheSetUp()
    {
        TestSupport::storePassword(QStringLiteral("secret"));
        ModalDriver driver;
        createProgram();
        mainWindow()->show();
        QVERIFY(driver.handled().isEmpty());
        QVERIFY(driver.unexpected().isEmpty());
        for (const QString &message : {noPassword, readFailure, cannotStart})
            QVERIFY(!notices->texts().contains(message));
        QVERIFY(mainWindow()->access().hasPassword());
    }
};

WISPLET_TEST_MAIN(TestParentPromptsInProgram)
#include "TestParentPromptsInProgram.moc"
