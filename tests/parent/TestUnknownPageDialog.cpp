// The unknown-page window and the approval dialog as a child and a parent use them.
#include "DialogSteps.h"
#include "FolderFixture.h"
#include "ModalDriver.h"

#include "parent/ParentAccess.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {
const QString password = QStringLiteral("grown-ups only");
const QString window = QStringLiteral("fParentPass");
const QString approval = QStringLiteral("fApproveDlg");
using DialogSteps::approveAs;

// One question, as the classifier asks it: a new window for the address, shown modally.
// The approval the question ends with; Refused when it closes without one.
// The approval dialog of the case; created once at start-up, so each case makes its own.
ApprovalDialog *approvalDialog = nullptr;

Approval ask(const QString &address)
{
    UnknownPageDialog question;
    question.setApprovalDialog(approvalDialog);
    question.addressLabel()->setText(address);
    return showModal(&question) == mrOk ? question.approval() : Approval::Refused;
}
} // namespace

class TestUnknownPageDialog : public QObject, public FolderFixture {
    Q_OBJECT

    ParentAccess access;

private slots:
    void initTestCase()
    {
        access.setFromPlain(password, QStringLiteral("Q"), QStringLiteral("A"));
        ParentAccess::setMain(&access);
    }
    void cleanupTestCase() { ParentAccess::setMain(nullptr); }
    void init()
    {
        openFolder();
        // Created once at start-up, so every case starts from a fresh run.
        approvalDialog = new ApprovalDialog;
    }
    void cleanup()
    {
        delete approvalDialog;
        approvalDialog = nullptr;
        closeFolder();
    }

    // The rest of both windows' looks is TestWindowLooks' table.
    void addressIsPlainTextAndTheRunChoiceIsPreselected()
    {
        UnknownPageDialog question;
        question.addressLabel()->setText(QStringLiteral("http://a.example/?x=1&y=2"));
        QCOMPARE(question.addressLabel()->textFormat(), Qt::PlainText);
        QVERIFY(approvalDialog->siteForThisRunChoice()->isChecked());
    }

    void eachChoiceClosesWithItsResult_data()
    {
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<Approval>("result");
        QTest::newRow("the entire website temporarily")
            << QByteArray("rbOnce") << Approval::SiteForThisRun;
        QTest::newRow("the entire website") << QByteArray("rbAll") << Approval::SiteAlways;
        QTest::newRow("this specific page or item only")
            << QByteArray("rbItem") << Approval::ThisPage;
    }
    void eachChoiceClosesWithItsResult()
    {
        QFETCH(QByteArray, choice);
        QFETCH(Approval, result);
        ModalDriver driver;
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, approveAs(choice.constData(), password));
        QCOMPARE(ask(QStringLiteral("http://unknown.example:8080/a/b?c=d")), result);
        QCOMPARE(driver.handled(), (QStringList{window, approval}));
        QVERIFY(approvalDialog->passwordBox()->text().isEmpty());
        QVERIFY(notices->shown().isEmpty());
        // The windows answer; nothing of the parent's list is written by them.
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("Sites.cds"))));
    }

    void ignoreItRefuses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("the Ignore it button") << false;
        QTest::newRow("Esc") << true;
    }
    void ignoreItRefuses()
    {
        QFETCH(bool, escape);
        ModalDriver driver;
        driver.on(window, [escape](QWidget *w) {
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                ModalDriver::click(QStringLiteral("btnCancel"))(w);
        });
        QCOMPARE(ask(QStringLiteral("http://unknown.example/")), Approval::Refused);
        QCOMPARE(driver.handled(), QStringList{window});
    }

    void enterIgnoresThePage()
    {
        ModalDriver driver;
        driver.on(window, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
        QCOMPARE(ask(QStringLiteral("http://unknown.example/")), Approval::Refused);
    }

    void cancelledApprovalLeavesTheQuestionOpenAndEmptiesThePassword()
    {
        QString boxOnSecondApproval = QStringLiteral("not seen");
        ModalDriver driver;
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, ModalDriver::seq({ModalDriver::setText(QStringLiteral("edPassword"),
                                                                   QStringLiteral("half typed")),
                                              ModalDriver::click(QStringLiteral("CancelBtn"))}));
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, [&](QWidget *w) {
            boxOnSecondApproval = approvalDialog->passwordBox()->text();
            approveAs("rbItem", password)(w);
        });
        QCOMPARE(ask(QStringLiteral("http://unknown.example/")), Approval::ThisPage);
        QCOMPARE(boxOnSecondApproval, QString());
        QCOMPARE(driver.handled(), (QStringList{window, approval, window, approval}));
    }

    void wrongPasswordKeepsTheApprovalOpen()
    {
        ModalDriver driver;
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, approveAs("rbAll", password.toUpper()));
        driver.on(approval, approveAs("rbAll", password));
        QCOMPARE(ask(QStringLiteral("http://unknown.example/")), Approval::SiteAlways);
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Sorry that's not the right password.")});
    }

    void choiceIsRememberedBetweenQuestions()
    {
        ModalDriver driver;
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, approveAs("rbItem", password));
        QCOMPARE(ask(QStringLiteral("http://first.example/")), Approval::ThisPage);

        bool itemStillChosen = false;
        driver.on(window, ModalDriver::click(QStringLiteral("btnApprove")));
        driver.on(approval, [&](QWidget *w) {
            itemStillChosen = approvalDialog->thisPageChoice()->isChecked();
            ModalDriver::setText(QStringLiteral("edPassword"), password)(w);
            ModalDriver::click(QStringLiteral("OKBtn"))(w);
        });
        QCOMPARE(ask(QStringLiteral("http://second.example/")), Approval::ThisPage);
        QVERIFY(itemStillChosen);
    }
};

WISPLET_TEST_MAIN(TestUnknownPageDialog)
#include "TestUnknownPageDialog.moc"
