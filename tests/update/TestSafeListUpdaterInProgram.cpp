// The safe list update in the whole program on the real engine: the main window's activation
// runs the check, and its hidden maintenance buttons reach the updater.
#include "ProgramFixture.h"
#include "SettableNetwork.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "platform/FileTimes.h"
#include "platform/HttpBinding.h"
#include "update/SafeListAge.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
const QString listName = QStringLiteral("DWXSafeSites.txt");
const QString okToUpdate = QStringLiteral("OK to update the latest Safe Site List from Pellwick?");
const QByteArray oldList = "about:blank\r\nhttp://old.example/\r\n";

// The progress window, made only for a download the user agreed to.
QWidget *progressWindowMade()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("fDownloadProgress"))
            return w;
    return nullptr;
}
} // namespace

class TestSafeListUpdaterInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<SettableNetwork> network;
    std::unique_ptr<LoopbackServer> maker;

private slots:
    void init()
    {
        openProgram();
        network = std::make_unique<SettableNetwork>();
        maker = std::make_unique<LoopbackServer>();
        maker->enableTls();
        HttpBinding::addTrustedCertificates(LoopbackServer::testAuthority());
        LoopbackServer::Reply list;
        list.body = "about:blank\nhttp://new.example/\n";
        maker->route("/portal/DWXSafeList.txt", list);
        Brand::setSafeListUrlForTests(maker->url(QStringLiteral("/portal/DWXSafeList.txt")));
    }

    void cleanup()
    {
        closeProgram();
        Brand::setSafeListUrlForTests(QString());
        HttpBinding::clearTrustedCertificates();
        maker.reset();
        network.reset();
    }

    void firstActivationReplacesTheMainWindowsList()
    {
        folder->write(listName, oldList);
        QVERIFY(FileTimes::setLastModified(folder->file(listName),
                                           Clock::instance().now().addDays(-1)));
        notices->answerNext(Notices::Answer::Yes);
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(
            mainWindow()->safeSites().toStringList(),
            (QStringList{QStringLiteral("about:blank"), QStringLiteral("http://new.example/")}),
            20000);
        QTRY_VERIFY(!mainWindow()->updateInProgress());
        QCOMPARE(notices->count(okToUpdate), 1);
        QVERIFY(mainWindow()->updateChecked());
        QCOMPARE(folder->read(listName), QByteArray("about:blank\r\nhttp://new.example/\r\n"));
        QCOMPARE(folder->read(QStringLiteral("DWXSafeSites.txt.bak")), oldList);
        // The window made for the download followed it.
        QWidget *made = progressWindowMade();
        QVERIFY(made);
        QCOMPARE(made, program->downloadProgressWindow());
        QVERIFY(!program->downloadProgressWindow()->statusLabel()->text().isEmpty());
        QVERIFY(!program->downloadProgressWindow()->isVisible());
    }

    void hiddenButtonsAgeTheListAndDownloadAtOnce()
    {
        folder->write(listName, oldList); // written now: fresh
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->updateChecked(), 20000);
        QCOMPARE(notices->count(okToUpdate), 0);

        auto *age = mainWindow()->findChild<QPushButton *>(QStringLiteral("btnAgeFile"));
        auto *test = mainWindow()->findChild<QPushButton *>(QStringLiteral("btnDownloadTest"));
        QVERIFY(age && test && !age->isVisible() && !test->isVisible());
        age->click();
        QVERIFY(SafeListAge::isOld(listName, Clock::instance().now()));
        test->click();
        QCOMPARE(notices->count(okToUpdate), 1);
        QVERIFY(maker->requests().isEmpty()); // answered No
        QVERIFY(!progressWindowMade());
    }
};

WISPLET_TEST_MAIN(TestSafeListUpdaterInProgram)
#include "TestSafeListUpdaterInProgram.moc"
