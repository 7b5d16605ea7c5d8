// "Enter Title": a site's title as the parent types it.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "NoticeRecorder.h"
#include "TestFolder.h"

#include "parent/ui/SiteTitleDialog.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
const QString dialog = QStringLiteral("dlgGetTitle");
using DialogSteps::typeTitle;
} // namespace

class TestSiteTitleDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<NoticeRecorder> notices;
    SiteTitleDialog *titleDialog = nullptr;

private slots:
    void initTestCase() { titleDialog = new SiteTitleDialog; }
    void cleanupTestCase() { delete titleDialog; }
    void init()
    {
        notices = std::make_unique<NoticeRecorder>();
        titleDialog->clearTitle();
    }
    void cleanup() { notices.reset(); }

    void titleIsTakenAsTyped()
    {
        QString focused;
        ModalDriver driver;
        driver.on(dialog, [&](QWidget *w) {
            focused =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            typeTitle(QStringLiteral("  Zoo Games "))(w);
        });
        QCOMPARE(showModal(titleDialog), int(mrOk));
        QCOMPARE(focused, QStringLiteral("edTitle"));
        QCOMPARE(titleDialog->titleBox()->text(), QStringLiteral("  Zoo Games "));
        QVERIFY(notices->shown().isEmpty());
    }

    void blankTitleIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("tab and blanks") << QStringLiteral(" \t ");
    }
    void blankTitleIsRefused()
    {
        QFETCH(QString, title);
        ModalDriver driver;
        driver.on(dialog, typeTitle(title));
        driver.on(dialog, typeTitle(QStringLiteral("Art")));
        QCOMPARE(showModal(titleDialog), int(mrOk));
        QCOMPARE(notices->texts(), QStringList{QStringLiteral("Title cannot be blank")});
        QCOMPARE(titleDialog->titleBox()->text(), QStringLiteral("Art"));
    }

    void titleLongerThanTheListHoldsIsRefused()
    {
        ModalDriver driver;
        driver.on(dialog, typeTitle(QString(256, QLatin1Char('t'))));
        // 255 characters fit, and the blanks around them are not kept.
        driver.on(dialog, typeTitle(QStringLiteral("  ") + QString(255, QLatin1Char('t')) +
                                    QStringLiteral("  ")));
        QCOMPARE(showModal(titleDialog), int(mrOk));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("The title can be at most 255 characters long.")});
        QCOMPARE(driver.handled().size(), 2);
    }

    void cancelGivesCancel_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelGivesCancel()
    {
        QFETCH(bool, escape);
        ModalDriver driver;
        driver.on(dialog, [escape](QWidget *w) {
            ModalDriver::setText(QStringLiteral("edTitle"), QStringLiteral("half"))(w);
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                ModalDriver::click(QStringLiteral("CancelBtn"))(w);
        });
        QCOMPARE(showModal(titleDialog), int(mrCancel));
        QVERIFY(notices->shown().isEmpty());
    }
};

WISPLET_TEST_MAIN(TestSiteTitleDialog)
#include "TestSiteTitleDialog.moc"
