// The favourites viewer on the real site list: its look, the incremental search on the settable
// clock, its keys and its choice. No web engine is involved.
#include "FolderFixture.h"
#include "SettableClock.h"

#include "parent/ParentSiteList.h"
#include "parent/ui/FavouritesDialog.h"
#include "platform/ModalResult.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(QList<int>)

class TestFavouritesDialog : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;
    ParentSiteList *siteList = nullptr;
    FavouritesDialog *favourites = nullptr;

    FavouritesDialog *view() const { return favourites; }
    QTableView *grid() const { return favourites->sitesTable(); }

    // Titles with blanks first and two equal ones; addresses in another order than titles.
    void fillList()
    {
        const QList<QPair<const char *, const char *>> sites = {
            {"http://sun.example/", "Sun"},          {"http://zoo-a.example/", "Zoo"},
            {"http://apple.example/", "Apple"},      {"http://blank1.example/", ""},
            {"http://moon.example/", "Moon"},        {"http://cocoa.example/", "Cocoa"},
            {"http://flower.example/", "Sunflower"}, {"http://zoo-b.example/", "Zoo"},
            {"http://blank2.example/", ""},
        };
        for (const auto &s : sites)
            siteList->insert(QLatin1String(s.first), QLatin1String(s.second));
    }

    QStringList gridTitles() const
    {
        QStringList t;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            t << grid()->model()->index(r, 1).data().toString();
        return t;
    }

    int firstRowTitled(const QString &title) const
    {
        for (int r = 0; r < siteList->count(); ++r)
            if (siteList->title(r) == title)
                return r;
        return -1;
    }

    void openViewer()
    {
        view()->open();
        QVERIFY(QTest::qWaitForWindowExposed(view()));
        view()->activateWindow();
        QTRY_VERIFY(grid()->hasFocus());
    }

    void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, key, mods);
    }

private slots:
    void init()
    {
        openFolder();
        clock = std::make_unique<SettableClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        siteList = new ParentSiteList;
        favourites = new FavouritesDialog(siteList);
    }

    void cleanup()
    {
        delete favourites;
        favourites = nullptr;
        delete siteList;
        siteList = nullptr;
        clock.reset();
        closeFolder();
    }

    // Caption, size, texts and the default button: TestWindowLooks' table.
    void gridFontAndPictureLookAsTheyShould()
    {
        fillList();
        openViewer();
        QVERIFY(view()->isSizeGripEnabled());
        QCOMPARE(view()->font().pixelSize(), 16);
        QVERIFY(view()->font().bold());
        QCOMPARE(view()->pictureLabel()->size(), QSize(280, 100));
        QVERIFY(!view()->pictureLabel()->pixmap().isNull());
        QCOMPARE(view()->sitesLabel()->buddy(), grid());
        // Tab leaves the grid for OK, then Cancel.
        press(grid(), Qt::Key_Tab);
        QTRY_VERIFY(view()->okButton()->hasFocus());
        press(view()->okButton(), Qt::Key_Tab);
        QTRY_VERIFY(view()->cancelButton()->hasFocus());
        QVERIFY(grid()->horizontalHeader()->isHidden());
        QVERIFY(grid()->isColumnHidden(0));
        QVERIFY(!grid()->isColumnHidden(1));
        QCOMPARE(grid()->columnWidth(1), 570);
        QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        // Titles as the list orders them, blanks and equal titles included.
        QCOMPARE(gridTitles().size(), 9);
        QStringList titles;
        for (int r = 0; r < siteList->count(); ++r)
            titles << siteList->title(r);
        QCOMPARE(gridTitles(), titles);
        QCOMPARE(gridTitles().count(QString()), 2);
        QCOMPARE(gridTitles().count(QStringLiteral("Zoo")), 2);
    }

    void incrementalSearch_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("pausesMs"); // before each key after the first
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("title"); // the title of the record the cursor lands on
        QTest::newRow("letters within a second extend the search")
            << "Sun" << QList<int>{400, 400} << "Sun"
            << "Sun";
        QTest::newRow("a first letter finds the first title from it") << "S" << QList<int>{} << "S"
                                                                      << "Sun";
        QTest::newRow("a longer text finds a longer title")
            << "Sunf" << QList<int>{100, 100, 100} << "Sunf"
            << "Sunflower";
        QTest::newRow("just under a second still extends") << "Su" << QList<int>{999} << "Su"
                                                           << "Sun";
        QTest::newRow("a pause of one second starts over") << "SuM" << QList<int>{300, 1000} << "M"
                                                           << "Moon";
        QTest::newRow("a long pause starts over") << "ZA" << QList<int>{60000} << "A"
                                                  << "Apple";
        QTest::newRow("equal titles: the first of them") << "Zo" << QList<int>{0} << "Zo"
                                                         << "Zoo";
        QTest::newRow("empty titles are passed over") << "A" << QList<int>{} << "A"
                                                      << "Apple";
        QTest::newRow("o and c are search letters, not buttons")
            << "Coc" << QList<int>{200, 200} << "Coc"
            << "Cocoa";
    }

    void incrementalSearch()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, pausesMs);
        QFETCH(QString, searchText);
        QFETCH(QString, title);
        fillList();
        const int before = siteList->count();
        openViewer();
        QSignalSpy finished(view(), &QDialog::finished);
        for (int i = 0; i < keys.size(); ++i) {
            if (i > 0)
                clock->advanceMSecs(pausesMs.at(i - 1));
            QTest::keyClicks(grid(), keys.mid(i, 1));
        }
        QCOMPARE(view()->typedText(), searchText);
        QCOMPARE(view()->typedTextLabel()->text(), searchText);
        QCOMPARE(siteList->current(), firstRowTitled(title));
        QCOMPARE(grid()->currentIndex().row(), siteList->current());
        QVERIFY(grid()->selectionModel()->isRowSelected(siteList->current(), {}));
        QVERIFY(view()->isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(siteList->count(), before);
    }

    void escAndBackspaceAreSearchCharacters()
    {
        fillList();
        openViewer();
        QTest::keyClicks(grid(), QStringLiteral("M"));
        press(grid(), Qt::Key_Escape);
        press(grid(), Qt::Key_Backspace);
        QCOMPARE(view()->typedText(), QStringLiteral("M") + QChar(27) + QChar(8));
        QVERIFY(view()->isVisible());
        // Nor does Esc close the window from a button.
        view()->okButton()->setFocus();
        press(view()->okButton(), Qt::Key_Escape);
        QVERIFY(view()->isVisible());
    }

    void searchTextLastsAcrossShowings()
    {
        fillList();
        openViewer();
        QTest::keyClicks(grid(), QStringLiteral("S"));
        view()->reject();
        QVERIFY(!view()->isVisible());
        openViewer();
        QCOMPARE(view()->typedTextLabel()->text(), QStringLiteral("S"));
        clock->advanceMSecs(500);
        QTest::keyClicks(grid(), QStringLiteral("u"));
        QCOMPARE(view()->typedText(), QStringLiteral("Su"));
        view()->reject();
        clock->advanceSecs(5);
        openViewer();
        QTest::keyClicks(grid(), QStringLiteral("Z"));
        QCOMPARE(view()->typedText(), QStringLiteral("Z"));
    }

    void searchRunsOnTheAddressIndexWhenSorted()
    {
        fillList();
        siteList->setActiveIndex(ParentSiteList::SiteIndex::URL);
        openViewer();
        QTest::keyClicks(grid(), QStringLiteral("http://m"));
        QCOMPARE(siteList->currentURL(), QStringLiteral("http://moon.example/"));
        QCOMPARE(grid()->currentIndex().data().toString(), QStringLiteral("Moon"));
    }

    void keysThatCloseTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter presses the default button, Cancel")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << int(mrCancel);
        QTest::newRow("Alt+O is OK") << int(Qt::Key_O) << int(Qt::AltModifier) << int(mrOk);
        QTest::newRow("Alt+C is Cancel") << int(Qt::Key_C) << int(Qt::AltModifier) << int(mrCancel);
    }

    void keysThatCloseTheWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        fillList();
        openViewer();
        QSignalSpy finished(view(), &QDialog::finished);
        press(grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A shortcut presses its button with a short animation.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QCOMPARE(view()->typedText(), QString());
    }

    void altAPutsTheFocusOnTheGrid()
    {
        fillList();
        openViewer();
        view()->okButton()->setFocus();
        QTRY_VERIFY(view()->okButton()->hasFocus());
        press(view()->okButton(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(grid()->hasFocus());
        QVERIFY(view()->isVisible());
    }

    void doubleClickChoosesTheRow()
    {
        fillList();
        openViewer();
        QSignalSpy finished(view(), &QDialog::finished);
        const int row = firstRowTitled(QStringLiteral("Moon"));
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        // A real double-click: the first press selects, the second is the double-click.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(mrOk));
        QCOMPARE(siteList->current(), row);
        QCOMPARE(siteList->currentURL(), QStringLiteral("http://moon.example/"));
    }

    void gridFollowsTheSharedCursor()
    {
        fillList();
        const int sun = firstRowTitled(QStringLiteral("Sun"));
        siteList->setCurrent(sun);
        openViewer();
        QCOMPARE(grid()->currentIndex().row(), sun);
        // Moving in the grid moves the list's cursor, and the hint names the site.
        press(grid(), Qt::Key_Down);
        QCOMPARE(siteList->current(), sun + 1);
        QCOMPARE(grid()->toolTip(), siteList->currentURL());
        // Someone else moving the cursor moves the grid.
        siteList->setCurrent(firstRowTitled(QStringLiteral("Apple")));
        QCOMPARE(grid()->currentIndex().row(), firstRowTitled(QStringLiteral("Apple")));
        // Leaving the grid gives the general hint back.
        view()->okButton()->setFocus();
        QTRY_VERIFY(view()->okButton()->hasFocus());
        QCOMPARE(grid()->toolTip(), QStringLiteral("Double-Click on a Site to go to it."));
        grid()->setFocus();
        QTRY_COMPARE(grid()->toolTip(), QStringLiteral("http://apple.example/"));
    }
};

WISPLET_TEST_MAIN(TestFavouritesDialog)
#include "TestFavouritesDialog.moc"
