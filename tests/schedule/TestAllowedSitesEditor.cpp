// The Allowed Sites tab: adding, deleting, editing in place and sorting the parent's site list,
// through the editor and through the settings window as a parent would use it, on the real list
// and its file Sites.cds in a temporary working folder.
#include "FolderFixture.h"
#include "ModalDriver.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "platform/Application.h"
#include "platform/ui/ShowModal.h"
#include "schedule/AllowedSitesEditor.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/SettingsDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {
// The pieces of the program this test needs, made for each case.
ParentSiteList *siteList = nullptr;
ScheduleGuard *guard = nullptr;
SettingsDialog *settingsDialog = nullptr;

using Site = QPair<QString, QString>; // address, title

QList<Site> sites()
{
    QList<Site> r;
    for (int i = 0; i < siteList->count(); ++i)
        r.append({siteList->url(i), siteList->title(i)});
    return r;
}

QList<Site> sitesOnFile()
{
    ParentSiteList reread;
    ParentSiteList *keep = siteList;
    siteList = &reread;
    QList<Site> r = sites();
    siteList = keep;
    std::sort(r.begin(), r.end());
    return r;
}
} // namespace

class TestAllowedSitesEditor : public QObject, public FolderFixture {
    Q_OBJECT

    void addSites(const QList<Site> &list)
    {
        for (const Site &s : list)
            siteList->insert(s.first, s.second);
    }

    void showSitesTab()
    {
        settingsDialog = new SettingsDialog(*guard, siteList);
        settingsDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(settingsDialog));
        settingsDialog->tabs()->setCurrentIndex(1);
        settingsDialog->sitesTable()->setFocus();
    }

    static QStringList columnTitles()
    {
        QHeaderView *h = settingsDialog->sitesTable()->horizontalHeader();
        QStringList r;
        for (int v = 0; v < h->count(); ++v)
            r << h->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return r;
    }

    static void clickColumnTitle(int visual)
    {
        QHeaderView *h = settingsDialog->sitesTable()->horizontalHeader();
        const int logical = h->logicalIndex(visual);
        const QPoint p(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2,
                       h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }

    static QModelIndex cell(int row, const QString &field)
    {
        return settingsDialog->sitesTable()->model()->index(
            row, AllowedSitesEditor::columnOfField(field));
    }

private slots:
    void init()
    {
        openFolder();
        App::resetTerminateForTests();
        siteList = new ParentSiteList;
        guard = new ScheduleGuard(nullptr);
    }
    void cleanup()
    {
        delete settingsDialog;
        settingsDialog = nullptr;
        delete guard;
        guard = nullptr;
        delete siteList;
        siteList = nullptr;
        closeFolder();
    }

    // ---- The editor

    void add_data()
    {
        using R = AllowedSitesEditor::AddResult;
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QList<Site>>("added");
        QTest::addColumn<R>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("emptyBoxes");
        QTest::newRow("address without :// and a title with blanks around it")
            << "  Kids Site "
            << "www.kids.example"
            << QList<Site>{{QStringLiteral("http://www.kids.example/"), QStringLiteral("Kids Site")}}
            << R::Added << QString() << true;
        // Stored as the engine loads it, or the entry would cover none of its pages.
        QTest::newRow("address with a blank and a letter beyond ASCII")
            << "Games"
            << QStringLiteral("Kids.Example/my games/f\u00fcr")
            << QList<Site>{{QStringLiteral("http://kids.example/my%20games/f%C3%BCr"),
                            QStringLiteral("Games")}}
            << R::Added << QString() << true;
        QTest::newRow("address with another protocol")
            << "Files"
            << "ftp://files.example/"
            << QList<Site>{{QStringLiteral("ftp://files.example/"), QStringLiteral("Files")}}
            << R::Added << QString() << true;
        QTest::newRow("address with blanks around it")
            << "Secure"
            << "  https://a.example/x  "
            << QList<Site>{{QStringLiteral("https://a.example/x"), QStringLiteral("Secure")}}
            << R::Added << QString() << true;
        QTest::newRow("blank title") << "   "
                                     << "www.x.example" << QList<Site>() << R::TitleBlank
                                     << "Title cannot be left blank" << false;
        QTest::newRow("empty title and address")
            << ""
            << "" << QList<Site>() << R::TitleBlank << "Title cannot be left blank" << false;
        QTest::newRow("empty address")
            << "Nothing"
            << "  " << QList<Site>() << R::NoAddress << QString() << true;
        // 255 characters fit; one more would be cut to cover other sites than the one meant.
        const QString longest =
            QStringLiteral("http://") + QString(243, QLatin1Char('a')) + QStringLiteral(".com/");
        QTest::newRow("address of 255 characters")
            << "Long" << longest << QList<Site>{{longest, QStringLiteral("Long")}} << R::Added
            << QString() << true;
        QTest::newRow("address of 256 characters once http:// is in front")
            << "Long" << QString(longest).mid(7).prepend(QLatin1Char('a')) << QList<Site>()
            << R::AddressTooLong << "The web address can be at most 255 characters long." << false;
        QTest::newRow("title of 256 characters")
            << QString(256, QLatin1Char('t')) << "www.kids.example" << QList<Site>()
            << R::TitleTooLong << "The title can be at most 255 characters long." << false;
    }
    void add()
    {
        QFETCH(QString, title);
        QFETCH(QString, address);
        QFETCH(QList<Site>, added);
        QFETCH(AllowedSitesEditor::AddResult, result);
        QFETCH(QString, shown);
        QFETCH(bool, emptyBoxes);
        AllowedSitesEditor editor(*siteList);
        QCOMPARE(editor.add(title, address), result);
        QCOMPARE(sites(), added);
        QCOMPARE(AllowedSitesEditor::message(result), shown);
        QCOMPARE(AllowedSitesEditor::emptiesBoxes(result), emptyBoxes);
        QVERIFY(notices->texts().isEmpty()); // the window tells the parent, not the editor
    }

    void deleteButtonDeletesTheCurrentSiteWithoutAsking()
    {
        addSites({{QStringLiteral("http://a.example"), QStringLiteral("Alpha")},
                  {QStringLiteral("http://b.example"), QStringLiteral("Beta")}});
        AllowedSitesEditor editor(*siteList);
        siteList->setCurrent(1);
        editor.deleteCurrentSite();
        QCOMPARE(sites(),
                 (QList<Site>{{QStringLiteral("http://a.example"), QStringLiteral("Alpha")}}));
        editor.deleteCurrentSite();
        editor.deleteCurrentSite();
        QVERIFY(siteList->isEmpty());
        QVERIFY(notices->texts().isEmpty());
    }

    void sortCaptions_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("titleCaption");
        QTest::addColumn<QString>("urlCaption");
        QTest::addColumn<int>("index"); // ParentSiteList::SiteIndex
        QTest::newRow("before any click") << QStringList() << "Title"
                                          << "Web Address" << int(ParentSiteList::SiteIndex::Title);
        QTest::newRow("Title") << QStringList{QStringLiteral("cdsSitesTitle")} << "^ Title ^"
                               << "Web Address" << int(ParentSiteList::SiteIndex::Title);
        QTest::newRow("Title twice")
            << QStringList{QStringLiteral("cdsSitesTitle"), QStringLiteral("cdsSitesTitle")}
            << "^ Title ^"
            << "Web Address" << int(ParentSiteList::SiteIndex::Title);
        QTest::newRow("Web Address") << QStringList{QStringLiteral("cdsSitesURL")} << "Title"
                                     << "^ Web Address ^" << int(ParentSiteList::SiteIndex::URL);
        QTest::newRow("Web Address, then Title")
            << QStringList{QStringLiteral("cdsSitesURL"), QStringLiteral("cdsSitesTitle")}
            << "^ Title ^"
            << "Web Address" << int(ParentSiteList::SiteIndex::Title);
        QTest::newRow("another field changes nothing")
            << QStringList{QStringLiteral("cdsSitesURL"), QStringLiteral("other")} << "Title"
            << "^ Web Address ^" << int(ParentSiteList::SiteIndex::URL);
    }
    void sortCaptions()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, titleCaption);
        QFETCH(QString, urlCaption);
        QFETCH(int, index);
        AllowedSitesEditor editor(*siteList);
        for (const QString &field : clicks)
            editor.sortBy(field);
        QCOMPARE(editor.titleCaption(), titleCaption);
        QCOMPARE(editor.urlCaption(), urlCaption);
        QCOMPARE(int(siteList->activeIndex()), index);
    }

    // ---- Through the window

    void gridShowsTheListTitleFirst()
    {
        addSites({{QStringLiteral("http://z.example"), QStringLiteral("Apple")},
                  {QStringLiteral("http://a.example"), QStringLiteral("Zebra")}});
        showSitesTab();
        QTableView *g = settingsDialog->sitesTable();
        QCOMPARE(columnTitles(),
                 (QStringList{QStringLiteral("Title"), QStringLiteral("Web Address")}));
        QHeaderView *h = g->horizontalHeader();
        QCOMPARE(h->sectionSize(h->logicalIndex(0)), 321);
        QCOMPARE(h->sectionSize(h->logicalIndex(1)), 371);
        QVERIFY(!h->sectionsMovable());
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(cell(0, AllowedSitesEditor::fieldTitle).data().toString(),
                 QStringLiteral("Apple"));
    }

    void addThroughTheWindow()
    {
        showSitesTab();
        settingsDialog->titleBox()->setText(QStringLiteral(" Zoo "));
        settingsDialog->addressBox()->setText(QStringLiteral("www.zoo.example"));
        QTest::keyClick(settingsDialog->addressBox(), Qt::Key_Return); // the tab's default button
        settingsDialog->titleBox()->setText(QStringLiteral("Art"));
        settingsDialog->addressBox()->setText(QStringLiteral("https://art.example/"));
        settingsDialog->addButton()->click();
        QCOMPARE(sites(),
                 (QList<Site>{{QStringLiteral("https://art.example/"), QStringLiteral("Art")},
                              {QStringLiteral("http://www.zoo.example/"), QStringLiteral("Zoo")}}));
        QCOMPARE(settingsDialog->titleBox()->text(), QString());
        QCOMPARE(settingsDialog->addressBox()->text(), QString());
        QCOMPARE(cell(1, AllowedSitesEditor::fieldTitle).data().toString(), QStringLiteral("Zoo"));
        settingsDialog->addressBox()->setText(QStringLiteral("www.kept.example"));
        settingsDialog->addButton()->click();
        QCOMPARE(notices->texts(), QStringList{QStringLiteral("Title cannot be left blank")});
        QCOMPARE(settingsDialog->addressBox()->text(), QStringLiteral("www.kept.example"));
        QCOMPARE(siteList->count(), 2);
    }

    void sortingByAClickOnAColumnTitle()
    {
        addSites({{QStringLiteral("http://c.example"), QStringLiteral("Bravo")},
                  {QStringLiteral("http://a.example"), QStringLiteral("Charlie")},
                  {QStringLiteral("http://b.example"), QStringLiteral("Alpha")}});
        showSitesTab();
        auto titles = [] {
            QStringList r;
            for (int i = 0; i < siteList->count(); ++i)
                r << cell(i, AllowedSitesEditor::fieldTitle).data().toString();
            return r;
        };
        QCOMPARE(titles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                        QStringLiteral("Charlie")}));
        clickColumnTitle(1);
        QCOMPARE(columnTitles(),
                 (QStringList{QStringLiteral("Title"), QStringLiteral("^ Web Address ^")}));
        QCOMPARE(titles(), (QStringList{QStringLiteral("Charlie"), QStringLiteral("Alpha"),
                                        QStringLiteral("Bravo")}));
        clickColumnTitle(0);
        clickColumnTitle(0);
        QCOMPARE(columnTitles(),
                 (QStringList{QStringLiteral("^ Title ^"), QStringLiteral("Web Address")}));
        QCOMPARE(titles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                        QStringLiteral("Charlie")}));
    }

    void ctrlDeleteAsksOnce_data()
    {
        QTest::addColumn<int>("sitesBefore");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("OK deletes the current site only")
            << 3 << true << 1 << QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie")};
        QTest::newRow("Cancel deletes nothing")
            << 3 << false << 1
            << QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                           QStringLiteral("Charlie")};
        QTest::newRow("OK on the last site") << 1 << true << 1 << QStringList();
        QTest::newRow("empty list, nothing asked") << 0 << true << 0 << QStringList();
    }
    void ctrlDeleteAsksOnce()
    {
        QFETCH(int, sitesBefore);
        QFETCH(bool, ok);
        QFETCH(int, questions);
        QFETCH(QStringList, left);
        const QList<Site> all = {{QStringLiteral("http://a.example"), QStringLiteral("Alpha")},
                                 {QStringLiteral("http://b.example"), QStringLiteral("Bravo")},
                                 {QStringLiteral("http://c.example"), QStringLiteral("Charlie")}};
        addSites(sitesBefore == 1 ? all.mid(1, 1) : all.mid(0, sitesBefore));
        showSitesTab();
        if (sitesBefore > 0)
            settingsDialog->sitesTable()->setCurrentIndex(
                cell(sitesBefore == 1 ? 0 : 1, AllowedSitesEditor::fieldURL));
        notices->answerNext(ok ? Notices::Answer::Ok : Notices::Answer::Cancel);
        QTest::keyClick(settingsDialog->sitesTable(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(notices->count(QStringLiteral("Delete record?")), questions);
        QCOMPARE(notices->texts().size(), questions);
        QStringList titles;
        for (const Site &s : sites())
            titles << s.second;
        QCOMPARE(titles, left);
    }

    void deleteButtonInTheWindow()
    {
        addSites({{QStringLiteral("http://a.example"), QStringLiteral("Alpha")},
                  {QStringLiteral("http://b.example"), QStringLiteral("Bravo")}});
        showSitesTab();
        settingsDialog->sitesTable()->setCurrentIndex(cell(0, AllowedSitesEditor::fieldTitle));
        settingsDialog->deleteSiteButton()->click();
        QCOMPARE(sites(),
                 (QList<Site>{{QStringLiteral("http://b.example"), QStringLiteral("Bravo")}}));
        settingsDialog->deleteSiteButton()->click();
        settingsDialog->deleteSiteButton()->click();
        QVERIFY(siteList->isEmpty());
        QVERIFY(notices->texts().isEmpty());
    }

    void editsInPlaceReachSitesCdsAtTheEndOfTheRun()
    {
        addSites({{QStringLiteral("http://a.example"), QStringLiteral("Alpha")},
                  {QStringLiteral("http://b.example"), QStringLiteral("Bravo")}});
        showSitesTab();
        QTableView *g = settingsDialog->sitesTable();
        // F2 on a cell, type, Enter: an address edited in place is kept as typed.
        g->setCurrentIndex(cell(0, AllowedSitesEditor::fieldURL));
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("www.alpha.example"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(
            sites().contains(Site(QStringLiteral("www.alpha.example"), QStringLiteral("Alpha"))));
        // Insert opens a new row, filled in place without the Add button's rules.
        QTest::keyClick(g, Qt::Key_Insert);
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Zulu"));
        QTest::keyClick(editor, Qt::Key_Tab); // on to the new row's address
        QTRY_VERIFY(sites().contains(Site(QStringLiteral(""), QStringLiteral("Zulu"))));
        QTRY_VERIFY(QApplication::focusWidget() != editor &&
                    qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QTest::keyClicks(editor, QStringLiteral("zulu.example"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(sites().contains(Site(QStringLiteral("zulu.example"), QStringLiteral("Zulu"))));
        QCOMPARE(siteList->count(), 3);
        // Insert, then Escape: the empty row goes again.
        QTest::keyClick(g, Qt::Key_Insert);
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(siteList->count(), 4);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE(siteList->count(), 3);
        QVERIFY(settingsDialog->isVisible()); // Escape on this tab closes nothing

        delete settingsDialog;
        settingsDialog = nullptr;
        delete siteList; // the end of the run writes the list
        siteList = nullptr;
        QCOMPARE(sitesOnFile(),
                 (QList<Site>{{QStringLiteral("http://b.example"), QStringLiteral("Bravo")},
                              {QStringLiteral("www.alpha.example"), QStringLiteral("Alpha")},
                              {QStringLiteral("zulu.example"), QStringLiteral("Zulu")}}));
    }

    void listLoadedFromSitesCdsAtCreation()
    {
        addSites({{QStringLiteral("http://a.example"), QStringLiteral("Alpha")}});
        delete siteList;
        siteList = new ParentSiteList;
        settingsDialog = new SettingsDialog(*guard, siteList);
        QCOMPARE(sites(),
                 (QList<Site>{{QStringLiteral("http://a.example"), QStringLiteral("Alpha")}}));
        QCOMPARE(settingsDialog->sitesTable()->model()->rowCount(), 1);
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Sites.cds")});
    }
};

WISPLET_TEST_MAIN(TestAllowedSitesEditor)
#include "TestAllowedSitesEditor.moc"
