// The time-is-up prompt, shown modally and answered as a parent would.
#include "DialogSteps.h"
#include "FolderFixture.h"
#include "ModalDriver.h"
#include "SettableClock.h"
#include "TraceRecorder.h"

#include "parent/ParentAccess.h"
#include "parent/ui/LinkButton.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "platform/Application.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"
#include "schedule/ui/TimeUpDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
const QString notValid = QStringLiteral("Not a valid number of minutes");
const QString wrongPassword = QStringLiteral("Sorry that's not the right password.");
// Monday 20:50.
const QDateTime start(QDate(2024, 1, 1), QTime(20, 50));
} // namespace

class TestTimeUpDialog : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;
    std::unique_ptr<ParentAccess> access;
    TimeUpDialog *timeUpDialog = nullptr;
    SecurityQuestionDialog *hintDialog = nullptr;

    static TimeUpDialog *prompt(QWidget *w) { return qobject_cast<TimeUpDialog *>(w); }

    int showPrompt()
    {
        timeUpDialog->resetPrompt();
        return showModal(timeUpDialog);
    }

private slots:
    void init()
    {
        openFolder();
        clock = std::make_unique<SettableClock>(start);
        access =
            std::make_unique<ParentAccess>(TestSupport::hashedAccess(QStringLiteral("secret")));
        ParentAccess::setMain(access.get());
        App::resetTerminateForTests();
        timeUpDialog = new TimeUpDialog;
    }
    void cleanup()
    {
        delete timeUpDialog;
        timeUpDialog = nullptr;
        delete hintDialog;
        hintDialog = nullptr;
        ParentAccess::setMain(nullptr);
        access.reset();
        clock.reset();
        closeFolder();
    }

    // Caption, size, ground, texts, the default button and the password box: TestWindowLooks'
    // table.
    void minutesChoicesAndPicture()
    {
        TimeUpDialog *p = timeUpDialog;
        QVERIFY(p->minutesBox()->isEditable());
        QCOMPARE(p->minutesBox()->maxVisibleItems(), 4);
        QStringList items;
        for (int i = 0; i < p->minutesBox()->count(); ++i)
            items << p->minutesBox()->itemText(i);
        QCOMPARE(items, (QStringList{QStringLiteral("15"), QStringLiteral("30"),
                                     QStringLiteral("45"), QStringLiteral("60")}));
        QVERIFY(!p->pictureLabel()->pixmap().isNull());
        QCOMPARE(p->pictureLabel()->size(), QSize(87, 87));
    }

    void keyboardOrder()
    {
        QStringList order;
        QWidget *w = timeUpDialog->passwordBox();
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled())
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != timeUpDialog->passwordBox());
        QCOMPARE(order, (QStringList{QStringLiteral("edPassword"), QStringLiteral("btnContinue"),
                                     QStringLiteral("bbtnCancel"), QStringLiteral("cbTime"),
                                     QStringLiteral("lblForgot")}));
    }

    void resetPromptAndEveryShowingEmptyThePassword()
    {
        timeUpDialog->minutesBox()->setEditText(QStringLiteral("45"));
        timeUpDialog->passwordBox()->setText(QStringLiteral("typed last time"));
        QString minutesAtShow;
        QString passwordAtShow;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            minutesAtShow = prompt(m)->minutesBox()->currentText();
            passwordAtShow = prompt(m)->passwordBox()->text();
            prompt(m)->passwordBox()->setText(QStringLiteral("typed now"));
            ModalDriver::reject()(m);
        });
        QCOMPARE(showPrompt(), int(mrCancel));
        QCOMPARE(minutesAtShow, QStringLiteral("15"));
        QCOMPARE(passwordAtShow, QString());

        // Shown again without resetPrompt: the password box is emptied all the same.
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            passwordAtShow = prompt(m)->passwordBox()->text();
            ModalDriver::reject()(m);
        });
        QCOMPARE(showModal(timeUpDialog), int(mrCancel));
        QCOMPARE(passwordAtShow, QString());
    }

    // The parent waits five minutes at the prompt before pressing Continue.
    void continueChecks_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("granted"); // -1: the prompt stays open
        QTest::newRow("the offered 15") << "15"
                                        << "secret" << QStringList() << 15;
        QTest::newRow("90, beyond the list") << "90"
                                             << "secret" << QStringList() << 90;
        QTest::newRow("one minute") << "1"
                                    << "secret" << QStringList() << 1;
        QTest::newRow("zero") << "0"
                              << "secret" << QStringList{notValid} << -1;
        QTest::newRow("minus five") << "-5"
                                    << "secret" << QStringList{notValid} << -1;
        QTest::newRow("a word") << "lots"
                                << "secret"
                                << QStringList{QStringLiteral(
                                       "'lots' is not a valid integer value")}
                                << -1;
        QTest::newRow("password in another case") << "15"
                                                  << "Secret" << QStringList{wrongPassword} << -1;
        QTest::newRow("password with a blank after it")
            << "15"
            << "secret " << QStringList{wrongPassword} << -1;
        QTest::newRow("no password") << "15"
                                     << "" << QStringList{wrongPassword} << -1;
    }
    void continueChecks()
    {
        QFETCH(QString, minutes);
        QFETCH(QString, password);
        QFETCH(QStringList, shown);
        QFETCH(int, granted);
        bool stayedOpen = false;
        QString passwordAfter;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            clock->advanceSecs(5 * 60);
            ModalDriver::setText(QStringLiteral("cbTime"), minutes)(m);
            ModalDriver::setText(QStringLiteral("edPassword"), password)(m);
            ModalDriver::click(QStringLiteral("btnContinue"))(m);
            stayedOpen = m->isVisible();
            passwordAfter = prompt(m)->passwordBox()->text();
        });
        if (granted < 0)
            driver.on(QStringLiteral("fTimePass"), ModalDriver::reject());
        const int result = showPrompt();
        QCOMPARE(notices->texts(), shown);
        if (granted < 0) {
            QVERIFY(stayedOpen);
            QCOMPARE(passwordAfter, password);
            QCOMPARE(result, int(mrCancel));
            return;
        }
        QCOMPARE(result, int(mrOk));
        // Counted from the click, not from the moment the prompt came up.
        QCOMPARE(timeUpDialog->allowedUntil(), start.addSecs((5 + granted) * 60));
    }

    void wrongThenRightPassword()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"),
                  ModalDriver::seq(
                      {ModalDriver::setText(QStringLiteral("edPassword"), QStringLiteral("guess")),
                       ModalDriver::click(QStringLiteral("btnContinue"))}));
        driver.on(QStringLiteral("fTimePass"), DialogSteps::grant(30, QStringLiteral("secret")));
        QCOMPARE(showPrompt(), int(mrOk));
        QCOMPARE(notices->texts(), QStringList{wrongPassword});
        QCOMPARE(timeUpDialog->allowedUntil(), start.addSecs(30 * 60));
    }

    void enterInThePasswordBoxPressesContinue()
    {
        TraceRecorder trace;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [](QWidget *m) {
            prompt(m)->passwordBox()->setText(QStringLiteral("guess"));
            QTest::keyClick(prompt(m)->passwordBox(), Qt::Key_Return);
        });
        driver.on(QStringLiteral("fTimePass"), [](QWidget *m) {
            prompt(m)->passwordBox()->setText(QStringLiteral("secret"));
            QTest::keyClick(prompt(m)->passwordBox(), Qt::Key_Enter);
        });
        QCOMPARE(showPrompt(), int(mrOk));
        QCOMPARE(notices->texts(), QStringList{wrongPassword});
        QVERIFY(trace.contains(QStringLiteral("------edPasswordKeyUp event")));
        QCOMPARE(timeUpDialog->allowedUntil(), start.addSecs(15 * 60));
    }

    void theParentDeclines_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Exit button") << 0;
        QTest::newRow("Escape key") << 1;
        QTest::newRow("close box") << 2;
    }
    void theParentDeclines()
    {
        QFETCH(int, how);
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [how](QWidget *m) {
            prompt(m)->passwordBox()->setText(QStringLiteral("secret"));
            if (how == 0)
                prompt(m)->cancelButton()->click();
            else if (how == 1)
                QTest::keyClick(prompt(m)->passwordBox(), Qt::Key_Escape);
            else
                m->close();
        });
        QCOMPARE(showPrompt(), int(mrCancel));
        QVERIFY(notices->texts().isEmpty());
    }

    // Two minutes with nobody answering close the prompt as Exit does; typing is answering, and
    // a window over the prompt (a message, the forgotten password) is someone there.
    void anUnansweredPromptCloses_data()
    {
        QTest::addColumn<int>("typedAfterSecs"); // -1: nothing typed
        QTest::addColumn<bool>("windowOver");
        QTest::addColumn<int>("result");
        QTest::newRow("nobody answers") << -1 << false << int(mrCancel);
        QTest::newRow("typing puts the limit off") << 100 << false << int(mrOk);
        QTest::newRow("a window over it puts the limit off") << -1 << true << int(mrOk);
    }
    void anUnansweredPromptCloses()
    {
        QFETCH(int, typedAfterSecs);
        QFETCH(bool, windowOver);
        const int limit = TimeUpDialog::unansweredLimitSecs;
        ModalDriver::Step waitThenGrant = [](QWidget *m) {
            QTest::qWait(1200); // the prompt looks at the clock each second
            if (m->isVisible())
                DialogSteps::grant(15, QStringLiteral("secret"))(m);
        };
        ModalDriver driver;
        if (!windowOver) {
            driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
                if (typedAfterSecs >= 0) {
                    clock->advanceSecs(typedAfterSecs);
                    QTest::keyClick(prompt(m)->passwordBox(), Qt::Key_S);
                    clock->advanceSecs(limit - typedAfterSecs + 1);
                } else {
                    clock->advanceSecs(limit + 1);
                }
                waitThenGrant(m);
            });
        } else {
            driver.on(QStringLiteral("fTimePass"), [](QWidget *m) {
                auto *over = new QDialog(m);
                over->setObjectName(QStringLiteral("over"));
                over->setAttribute(Qt::WA_DeleteOnClose);
                over->setModal(true);
                over->show();
            });
            driver.on(QStringLiteral("over"), [&](QWidget *over) {
                clock->advanceSecs(limit + 1);
                QTest::qWait(1200);
                ModalDriver::reject()(over);
            });
            driver.on(QStringLiteral("fTimePass"), waitThenGrant);
        }
        QTEST(showPrompt(), "result");
        QVERIFY(driver.unexpected().isEmpty());
    }

    void forgottenPasswordLinkKeepsThePromptOpen()
    {
        hintDialog = new SecurityQuestionDialog;
        timeUpDialog->setSecurityQuestionDialog(hintDialog);
        bool openAfterHint = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [](QWidget *m) {
            QTest::mouseClick(prompt(m)->forgotPasswordLink(), Qt::LeftButton);
        });
        driver.on(QStringLiteral("fGetHint"), DialogSteps::answerHint(QStringLiteral(" rex ")));
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            openAfterHint = m->isVisible();
            ModalDriver::reject()(m);
        });
        QCOMPARE(showPrompt(), int(mrCancel));
        QVERIFY(openAfterHint);
        QCOMPARE(driver.handled(),
                 (QStringList{QStringLiteral("fTimePass"), QStringLiteral("fGetHint"),
                              QStringLiteral("fTimePass")}));
        QCOMPARE(notices->texts(), QStringList{QStringLiteral(" Your password is: secret")});
    }
};

WISPLET_TEST_MAIN(TestTimeUpDialog)
#include "TestTimeUpDialog.moc"
