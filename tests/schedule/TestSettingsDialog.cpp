// The settings window driven as a parent would, and the schedule's enforcement through it, with
// a settable clock and real files in a temporary working folder.
#include "DialogSteps.h"
#include "FolderFixture.h"
#include "ModalDriver.h"
#include "SettableClock.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "platform/Application.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/WeeklySchedule.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/ScheduleGrid.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <tuple>

namespace {
// The pieces of the program this test needs, made for each case.
ParentSiteList *siteList = nullptr;
TimeUpDialog *timeUpDialog = nullptr;
ScheduleHelpDialog *helpDialog = nullptr;
ScheduleGuard *guard = nullptr;
SettingsDialog *settingsDialog = nullptr;

// A request to end the program makes every later modal window cancel at once; the next test
// starts afresh.
void forgetTermination()
{
    App::resetTerminateForTests();
}

using Cell = std::tuple<int, int, int>; // day, slot, value

// 2024-01-01 is a Monday; day 5 is a Friday.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 1, day), QTime(hour, minute, second));
}

QByteArray scheduleBytes(const QList<Cell> &cells)
{
    QByteArray b(168, '\0');
    for (const auto &[day, slot, value] : cells)
        b[(day - 1) * 24 + slot - 1] = char(value);
    return b;
}

SettingsDialog *settings(QWidget *w)
{
    return qobject_cast<SettingsDialog *>(w);
}

ModalDriver::Step grant(int minutes)
{
    return DialogSteps::grant(minutes, QStringLiteral("secret"));
}
} // namespace

class TestSettingsDialog : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;
    std::unique_ptr<ParentAccess> access;

    // The window is made by each test, after the test has put its schedule.dat in place.
    SettingsDialog *makeSettings(const QList<Cell> &file = {}, bool writeFile = false)
    {
        if (writeFile || !file.isEmpty())
            folder->write(QStringLiteral("schedule.dat"), scheduleBytes(file));
        // As the program does: the window edits the guard's schedule, which pauses while the
        // window is shown and runs from the window's creation on.
        if (!guard)
            guard = new ScheduleGuard(timeUpDialog);
        settingsDialog = new SettingsDialog(*guard, siteList);
        settingsDialog->setHelpDialog(helpDialog);
        guard->pauseWhileShown(settingsDialog);
        guard->start();
        return settingsDialog;
    }

    QByteArray savedSchedule() const { return folder->read(QStringLiteral("schedule.dat")); }

    static QPoint cellCentre(int col, int row)
    {
        return settingsDialog->scheduleGrid()->cellRect(col, row).center();
    }

    static void selectBlock(int col1, int row1, int col2, int row2)
    {
        ScheduleGrid *g = settingsDialog->scheduleGrid();
        QTest::mousePress(g, Qt::LeftButton, {}, cellCentre(col1, row1));
        QTest::mouseMove(g, cellCentre(col2, row2));
        QTest::mouseRelease(g, Qt::LeftButton, {}, cellCentre(col2, row2));
    }

    static int slotValue(int day, int slot) { return guard->schedule().slot(day, slot); }

    // Every cell of the week that holds something other than 0, as day/slot/value.
    static QList<Cell> nonZeroCells()
    {
        QList<Cell> r;
        for (int d = 1; d <= 7; ++d)
            for (int s = 1; s <= 24; ++s)
                if (const int v = slotValue(d, s))
                    r.append({d, s, v});
        return r;
    }

    void showSettings()
    {
        settingsDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(settingsDialog));
    }

private slots:
    void init()
    {
        openFolder();
        clock = std::make_unique<SettableClock>(at(1, 10, 0));
        access =
            std::make_unique<ParentAccess>(TestSupport::hashedAccess(QStringLiteral("secret")));
        ParentAccess::setMain(access.get());
        App::resetTerminateForTests();
        siteList = new ParentSiteList;
        timeUpDialog = new TimeUpDialog;
        helpDialog = new ScheduleHelpDialog;
    }
    void cleanup()
    {
        delete settingsDialog;
        settingsDialog = nullptr;
        delete guard;
        guard = nullptr;
        delete helpDialog;
        helpDialog = nullptr;
        delete timeUpDialog;
        timeUpDialog = nullptr;
        delete siteList;
        siteList = nullptr;
        ParentAccess::setMain(nullptr);
        access.reset();
        clock.reset();
        closeFolder();
        forgetTermination();
    }

    // ---- Enforcement

    void timerRunsEveryThirtySecondsFromCreation()
    {
        makeSettings();
        QCOMPARE(guard->timer()->objectName(), QStringLiteral("timerSched"));
        QCOMPARE(guard->timer()->interval(), 30000);
        QVERIFY(guard->timer()->isActive());
    }

    void withoutScheduleFileThePromptNeverShows()
    {
        makeSettings();
        ModalDriver driver;
        for (int day = 1; day <= 7; ++day)
            for (int hour : {0, 6, 12, 20, 23}) {
                clock->set(at(day, hour, 30));
                guard->checkSchedule();
            }
        QVERIFY(driver.unexpected().isEmpty());
        QVERIFY(!App::terminateRequested());
        QVERIFY(guard->timer()->isActive());
    }

    void tuesdaySlot24LocksTheFirstHourOfTuesday()
    {
        makeSettings({{2, 24, 1}});
        ModalDriver driver;
        for (const QDateTime &free : {at(1, 23, 59, 59), at(2, 1, 0), at(3, 0, 30)}) {
            clock->set(free);
            guard->checkSchedule();
        }
        QVERIFY(driver.unexpected().isEmpty());
        clock->set(at(2, 0, 0));
        driver.on(QStringLiteral("fTimePass"), ModalDriver::reject());
        guard->checkSchedule();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
    }

    // At 20:50 in a locked hour the parent grants 15 minutes; the grant runs to 21:05.
    void grantEndingInAnAllowedOrADisallowedHour_data()
    {
        QTest::addColumn<bool>("nineLocked");
        QTest::newRow("21:00 to 21:59 allowed") << false;
        QTest::newRow("21:00 to 21:59 disallowed") << true;
    }
    void grantEndingInAnAllowedOrADisallowedHour()
    {
        QFETCH(bool, nineLocked);
        makeSettings({{1, 20, 1}, {1, 21, nineLocked ? 1 : 0}});
        clock->set(at(1, 20, 50));
        bool timerStoppedDuringPrompt = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            timerStoppedDuringPrompt = !guard->timer()->isActive();
            grant(15)(m);
        });
        guard->checkSchedule();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
        QVERIFY(timerStoppedDuringPrompt);
        QVERIFY(guard->timer()->isActive());
        QCOMPARE(guard->enforcement().allowedUntil(), at(1, 21, 5));

        for (const QDateTime &during : {at(1, 20, 55), at(1, 21, 2), at(1, 21, 5)}) {
            clock->set(during);
            guard->checkSchedule();
        }
        QCOMPARE(driver.handled().size(), 1);

        clock->set(at(1, 21, 5, 30));
        driver.on(QStringLiteral("fTimePass"), ModalDriver::reject());
        guard->checkSchedule();
        QCOMPARE(driver.handled().size(), nineLocked ? 2 : 1);
        QCOMPARE(App::terminateRequested(), nineLocked);
        QVERIFY(driver.unexpected().isEmpty());
    }

    void declinedPromptEndsTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit") << "exit";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("wrong password, then Exit") << "wrong";
    }
    void declinedPromptEndsTheProgram()
    {
        QFETCH(QString, how);
        makeSettings({{1, 10, 1}});
        // Another window stays open; the program ends all the same.
        QWidget other;
        other.setObjectName(QStringLiteral("other"));
        other.show();
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [how](QWidget *m) {
            auto *p = qobject_cast<TimeUpDialog *>(m);
            if (how == QLatin1String("exit"))
                p->cancelButton()->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(p->passwordBox(), Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                p->close();
            else {
                p->passwordBox()->setText(QStringLiteral("nope"));
                p->continueButton()->click();
                p->cancelButton()->click();
            }
        });
        guard->checkSchedule();
        QVERIFY(App::terminateRequested());
        QVERIFY(!guard->timer()->isActive());
        QVERIFY(other.isVisible());
    }

    void timerTickChecksAndUpdatesTheExtensionBox()
    {
        makeSettings({{1, 20, 1}});
        clock->set(at(1, 20, 50));
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), grant(15));
        // A tick right away instead of in 30 seconds; the tick itself is what is tested.
        guard->timer()->setInterval(0);
        QTRY_COMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
        QTRY_COMPARE(settingsDialog->extensionBox()->text(),
                     QStringLiteral("TEMPORARILY ALLOWED TO 21:05"));
        QVERIFY(settingsDialog->extensionBox()->isVisibleTo(settingsDialog));
    }

    void extensionBoxOnShowing_data()
    {
        QTest::addColumn<QDateTime>("shownAt");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("extension running in a locked hour")
            << at(1, 20, 58) << true << "TEMPORARILY ALLOWED TO 21:05";
        QTest::newRow("extension over, its end in a locked hour")
            << at(1, 22, 30) << false << "TEMPORARILY ALLOWED TO 21:05";
    }
    void extensionBoxOnShowing()
    {
        QFETCH(QDateTime, shownAt);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        makeSettings({{1, 20, 1}, {1, 21, 1}});
        clock->set(at(1, 20, 50));
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), grant(15));
        guard->checkSchedule();
        clock->set(shownAt);
        bool shown = false;
        QString shownText;
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            shown = settings(m)->extensionBox()->isVisible();
            shownText = settings(m)->extensionBox()->text();
            m->close();
        });
        showModal(settingsDialog);
        QCOMPARE(shown, visible);
        QCOMPARE(shownText, text);
    }

    void extensionBoxLeftAloneOutsideLockedHours()
    {
        makeSettings({{1, 20, 1}});
        clock->set(at(1, 20, 50));
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), grant(5)); // ends at 20:55, still locked
        guard->checkSchedule();
        settingsDialog->updateExtensionDisplay();
        QCOMPARE(settingsDialog->extensionBox()->text(),
                 QStringLiteral("TEMPORARILY ALLOWED TO 20:55"));
        QVERIFY(settingsDialog->extensionBox()->isVisibleTo(settingsDialog));
        // A second grant from 20:58 runs into the free hour after: from then on nothing that
        // happens outside the locked hour touches the box.
        clock->set(at(1, 20, 58));
        driver.on(QStringLiteral("fTimePass"), grant(10));
        guard->checkSchedule();
        QCOMPARE(guard->enforcement().allowedUntil(), at(1, 21, 8));
        settingsDialog->extensionBox()->setText(QStringLiteral("as it was"));
        settingsDialog->extensionBox()->setVisible(true);
        for (const QDateTime &free : {at(1, 21, 1), at(1, 21, 30), at(1, 23, 0)}) {
            clock->set(free);
            settingsDialog->updateExtensionDisplay();
            QCOMPARE(settingsDialog->extensionBox()->text(), QStringLiteral("as it was"));
            QVERIFY(settingsDialog->extensionBox()->isVisibleTo(settingsDialog));
        }
    }

    void timerStoppedWhileTheWindowIsOpen()
    {
        makeSettings();
        bool activeWhileOpen = true;
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            activeWhileOpen = guard->timer()->isActive();
            m->close();
        });
        showModal(settingsDialog);
        QVERIFY(!activeWhileOpen);
        QVERIFY(guard->timer()->isActive());
    }

    // ---- The window

    // Caption, size, ground, the buttons' texts and the password boxes: TestWindowLooks' table.
    void tabsHintsNotesAndPictures()
    {
        makeSettings();
        QTabBar *tabs = settingsDialog->tabs()->tabBar();
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Schedule"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Allowed Sites"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Set Password"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Activity"));
        QCOMPARE(settingsDialog->tabs()->widget(0)->objectName(), QStringLiteral("tsSched"));
        QCOMPARE(settingsDialog->tabs()->widget(1)->objectName(), QStringLiteral("tsSites"));
        QCOMPARE(settingsDialog->tabs()->widget(2)->objectName(), QStringLiteral("tsPassword"));
        QCOMPARE(settingsDialog->tabs()->widget(3)->objectName(), QStringLiteral("tsActivity"));
        for (const char *name :
             {"Label1",          "Label10",     "Label11",      "gridSched",   "bbtnFree",
              "bbtnLock",        "edExtension", "btnSaveSched", "btnCancel",   "Button3",
              "Label6",          "Label5",      "edTitle",      "edNewUrl",    "btnAdd",
              "Label4",          "dbgSites",    "Button2",      "Button1",     "edPassword",
              "edPassword2",     "edHintQ",     "edHintA",      "memoPwdHelp", "memoQhelp",
              "btnSavePassword", "btnCancel2"}) {
            auto *w = settingsDialog->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(w, name);
            QVERIFY2(!w->accessibleName().isEmpty(), name);
            // Hints are kept, never shown.
            QVERIFY2(w->toolTip().isEmpty(), name);
        }
        QCOMPARE(settingsDialog->freeButton()->accessibleName(),
                 QStringLiteral("Let users surf during the seleted times"));
        QVERIFY(!settingsDialog->freeButton()->icon().isNull());
        QVERIFY(!settingsDialog->lockButton()->icon().isNull());
        QVERIFY(!settingsDialog->extensionBox()->isVisibleTo(settingsDialog));
        QVERIFY(settingsDialog->extensionBox()->isReadOnly());
        QCOMPARE(settingsDialog->passwordNoteBox()->text(),
                 QStringLiteral("The password you create here is required for features in "
                                "Wisplet that require adult approval."));
        QCOMPARE(settingsDialog->questionNoteBox()->text(),
                 QStringLiteral("Create your security question and answer. \n\nIf you forget the "
                                "password, Wisplet will show it to you only if you answer "
                                "this question."));
        QCOMPARE(settingsDialog->schedulePictures().size(), 3);
        QCOMPARE(settingsDialog->tabPictures().size(), 3);
        for (const QPixmap &p : settingsDialog->schedulePictures())
            QCOMPARE(p.size(), QSize(30, 30));
        for (const QPixmap &p : settingsDialog->tabPictures())
            QCOMPARE(p.size(), QSize(18, 18));
    }

    void everyShowingOpensOnTheScheduleTab()
    {
        makeSettings();
        settingsDialog->tabs()->setCurrentIndex(2);
        QString shownTab;
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            shownTab = settings(m)->tabs()->currentWidget()->objectName();
            settings(m)->tabs()->setCurrentIndex(1);
            m->close();
        });
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            shownTab += QLatin1Char(' ') + settings(m)->tabs()->currentWidget()->objectName();
            m->close();
        });
        showModal(settingsDialog);
        showModal(settingsDialog);
        QCOMPARE(shownTab, QStringLiteral("tsSched tsSched"));
    }

    void tabsAreDrawnWithTheirImagesAndTheActiveCaptionInBlue()
    {
        makeSettings();
        showSettings();
        QTabBar *bar = settingsDialog->tabs()->tabBar();
        const QImage image = bar->grab().toImage();
        auto blueCaptionPixels = [&](int tab) {
            const QRect r = bar->tabRect(tab);
            int n = 0;
            for (int y = r.top() + 4; y < r.bottom(); ++y)
                for (int x = r.left() + 25; x < r.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    n += (c.blue() > 180 && c.red() < 90 && c.green() < 90) ? 1 : 0;
                }
            return n;
        };
        QVERIFY(blueCaptionPixels(0) > 0);
        QCOMPARE(blueCaptionPixels(1), 0);
        QCOMPARE(blueCaptionPixels(2), 0);
        // The heart of the Allowed Sites tab sits 3 pixels right of and 2 below its corner.
        const QRect sites = bar->tabRect(1);
        const QColor heart = image.pixelColor(sites.left() + 3 + 9, sites.top() + 2 + 10);
        QVERIFY2(heart.red() > 180 && heart.green() < 80 && heart.blue() < 80,
                 qPrintable(heart.name()));
    }

    void helpButtonShowsTheHelpWindow()
    {
        makeSettings();
        QString shownText;
        bool onTop = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), ModalDriver::click(QStringLiteral("Button3")));
        driver.on(QStringLiteral("fHelpSched"), [&](QWidget *m) {
            shownText = m->findChild<QTextEdit *>(QStringLiteral("RichEdit1"))->toPlainText();
            onTop = m->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                    m->windowFlags().testFlag(Qt::FramelessWindowHint);
            ModalDriver::click(QStringLiteral("Button1"))(m);
        });
        driver.on(QStringLiteral("fSettings"), ModalDriver::reject());
        showModal(settingsDialog);
        QCOMPARE(driver.handled(),
                 (QStringList{QStringLiteral("fSettings"), QStringLiteral("fHelpSched"),
                              QStringLiteral("fSettings")}));
        QVERIFY(onTop);
        QVERIFY(shownText.startsWith(
            QStringLiteral("On this screen you can prevent Wisplet from being used at \nspecific "
                           "times during the week. \n\nSelect the block")));
        QVERIFY(shownText.contains(QStringLiteral(
            "\nWhen time runs out, Wisplet will prompt you to enter a \npassword to extend your "
            "time by up to 60 minutes. \n\n\n\n")));
        QCOMPARE(helpDialog->windowTitle(), QStringLiteral("How to Set the Schedule"));
        QCOMPARE(helpDialog->size(), QSize(424, 302));
    }

    // ---- Schedule grid

    void columnsMapToSlotsAndHeadersRead7To6()
    {
        makeSettings();
        const QList<int> slotOfColumn = {7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                         19, 20, 21, 22, 23, 24, 1,  2,  3,  4,  5,  6};
        QStringList headers;
        for (int c = 1; c <= 24; ++c) {
            QCOMPARE(SettingsDialog::colToHour(c), slotOfColumn.at(c - 1));
            headers << QString::number(ScheduleGridLayout::headerNumber(c));
        }
        QCOMPARE(headers.join(QLatin1Char(' ')),
                 QStringLiteral("7 8 9 10 11 12 1 2 3 4 5 6 7 8 9 10 11 12 1 2 3 4 5 6"));
        QStringList rows;
        for (int r = 0; r < 8; ++r)
            rows << ScheduleGridLayout::rowTitle(r);
        QCOMPARE(rows.join(QLatin1Char(' ')), QStringLiteral("Time: Mon Tue Wed Thu Fri Sat Sun"));
        ScheduleGrid *g = settingsDialog->scheduleGrid();
        QCOMPARE(g->cellRect(0, 0), QRect(0, 0, 45, 32));
        QCOMPARE(g->cellRect(1, 1), QRect(45, 32, 32, 32));
        QCOMPARE(g->cellRect(24, 7), QRect(45 + 23 * 32, 7 * 32, 32, 32));
        QCOMPARE(g->size(), QSize(45 + 24 * 32, 8 * 32));
    }

    void insertOnASingleCell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("slot");
        QTest::newRow("Monday column 18 is Monday 00:00") << 18 << 1 << 1 << 24;
        QTest::newRow("Monday column 19 is Monday 01:00") << 19 << 1 << 1 << 1;
        QTest::newRow("Monday column 17 is Monday 23:00") << 17 << 1 << 1 << 23;
        QTest::newRow("Sunday column 1 is Sunday 07:00") << 1 << 7 << 7 << 7;
        QTest::newRow("Sunday column 24 is Sunday 06:00") << 24 << 7 << 7 << 6;
    }
    void insertOnASingleCell()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, day);
        QFETCH(int, slot);
        makeSettings();
        showSettings();
        QTest::mouseClick(settingsDialog->scheduleGrid(), Qt::LeftButton, {}, cellCentre(col, row));
        QTest::keyClick(settingsDialog->scheduleGrid(), Qt::Key_Insert);
        QCOMPARE(nonZeroCells(), (QList<Cell>{{day, slot, 1}}));
        QVERIFY(guard->isLockedAt(at(day, slot == 24 ? 0 : slot, 30)));
    }

    void fridayColumns17To19DisallowedWithInsert()
    {
        makeSettings();
        showSettings();
        selectBlock(17, 5, 19, 5);
        const ScheduleGridLayout::Block sel = settingsDialog->scheduleGrid()->selection();
        QCOMPARE(QList<int>({sel.left, sel.top, sel.right, sel.bottom}),
                 QList<int>({17, 5, 19, 5}));
        QTest::keyClick(settingsDialog->scheduleGrid(), Qt::Key_Insert);
        QCOMPARE(nonZeroCells(), (QList<Cell>{{5, 1, 1}, {5, 23, 1}, {5, 24, 1}}));
        // Delete allows the same block again.
        QTest::keyClick(settingsDialog->scheduleGrid(), Qt::Key_Delete);
        QVERIFY(nonZeroCells().isEmpty());
    }

    void headerCellsCannotBeSelected()
    {
        makeSettings();
        showSettings();
        selectBlock(3, 2, 4, 3);
        QTest::mouseClick(settingsDialog->scheduleGrid(), Qt::LeftButton, {}, cellCentre(5, 0));
        QTest::mouseClick(settingsDialog->scheduleGrid(), Qt::LeftButton, {}, cellCentre(0, 4));
        const ScheduleGridLayout::Block sel = settingsDialog->scheduleGrid()->selection();
        QCOMPARE(QList<int>({sel.left, sel.top, sel.right, sel.bottom}), QList<int>({3, 2, 4, 3}));
        // Dragging onto the headers stops the block at the first schedule row and column.
        selectBlock(3, 2, 0, 0);
        const ScheduleGridLayout::Block up = settingsDialog->scheduleGrid()->selection();
        QCOMPARE(QList<int>({up.left, up.top, up.right, up.bottom}), QList<int>({1, 1, 3, 2}));
    }

    void headerLinesResizeAndArrowKeysSelect()
    {
        makeSettings();
        showSettings();
        ScheduleGrid *g = settingsDialog->scheduleGrid();
        // The line between the headers of columns 3 and 4, dragged 10 pixels to the right.
        const int line = g->cellRect(3, 0).right() + 1;
        QTest::mousePress(g, Qt::LeftButton, {}, QPoint(line, 16));
        QTest::mouseMove(g, QPoint(line + 10, 16));
        QTest::mouseRelease(g, Qt::LeftButton, {}, QPoint(line + 10, 16));
        QCOMPARE(g->colWidth(3), 42);
        QCOMPARE(g->colWidth(4), 32);
        // The line below Monday's row header, dragged 6 pixels up.
        const int below = g->cellRect(0, 1).bottom() + 1;
        QTest::mousePress(g, Qt::LeftButton, {}, QPoint(20, below));
        QTest::mouseMove(g, QPoint(20, below - 6));
        QTest::mouseRelease(g, Qt::LeftButton, {}, QPoint(20, below - 6));
        QCOMPARE(g->rowHeight(1), 26);
        QVERIFY(nonZeroCells().isEmpty());

        QTest::mouseClick(g, Qt::LeftButton, {}, cellCentre(5, 2));
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
        const ScheduleGridLayout::Block sel = g->selection();
        QCOMPARE(QList<int>({sel.left, sel.top, sel.right, sel.bottom}), QList<int>({6, 2, 7, 3}));
        QTest::keyClick(g, Qt::Key_Insert);
        QCOMPARE(nonZeroCells(), (QList<Cell>{{2, 12, 1}, {2, 13, 1}, {3, 12, 1}, {3, 13, 1}}));
    }

    // A screen reader sees a table: a row for each day, a column for each hour from 7:00, each
    // cell telling its day, hour and state, the selection as the keyboard moves it.
    void gridIsATableOfDaysAndHours()
    {
        makeSettings({{2, 8, 1}, {7, 6, 2}});
        showSettings();
        ScheduleGrid *g = settingsDialog->scheduleGrid();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(g);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Table);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Surfing Schedule"));
        QAccessibleTableInterface *table = face->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 7);
        QCOMPARE(table->columnCount(), 24);
        struct Seen {
            int row, column;
            const char *day, *hour, *state;
        };
        for (const Seen &seen :
             {Seen{0, 0, "Mon", "7:00", "allowed"}, Seen{1, 1, "Tue", "8:00", "locked"},
              Seen{6, 23, "Sun", "6:00", "allowed for now"},
              Seen{3, 17, "Thu", "0:00", "allowed"}}) {
            QAccessibleInterface *cell = table->cellAt(seen.row, seen.column);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QAccessibleTableCellInterface *c = cell->tableCellInterface();
            QVERIFY(c);
            QCOMPARE(c->rowIndex(), seen.row);
            QCOMPARE(c->columnIndex(), seen.column);
            QCOMPARE(c->rowHeaderCells().value(0)->text(QAccessible::Name),
                     QString::fromLatin1(seen.day));
            QCOMPARE(c->columnHeaderCells().value(0)->text(QAccessible::Name),
                     QString::fromLatin1(seen.hour));
            QCOMPARE(cell->text(QAccessible::Value), QString::fromLatin1(seen.state));
            QCOMPARE(cell->text(QAccessible::Name),
                     QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(seen.day), QLatin1String(seen.hour),
                              QLatin1String(seen.state)));
            QCOMPARE(cell->parent(), face);
            QCOMPARE(face->child(face->indexOfChild(cell)), cell);
            QCOMPARE(face->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
        // The arrows select as ever, and the table follows.
        QTest::mouseClick(g, Qt::LeftButton, {}, cellCentre(2, 2));
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(table->selectedCellCount(), 2);
        QStringList selected;
        for (QAccessibleInterface *cell : table->selectedCells())
            selected << cell->text(QAccessible::Name);
        QCOMPARE(selected, (QStringList{QStringLiteral("Tue 9:00 allowed"),
                                        QStringLiteral("Wed 9:00 allowed")}));
        QVERIFY(table->cellAt(1, 2)->state().selected);
        QVERIFY(!table->cellAt(1, 1)->state().selected);
        QCOMPARE(face->focusChild(), table->cellAt(2, 2));
        QTest::keyClick(g, Qt::Key_Insert);
        QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Value), QStringLiteral("locked"));
        QVERIFY(table->selectRow(4));
        QCOMPARE(table->selectedRows(), QList<int>{4});
        QCOMPARE(table->selectedCellCount(), 24);
    }

    // A block of Tuesday and Wednesday, columns 2 to 4 (slots 8 to 10), with mixed values.
    void toggleTakesTheOppositeOfTheTopLeftCell_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("top left allowed, by Enter") << 0 << 1 << false;
        QTest::newRow("top left disallowed, by Enter") << 1 << 0 << false;
        QTest::newRow("top left temporarily allowed, by Enter") << 2 << 0 << false;
        QTest::newRow("top left holding 5, by Enter") << 5 << 1 << false;
        QTest::newRow("single allowed cell, by double click") << 0 << 1 << true;
        QTest::newRow("single disallowed cell, by double click") << 1 << 0 << true;
    }
    void toggleTakesTheOppositeOfTheTopLeftCell()
    {
        QFETCH(int, anchor);
        QFETCH(int, result);
        QFETCH(bool, byDoubleClick);
        makeSettings({{2, 8, anchor}, {2, 9, 1}, {2, 10, 0}, {3, 8, 1}, {3, 9, 2}, {3, 10, 0}});
        showSettings();
        if (byDoubleClick) {
            QTest::mouseDClick(settingsDialog->scheduleGrid(), Qt::LeftButton, {},
                               cellCentre(2, 2));
            QCOMPARE(slotValue(2, 8), result);
            QCOMPARE(slotValue(2, 9), 1);
            QCOMPARE(slotValue(3, 8), 1);
            return;
        }
        selectBlock(2, 2, 4, 3);
        QTest::keyClick(settingsDialog->scheduleGrid(), Qt::Key_Return);
        for (int day : {2, 3})
            for (int slot : {8, 9, 10})
                QCOMPARE(slotValue(day, slot), result);
        QCOMPARE(nonZeroCells().size(), result ? 6 : 0);
        QVERIFY(settingsDialog->isVisible());
    }

    void keysWithAModifierChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifier");
        for (const auto &[keyName, key] :
             {std::pair{"Delete", Qt::Key_Delete}, std::pair{"Insert", Qt::Key_Insert},
              std::pair{"Enter", Qt::Key_Return}})
            for (const auto &[modName, mod] :
                 {std::pair{"Shift", Qt::ShiftModifier}, std::pair{"Ctrl", Qt::ControlModifier},
                  std::pair{"Alt", Qt::AltModifier}})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1+%2").arg(QLatin1String(modName), QLatin1String(keyName))))
                    << int(key) << int(mod);
    }
    void keysWithAModifierChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifier);
        makeSettings({{4, 12, 1}, {4, 13, 0}});
        showSettings();
        selectBlock(6, 4, 7, 4); // Thursday slots 12 and 13
        QTest::keyClick(settingsDialog->scheduleGrid(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifier));
        QCOMPARE(nonZeroCells(), (QList<Cell>{{4, 12, 1}}));
    }

    void allowAndDisallowButtons()
    {
        makeSettings();
        showSettings();
        selectBlock(10, 6, 12, 7); // Saturday and Sunday, slots 16 to 18
        settingsDialog->lockButton()->click();
        QCOMPARE(
            nonZeroCells(),
            (QList<Cell>{{6, 16, 1}, {6, 17, 1}, {6, 18, 1}, {7, 16, 1}, {7, 17, 1}, {7, 18, 1}}));
        selectBlock(11, 7, 11, 7);
        settingsDialog->freeButton()->click();
        QCOMPARE(nonZeroCells(),
                 (QList<Cell>{{6, 16, 1}, {6, 17, 1}, {6, 18, 1}, {7, 16, 1}, {7, 18, 1}}));
    }

    void enterOnTheScheduleTabReachesTheGrid()
    {
        makeSettings();
        bool stillOpen = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            ScheduleGrid *g = settings(m)->scheduleGrid();
            g->setFocus();
            QTest::mouseClick(g, Qt::LeftButton, {}, cellCentre(5, 1));
            QTest::keyClick(g, Qt::Key_Return);
            stillOpen = m->isVisible();
            m->close();
        });
        showModal(settingsDialog);
        QVERIFY(stillOpen);
        QCOMPARE(nonZeroCells(), (QList<Cell>{{1, 11, 1}}));
    }

    // Each run: Wednesday 12:00 (column 6) is disallowed in the grid, then the window is left.
    void leavingTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("editInForce");
        QTest::addColumn<bool>("fileHasEdit");
        QTest::newRow("Save, with schedule.dat") << "btnSaveSched" << true << true << true;
        QTest::newRow("Save, without schedule.dat") << "btnSaveSched" << false << true << true;
        QTest::newRow("Cancel, with schedule.dat") << "btnCancel" << true << false << false;
        QTest::newRow("Cancel, without schedule.dat") << "btnCancel" << false << true << false;
        QTest::newRow("Escape, with schedule.dat") << "escape" << true << false << false;
        QTest::newRow("Allowed Sites Close, with schedule.dat")
            << "Button1" << true << false << false;
        QTest::newRow("Set Password Cancel, with schedule.dat")
            << "btnCancel2" << true << false << false;
        QTest::newRow("close box, with schedule.dat") << "close" << true << true << false;
        QTest::newRow("close box, without schedule.dat") << "close" << false << true << false;
    }
    void leavingTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, withFile);
        QFETCH(bool, editInForce);
        QFETCH(bool, fileHasEdit);
        const QList<Cell> before = {{3, 20, 1}};
        makeSettings(withFile ? before : QList<Cell>());
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [how](QWidget *m) {
            SettingsDialog *s = settings(m);
            QTest::mouseClick(s->scheduleGrid(), Qt::LeftButton, {}, cellCentre(6, 3));
            QTest::keyClick(s->scheduleGrid(), Qt::Key_Insert);
            if (how == QLatin1String("close"))
                m->close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(s->scheduleGrid(), Qt::Key_Escape);
            else if (how == QLatin1String("Button1") || how == QLatin1String("btnCancel2")) {
                s->tabs()->setCurrentIndex(how == QLatin1String("Button1") ? 1 : 2);
                ModalDriver::click(how)(m);
            } else
                ModalDriver::click(how)(m);
        });
        showModal(settingsDialog);
        QVERIFY(!settingsDialog->isVisible());
        QCOMPARE(slotValue(3, 12), editInForce ? 1 : 0);
        QCOMPARE(guard->isLockedAt(at(3, 12, 15)), editInForce);
        QCOMPARE(slotValue(3, 20), withFile ? 1 : 0);
        const bool fileNow = QFileInfo::exists(folder->file(QStringLiteral("schedule.dat")));
        QCOMPARE(fileNow, withFile || fileHasEdit);
        if (!fileNow)
            return;
        QList<Cell> expected = withFile ? before : QList<Cell>();
        if (fileHasEdit)
            expected.prepend({3, 12, 1});
        QCOMPARE(savedSchedule(), scheduleBytes(expected));
        QVERIFY(notices->texts().isEmpty());
    }

    void saveThatCannotCreateTheFileKeepsTheWindowOpen()
    {
        makeSettings();
        QVERIFY(QFile::link(folder->file(QStringLiteral("missing/schedule.dat")),
                            folder->file(QStringLiteral("schedule.dat"))));
        bool stillOpen = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [&](QWidget *m) {
            ModalDriver::click(QStringLiteral("btnSaveSched"))(m);
            stillOpen = m->isVisible();
            m->close();
        });
        showModal(settingsDialog);
        QVERIFY(stillOpen);
        QCOMPARE(notices->errors(),
                 QStringList{QStringLiteral("Unable to create save file.(schedule.dat)")});
    }

    void unreadableScheduleFileAtCreationIsReported()
    {
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("schedule.dat/inside")));
        makeSettings();
        QCOMPARE(notices->errors(),
                 QStringList{QStringLiteral("Cannot open file \"schedule.dat\". A folder of that "
                                            "name is in the way. It was moved aside as "
                                            "\"schedule.dat.bad\".")});
        QVERIFY(QFileInfo(folder->file(QStringLiteral("schedule.dat.bad/inside"))).isDir());
        QVERIFY(nonZeroCells().isEmpty());
        QVERIFY(guard->timer()->isActive());
        // The first start tells of the move only.
        QCOMPARE(notices->count(SettingsDialog::scheduleKeptAsideReminder()), 0);

        // Later starts, while no new schedule.dat exists, remind the parent once each.
        for (int start = 1; start <= 2; ++start) {
            delete settingsDialog;
            settingsDialog = nullptr;
            makeSettings();
            QCOMPARE(notices->count(SettingsDialog::scheduleKeptAsideReminder()), start);
            QCOMPARE(notices->errors().size(), 1);
        }
        settingsDialog->reloadSchedule(); // Cancel and Close reload too; they remind of nothing
        QCOMPARE(notices->count(SettingsDialog::scheduleKeptAsideReminder()), 2);

        // A second damaged file is kept beside the first.
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("schedule.dat/second")));
        delete settingsDialog;
        settingsDialog = nullptr;
        delete guard;
        guard = nullptr;
        makeSettings();
        QCOMPARE(notices->errors().size(), 2);
        QVERIFY2(notices->errors().last().endsWith(
                     QStringLiteral("It was moved aside as \"schedule.dat.1.bad\".")),
                 qPrintable(notices->errors().last()));
        QVERIFY(QFileInfo(folder->file(QStringLiteral("schedule.dat.bad/inside"))).isDir());
        QVERIFY(QFileInfo(folder->file(QStringLiteral("schedule.dat.1.bad/second"))).isDir());

        // Once a schedule is saved there is one in force again: no more reminders.
        settingsDialog->saveSchedule();
        QVERIFY(QFileInfo(folder->file(QStringLiteral("schedule.dat"))).isFile());
        delete settingsDialog;
        settingsDialog = nullptr;
        delete guard;
        guard = nullptr;
        makeSettings();
        QCOMPARE(notices->count(SettingsDialog::scheduleKeptAsideReminder()), 2);
    }

    // Rendered offscreen: header colours by band, the day names' colour, the cell borders and
    // the three balls.
    void screenshotOfTheGrid()
    {
        makeSettings({{1, 8, 1}, {2, 8, 2}}); // column 2: Monday red, Tuesday yellow
        showSettings();
        ScheduleGrid *g = settingsDialog->scheduleGrid();
        const QImage shot = g->grab().toImage();
        QCOMPARE(shot.size(), g->size() * shot.devicePixelRatio());
        auto pixel = [&](int col, int row, int dx, int dy) {
            const QRect r = g->cellRect(col, row);
            return shot.pixelColor(r.left() + dx, r.top() + dy);
        };
        QCOMPARE(pixel(1, 0, 2, 2), QColor(Qt::white));      // 7, day
        QCOMPARE(pixel(11, 0, 2, 2), QColor(Qt::white));     // 5, day
        QCOMPARE(pixel(12, 0, 2, 2), QColor(192, 192, 192)); // 6, evening
        QCOMPARE(pixel(14, 0, 2, 2), QColor(192, 192, 192)); // 8, evening
        QCOMPARE(pixel(15, 0, 2, 2), QColor(Qt::black));     // 9, night
        QCOMPARE(pixel(24, 0, 2, 2), QColor(Qt::black));     // 6, night
        QCOMPARE(pixel(0, 0, 2, 2), QColor(255, 214, 33));   // "Time:"
        QCOMPARE(pixel(0, 3, 2, 2), QColor(255, 214, 33));   // "Tue"
        // Some text was drawn in the middle of a header: white on black, black on white.
        auto hasInk = [&](int col, int row, const QColor &ink) {
            const QRect r = g->cellRect(col, row).adjusted(4, 4, -4, -4);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (shot.pixelColor(x, y) == ink)
                        return true;
            return false;
        };
        QVERIFY(hasInk(1, 0, Qt::black));
        QVERIFY(hasInk(20, 0, Qt::white));
        QVERIFY(hasInk(0, 1, Qt::black));
        // The first cell starts selected: blue border; the others grey. The image covers the
        // top and left lines, so the right and bottom lines show.
        QCOMPARE(pixel(1, 1, 31, 15), QColor(0, 0, 255));
        QCOMPARE(pixel(1, 1, 15, 31), QColor(0, 0, 255));
        QCOMPARE(pixel(2, 1, 31, 15), QColor(128, 128, 128));
        QCOMPARE(pixel(3, 4, 15, 31), QColor(128, 128, 128));
        QCOMPARE(pixel(3, 4, 30, 15), QColor(Qt::black));
        // Balls, sampled below their shine.
        const QColor red = pixel(2, 1, 15, 19);
        const QColor yellow = pixel(2, 2, 15, 19);
        const QColor green = pixel(2, 3, 15, 19);
        QVERIFY2(red.red() > 150 && red.green() < 80 && red.blue() < 80, qPrintable(red.name()));
        QVERIFY2(yellow.red() > 150 && yellow.green() > 130 && yellow.blue() < 80,
                 qPrintable(yellow.name()));
        QVERIFY2(green.green() > 120 && green.red() < 80 && green.blue() < 80,
                 qPrintable(green.name()));
        QCOMPARE(pixel(2, 3, 1, 1), QColor(Qt::black)); // the image's black corner
        // The selected cell's ball is drawn blended, unlike the same ball unselected.
        QVERIFY(pixel(1, 1, 15, 19) != pixel(1, 2, 15, 19));
    }

    // ---- Set Password tab, end to end (the rules themselves: TestPasswordChange)

    void setPasswordTab()
    {
        TestSupport::storePassword(QStringLiteral("old"));
        makeSettings();
        ModalDriver driver;
        driver.on(QStringLiteral("fSettings"), [](QWidget *m) {
            SettingsDialog *s = settings(m);
            s->tabs()->setCurrentIndex(2);
            s->passwordBox()->setText(QStringLiteral("New one "));
            s->passwordAgainBox()->setText(QStringLiteral("new one "));
            s->questionBox()->setText(QStringLiteral(" Colour? "));
            s->answerBox()->setText(QStringLiteral(" Blue"));
            QTest::keyClick(s->answerBox(), Qt::Key_Return); // the tab's default button
            s->passwordAgainBox()->setText(QStringLiteral("New one "));
            // A password without an answer would be shown to anyone who asks: refused.
            s->answerBox()->setText(QStringLiteral("  "));
            QTest::keyClick(s->answerBox(), Qt::Key_Return);
            s->answerBox()->setText(QStringLiteral(" Blue"));
            QTest::keyClick(s->answerBox(), Qt::Key_Return);
        });
        driver.on(QStringLiteral("fSettings"), [](QWidget *m) {
            QTest::keyClick(settings(m)->answerBox(), Qt::Key_Escape); // the tab's cancel button
        });
        showModal(settingsDialog);
        QVERIFY(!settingsDialog->isVisible());
        QCOMPARE(notices->texts(),
                 (QStringList{QStringLiteral("The password was not re-entered exactly the same. "
                                             "Passwords are case sensitive."),
                              QStringLiteral("Please give an answer to the security question. "
                                             "Without one, anyone could see the password.")}));
        QVERIFY(access->checkPassword(QStringLiteral("New one")));
        QCOMPARE(access->passwordForAnswer(QStringLiteral("blue")), QStringLiteral("New one"));
        ParentAccess stored;
        stored.load();
        QVERIFY(stored.checkPassword(QStringLiteral("New one")));
        QVERIFY(!stored.checkPassword(QStringLiteral("New one ")));
        QCOMPARE(stored.storedQuestion(), QStringLiteral("Colour?"));
        // The boxes keep what was typed.
        QCOMPARE(settingsDialog->passwordBox()->text(), QStringLiteral("New one "));
        QCOMPARE(settingsDialog->questionBox()->text(), QStringLiteral(" Colour? "));
    }
};

WISPLET_TEST_MAIN(TestSettingsDialog)
#include "TestSettingsDialog.moc"
