// Every window outside the browser window as it first shows: instance name, caption, size,
// ground colour, texts, the default button, the password boxes, the Tab order, and an accessible
// name on each named control. The main window and its toolbar need the engine: their looks are
// in TestBrowserWindow and TestToolbar.
#include "SettableClock.h"
#include "StandaloneWindows.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"
#include "update/ui/DownloadProgressWindow.h"

#include "TabOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using Texts = QList<QPair<QString, QString>>; // control, its text

class TestWindowLooks : public QObject, public StandaloneWindows {
    Q_OBJECT

    static QString textOf(QWidget *w)
    {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        return QStringLiteral("(no text)");
    }

private slots:
    void init() { openWindowPieces(); }
    void cleanup() { closeWindowPieces(); }

    void looksAsItShould_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("ground"); // invalid: the style's
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QStringList>("passwordBoxes");
        QTest::addColumn<QStringList>("plainBoxes");
        QTest::addColumn<QStringList>("tabOrder"); // from its first control
        const QString forgot = QStringLiteral("Click here if you forgot your password");
        auto s = [](const char *text) { return QString::fromUtf8(text); };

        QTest::newRow("password") << s("fPasswordDlg") << s("Safety Check") << QSize(253, 140)
                                  << QColor() << Texts{{s("lblForgot"), forgot}} << s("OKBtn")
                                  << QStringList{s("edPassword")} << QStringList()
                                  << QStringList{s("edPassword"), s("OKBtn"), s("CancelBtn"),
                                                 s("lblForgot")};
        QTest::newRow("site title")
            << s("dlgGetTitle") << s("Enter Title") << QSize(437, 182) << QColor() << Texts()
            << s("OKBtn") << QStringList() << QStringList{s("edTitle")} << QStringList();
        QTest::newRow("unknown page")
            << s("fParentPass") << s("Unknown Web Page") << QSize(640, 184) << QColor()
            << Texts{{s("btnApprove"), s("&Approve It")},
                     {s("btnCancel"), s("&Ignore it")},
                     {s("btnAskLater"), s("Ask &later")}}
            << s("btnCancel") << QStringList() << QStringList()
            << QStringList{s("btnCancel"), s("btnApprove"), s("btnAskLater")};
        QTest::newRow("approval") << s("fApproveDlg") << s("Approve Web Page") << QSize(390, 381)
                                  << QColor()
                                  << Texts{{s("rbAll"), s("The entire website")},
                                           {s("rbItem"), s("This specific page or item only")},
                                           {s("rbOnce"), s("The entire website temporarily")}}
                                  << s("OKBtn") << QStringList{s("edPassword")} << QStringList()
                                  << QStringList{s("edPassword"), s("rbAll"), s("rbItem"),
                                                 s("rbOnce"),     s("OKBtn"), s("CancelBtn"),
                                                 s("lblForgot")};
        QTest::newRow("set password")
            << s("fGetPass") << s("Set Wisplet Password") << QSize(717, 345) << QColor() << Texts()
            << s("btnOK") << QStringList{s("edPassword"), s("edPassword2")}
            << QStringList{s("edHintQ"), s("edHintA")}
            << QStringList{s("edPassword"), s("edPassword2"), s("edHintQ"),
                           s("edHintA"),    s("btnOK"),       s("btnCancel")};
        QTest::newRow("security question")
            << s("fGetHint") << s("Security Check") << QSize(350, 260) << QColor() << Texts()
            << s("btnOK") << QStringList{s("edHintA")} << QStringList()
            << QStringList{s("btnOK"), s("btnCancel"), s("edHintA")};
        QTest::newRow("favourites")
            << s("fViewSites") << s("View Allowed Sites") << QSize(605, 700)
            << QColor(253, 235, 149)
            << Texts{{s("Label1"), s("&Allowed Sites:")},
                     {s("btnOK"), s("&OK")},
                     {s("btnCancel"), s("&Cancel")},
                     {s("lblIncSrchString"), QString()}}
            << s("btnCancel") << QStringList() << QStringList() << QStringList();
        QTest::newRow("download progress")
            << s("fDownloadProgress") << s("Update Safe Site List") << QSize(484, 156)
            << QColor(220, 239, 59)
            << Texts{{s("lblTitle"), s("Downloading Safe Site List from Pellwick")},
                     {s("lblProgress"), QString()},
                     {s("lblStatus"), QString()},
                     {s("btnCancel"), s("Cancel")}}
            << QString() << QStringList() << QStringList() << QStringList();
        QTest::newRow("time up") << s("fTimePass") << s("Time is Up!") << QSize(421, 292)
                                 << QColor(253, 235, 149)
                                 << Texts{{s("lblWarning"), s("Your time is up. ")},
                                          {s("Label3"), s("Wisplet will now close.")},
                                          {s("Label2"), s("Want a bit more time?")},
                                          {s("Label4"), s("To extend surfing time by")},
                                          {s("Label1"), s("minutes,")},
                                          {s("lblAction"), s("enter password:")},
                                          {s("lblForgot"), forgot},
                                          {s("btnContinue"), s("&Continue")},
                                          {s("bbtnCancel"), s("E&xit")}}
                                 << s("btnContinue") << QStringList{s("edPassword")}
                                 << QStringList() << QStringList();
        QTest::newRow("settings") << s("fSettings") << s("Wisplet Settings") << QSize(882, 497)
                                  << QColor(255, 245, 197)
                                  << Texts{{s("bbtnFree"), s("&Allow")},
                                           {s("bbtnLock"), s("&Disallow")}}
                                  << QString()
                                  << QStringList{s("edPassword"), s("edPassword2"), s("edHintA")}
                                  << QStringList{s("edHintQ")} << QStringList();
    }

    void looksAsItShould()
    {
        QFETCH(QString, instance);
        QFETCH(QColor, ground);
        QFETCH(Texts, texts);
        QFETCH(QString, defaultButton);
        QFETCH(QStringList, passwordBoxes);
        QFETCH(QStringList, plainBoxes);
        QFETCH(QStringList, tabOrder);
        const std::unique_ptr<QWidget> window(make(instance));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->objectName(), instance);
        QTEST(window->windowTitle(), "title");
        // The designed size, or larger where the fonts at hand need more room; never smaller.
        QFETCH(QSize, size);
        QVERIFY2(window->width() >= size.width() && window->height() >= size.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        QCOMPARE(window->minimumSize(), window->size());
        if (ground.isValid())
            QCOMPARE(window->palette().color(QPalette::Window), ground);
        for (const auto &[control, text] : texts) {
            auto *w = window->findChild<QWidget *>(control);
            QVERIFY2(w, qPrintable(control));
            QCOMPARE(textOf(w), text);
        }
        // Exactly the one button named is the default, or none.
        for (QPushButton *b : window->findChildren<QPushButton *>())
            QVERIFY2(b->isDefault() == (b->objectName() == defaultButton),
                     qPrintable(b->objectName()));
        for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
            if (passwordBoxes.contains(e->objectName()))
                QCOMPARE(e->echoMode(), QLineEdit::Password);
            else if (plainBoxes.contains(e->objectName()))
                QCOMPARE(e->echoMode(), QLineEdit::Normal);
        }
        for (const QString &box : passwordBoxes + plainBoxes)
            QVERIFY2(window->findChild<QLineEdit *>(box), qPrintable(box));
        if (!tabOrder.isEmpty())
            QCOMPARE(::tabOrder(window.get(), tabOrder.first()), tabOrder);
        for (QWidget *c : window->findChildren<QWidget *>())
            if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
                // A label of changing text is read by its text and says what it is in its
                // description.
                QVERIFY2(!c->accessibleName().isEmpty() ||
                             (qobject_cast<QLabel *>(c) && !c->accessibleDescription().isEmpty()),
                         qPrintable(c->objectName()));
    }
};

WISPLET_TEST_MAIN(TestWindowLooks)
#include "TestWindowLooks.moc"
