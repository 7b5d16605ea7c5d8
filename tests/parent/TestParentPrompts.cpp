// The first-run set-up and the forgotten-password flow, through their dialogs as a parent
// would use them, against the real store in the test's folder.
#include "DialogSteps.h"
#include "FolderFixture.h"
#include "ModalDriver.h"
#include "TraceRecorder.h"

#include "parent/ParentAccess.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
using DialogSteps::answerHint;
using DialogSteps::fillSetUp;

QString text(QWidget *window, const char *control)
{
    return ModalDriver::control(window, QLatin1String(control))->property("text").toString();
}
} // namespace

class TestParentPrompts : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<TraceRecorder> trace;
    SetPasswordDialog *setPasswordDialog = nullptr;
    SecurityQuestionDialog *hintDialog = nullptr;

private slots:
    void initTestCase()
    {
        setPasswordDialog = new SetPasswordDialog;
        hintDialog = new SecurityQuestionDialog;
    }
    void cleanupTestCase()
    {
        delete hintDialog;
        delete setPasswordDialog;
    }
    void init()
    {
        openFolder();
        trace = std::make_unique<TraceRecorder>();
    }
    void cleanup()
    {
        trace.reset();
        ParentAccess::setMain(nullptr);
        closeFolder();
    }

    // The rest of its look is TestWindowLooks' table.
    void setPasswordDialogHasNoCloseButton()
    {
        QVERIFY(!setPasswordDialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void setUpStoresTrimmedValues()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  fillSetUp(QStringLiteral("  Blue Moon "), QStringLiteral("  Blue Moon "),
                            QStringLiteral(" Pet? "), QStringLiteral("\tRex  ")));
        ParentAccess access;
        QVERIFY(setUpParentPassword(setPasswordDialog, access));
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(access.hasPassword());

        ParentAccess next;
        next.load();
        QCOMPARE(next.storedQuestion(), QStringLiteral("Pet?"));
        QVERIFY(next.checkPassword(QStringLiteral("Blue Moon")));
        QVERIFY(!next.checkPassword(QStringLiteral("  Blue Moon ")));
        QCOMPARE(next.passwordForAnswer(QStringLiteral("rex")), QStringLiteral("Blue Moon"));
        for (const QString &line : trace->lines())
            QVERIFY(!line.contains(QStringLiteral("Blue Moon")));
    }

    void everyShowingStartsEmpty()
    {
        for (QLineEdit *e :
             {setPasswordDialog->passwordBox(), setPasswordDialog->passwordAgainBox(),
              setPasswordDialog->questionBox(), setPasswordDialog->answerBox()})
            e->setText(QStringLiteral("old"));
        QStringList atShowing;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"), [&](QWidget *w) {
            for (const char *box : {"edPassword", "edPassword2", "edHintQ", "edHintA"})
                atShowing.append(text(w, box));
            ModalDriver::click(QStringLiteral("btnCancel"))(w);
        });
        ParentAccess access;
        QVERIFY(!setUpParentPassword(setPasswordDialog, access));
        QCOMPARE(atShowing, QStringList(4, QString()));
    }

    void mismatchingPasswordsAreRefusedWithTextsKept()
    {
        QStringList afterRefusal;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  fillSetUp(QStringLiteral("Secret"), QStringLiteral("secret"), QStringLiteral("Q"),
                            QStringLiteral("A")));
        driver.on(QStringLiteral("fGetPass"), [&](QWidget *w) {
            for (const char *box : {"edPassword", "edPassword2", "edHintQ", "edHintA"})
                afterRefusal.append(text(w, box));
            ModalDriver::setText(QStringLiteral("edPassword2"), QStringLiteral("Secret"))(w);
            ModalDriver::click(QStringLiteral("btnOK"))(w);
        });
        ParentAccess access;
        QVERIFY(setUpParentPassword(setPasswordDialog, access));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("The password was not re-entered exactly the same. "
                                            "Passwords are case sensitive.")});
        QCOMPARE(afterRefusal, (QStringList{QStringLiteral("Secret"), QStringLiteral("secret"),
                                            QStringLiteral("Q"), QStringLiteral("A")}));
        QVERIFY(access.checkPassword(QStringLiteral("Secret")));
    }

    void anEmptyAnswerIsRefusedWhereAPasswordIsSet_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty answer") << QString();
        QTest::newRow("answer of blanks") << QStringLiteral("  \t ");
    }
    void anEmptyAnswerIsRefusedWhereAPasswordIsSet()
    {
        QFETCH(QString, answer);
        QStringList afterRefusal;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  fillSetUp(QStringLiteral("Secret"), QStringLiteral("Secret"), QString(), answer));
        driver.on(QStringLiteral("fGetPass"), [&](QWidget *w) {
            for (const char *box : {"edPassword", "edPassword2", "edHintQ", "edHintA"})
                afterRefusal.append(text(w, box));
            ModalDriver::setText(QStringLiteral("edHintA"), QStringLiteral("Rex"))(w);
            ModalDriver::click(QStringLiteral("btnOK"))(w);
        });
        ParentAccess access;
        QVERIFY(setUpParentPassword(setPasswordDialog, access));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Please give an answer to the security question. "
                                            "Without one, anyone could see the password.")});
        // The dialog stayed open with what was typed.
        QCOMPARE(afterRefusal, (QStringList{QStringLiteral("Secret"), QStringLiteral("Secret"),
                                            QString(), answer}));
        ParentAccess next;
        next.load();
        QCOMPARE(next.passwordForAnswer(QStringLiteral("rex")), QStringLiteral("Secret"));
        QVERIFY(!next.passwordForAnswer(answer));
    }

    void passwordsDifferingByABlankAreRefused()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  fillSetUp(QStringLiteral("abc"), QStringLiteral("abc "), QString(), QString()));
        driver.on(QStringLiteral("fGetPass"), ModalDriver::click(QStringLiteral("btnCancel")));
        ParentAccess access;
        QVERIFY(!setUpParentPassword(setPasswordDialog, access));
        QCOMPARE(notices->shown().size(), 1);
        QVERIFY(!QFile::exists(folder->settingsFile()));
    }

    void emptyPasswordIsSetAndCountsAsNoneNextTime()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"), ModalDriver::click(QStringLiteral("btnOK")));
        ParentAccess access;
        QVERIFY(setUpParentPassword(setPasswordDialog, access));
        QVERIFY(access.checkPassword(QString()));
        ParentAccess next;
        next.load();
        QVERIFY(notices->shown().isEmpty());
        QVERIFY(!next.hasPassword());
    }

    void cancelStoresNothing()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"),
                  ModalDriver::seq(
                      {ModalDriver::setText(QStringLiteral("edPassword"), QStringLiteral("x")),
                       ModalDriver::click(QStringLiteral("btnCancel"))}));
        ParentAccess access;
        QVERIFY(!setUpParentPassword(setPasswordDialog, access));
        QVERIFY(access.storedPassword().isEmpty());
        QVERIFY(!QFile::exists(folder->settingsFile()));
    }

    void escapeDoesNotCloseTheSetPasswordDialog()
    {
        bool openAfterEscape = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"), [&](QWidget *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            openAfterEscape = w->isVisible();
            ModalDriver::click(QStringLiteral("btnCancel"))(w);
        });
        ParentAccess access;
        QVERIFY(!setUpParentPassword(setPasswordDialog, access));
        QVERIFY(openAfterEscape);
    }

    void setUpWithoutWriteAccessSaysSoAndKeepsValuesInMemory()
    {
        folder->write(QStringLiteral("blocker"), "a file where the store's folder would be");
        qputenv("XDG_CONFIG_DIRS", folder->file(QStringLiteral("blocker/machine")).toLocal8Bit());
        ModalDriver driver;
        driver.on(QStringLiteral("fGetPass"), fillSetUp(QStringLiteral("pw"), QStringLiteral("pw"),
                                                        QStringLiteral("Q"), QStringLiteral("A")));
        ParentAccess access;
        QVERIFY(!setUpParentPassword(setPasswordDialog, access));
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Could not access registry, you may need adminstrative "
                                            "rights on this machine.")});
        QVERIFY(access.checkPassword(QStringLiteral("pw")));
    }

    void securityQuestionWraps() { QVERIFY(hintDialog->questionLabel()->wordWrap()); }

    void forgottenPasswordWithTheRightAnswer_data()
    {
        QTest::addColumn<QString>("storedAnswer");
        QTest::addColumn<QString>("typed");
        QTest::newRow("as stored") << QStringLiteral("Rex") << QStringLiteral("Rex");
        QTest::newRow("small letters with blanks around")
            << QStringLiteral("Rex") << QStringLiteral(" rex ");
    }
    void forgottenPasswordWithTheRightAnswer()
    {
        QFETCH(QString, storedAnswer);
        QFETCH(QString, typed);
        ParentAccess access;
        access.setFromPlain(QStringLiteral("Blue Moon"), QStringLiteral("Name of the dog?"),
                            storedAnswer);
        ParentAccess::setMain(&access);
        QString question;
        QString focused;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetHint"), [&](QWidget *w) {
            question = text(w, "lblQuestion");
            focused =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            answerHint(typed)(w);
        });
        showForgottenPassword(hintDialog);
        QCOMPARE(question, QStringLiteral("Name of the dog?"));
        QCOMPARE(focused, QStringLiteral("btnOK"));
        QCOMPARE(notices->texts(), QStringList{QStringLiteral(" Your password is: Blue Moon")});
        QVERIFY(hintDialog->answerBox()->text().isEmpty());
        for (const QString &line : trace->lines())
            QVERIFY(!line.contains(QStringLiteral("Blue Moon")));
    }

    void aStoreWithAnEmptyAnswerSaysItWasNeverSet_data()
    {
        QTest::addColumn<bool>("sealed");
        QTest::newRow("sealed under an empty answer") << true;
        QTest::newRow("written in clear by an earlier version") << false;
    }
    void aStoreWithAnEmptyAnswerSaysItWasNeverSet()
    {
        QFETCH(bool, sealed);
        ParentAccess access;
        if (sealed) {
            access.setFromPlain(QStringLiteral("Blue Moon"), QString(), QString());
        } else {
            access.setStoredPassword(QStringLiteral("Blue Moon"));
            access.setStoredAnswer(QString());
        }
        ParentAccess::setMain(&access);
        int asked = 0;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetHint"), [&](QWidget *w) {
            ++asked;
            answerHint(QStringLiteral(" "))(w);
        });
        showForgottenPassword(hintDialog);
        QCOMPARE(asked, 0);
        QCOMPARE(notices->texts(), QStringList{answerNeverSetMessage()});
        QVERIFY(!notices->texts().first().contains(QStringLiteral("Blue Moon")));
        // Whoever asks the store with an empty answer gets nothing either.
        QVERIFY(!access.passwordForAnswer(QString()));
        QVERIFY(!access.passwordForAnswer(QStringLiteral("   ")));
        // The password itself still works.
        QVERIFY(access.checkPassword(QStringLiteral("Blue Moon")));
    }

    void forgottenPasswordWithAWrongAnswer()
    {
        ParentAccess access;
        access.setFromPlain(QStringLiteral("Blue Moon"), QStringLiteral("Dog?"),
                            QStringLiteral("Rex"));
        ParentAccess::setMain(&access);
        bool openAfterEscape = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fGetHint"), answerHint(QStringLiteral("Max")));
        driver.on(QStringLiteral("fGetHint"), [&](QWidget *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            openAfterEscape = w->isVisible();
            ModalDriver::click(QStringLiteral("btnCancel"))(w);
        });
        showForgottenPassword(hintDialog);
        QCOMPARE(notices->texts(),
                 QStringList{QStringLiteral("Sorry, that is not the right answer")});
        QVERIFY(openAfterEscape);
        QVERIFY(driver.unexpected().isEmpty());
    }

    void forgottenPasswordFromValuesWrittenInClear()
    {
        ParentAccess access;
        access.setStoredPassword(QStringLiteral("Old One"));
        access.setStoredQuestion(QStringLiteral("Dog?"));
        access.setStoredAnswer(QStringLiteral("Rex"));
        ParentAccess::setMain(&access);
        ModalDriver driver;
        driver.on(QStringLiteral("fGetHint"), answerHint(QStringLiteral("REX ")));
        showForgottenPassword(hintDialog);
        QCOMPARE(notices->texts(), QStringList{QStringLiteral(" Your password is: Old One")});
    }
};

WISPLET_TEST_MAIN(TestParentPrompts)
#include "TestParentPrompts.moc"
