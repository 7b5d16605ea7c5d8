// "Safety Check" as the parent uses it: typing, OK, Cancel and the forgotten-password link.
#include "DialogSteps.h"
#include "FolderFixture.h"
#include "ModalDriver.h"

#include "parent/ParentAccess.h"
#include "parent/ui/LinkButton.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
const QString password = QStringLiteral("Sun flower");
} // namespace

class TestPasswordDialog : public QObject, public FolderFixture {
    Q_OBJECT

    ParentAccess access;
    PasswordDialog *passwordDialog = nullptr;
    SecurityQuestionDialog *hintDialog = nullptr;

private slots:
    void initTestCase()
    {
        access.setFromPlain(password, QStringLiteral("Pet?"), QStringLiteral("Rex"));
        ParentAccess::setMain(&access);
        passwordDialog = new PasswordDialog;
        hintDialog = new SecurityQuestionDialog;
        passwordDialog->setSecurityQuestionDialog(hintDialog);
    }
    void cleanupTestCase()
    {
        delete hintDialog;
        delete passwordDialog;
        ParentAccess::setMain(nullptr);
    }
    void init() { openFolder(); }
    void cleanup() { closeFolder(); }

    void wrongThenRightPassword()
    {
        QString keptAfterWrongTry;
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"),
                  DialogSteps::typePassword(QStringLiteral("wrong")));
        driver.on(QStringLiteral("fPasswordDlg"), [&](QWidget *w) {
            keptAfterWrongTry =
                ModalDriver::control(w, QStringLiteral("edPassword"))->property("text").toString();
            DialogSteps::typePassword(password)(w);
        });
        QCOMPARE(showModal(passwordDialog), int(mrOk));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Sorry that's not the right password.")});
        QCOMPARE(keptAfterWrongTry, QStringLiteral("wrong"));
        QVERIFY(passwordDialog->passwordBox()->text().isEmpty());
        QVERIFY(driver.unexpected().isEmpty());
    }

    void nearMissesAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("an extra blank at the end") << password + QLatin1Char(' ');
        QTest::newRow("a letter in another case") << QStringLiteral("sun flower");
        QTest::newRow("empty box") << QString();
    }
    void nearMissesAreRefused()
    {
        QFETCH(QString, typed);
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"), DialogSteps::typePassword(typed));
        driver.on(QStringLiteral("fPasswordDlg"), ModalDriver::click(QStringLiteral("CancelBtn")));
        QCOMPARE(showModal(passwordDialog), int(mrCancel));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Sorry that's not the right password.")});
    }

    void everyShowingStartsEmpty()
    {
        passwordDialog->passwordBox()->setText(QStringLiteral("left from before"));
        QString atShowing = QStringLiteral("not seen");
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"), [&](QWidget *w) {
            atShowing =
                ModalDriver::control(w, QStringLiteral("edPassword"))->property("text").toString();
            ModalDriver::reject()(w);
        });
        QCOMPARE(showModal(passwordDialog), int(mrCancel));
        QCOMPARE(atShowing, QString());
    }

    void forgotLinkShowsThePasswordAndKeepsThePrompt()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fPasswordDlg"), [](QWidget *w) {
            QTest::mouseClick(ModalDriver::control(w, QStringLiteral("lblForgot")), Qt::LeftButton);
        });
        driver.on(QStringLiteral("fGetHint"), DialogSteps::answerHint(QStringLiteral("rex")));
        driver.on(QStringLiteral("fPasswordDlg"), DialogSteps::typePassword(password));
        QCOMPARE(showModal(passwordDialog), int(mrOk));
        QCOMPARE(driver.handled(),
                 (QStringList{QStringLiteral("fPasswordDlg"), QStringLiteral("fGetHint"),
                              QStringLiteral("fPasswordDlg")}));
        QCOMPARE(notices->texts(), QStringList{QStringLiteral(" Your password is: ") + password});
    }
};

WISPLET_TEST_MAIN(TestPasswordDialog)
#include "TestPasswordDialog.moc"
