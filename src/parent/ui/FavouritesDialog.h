#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;
class SitesGridModel;
class ParentSiteList;

// The child's favourites: the titles of the parent's allowed sites, found by typing the first
// letters of a title; the chosen site is the list's current record when the window closes with
// OK. The viewer never changes the list.
class FavouritesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FavouritesDialog(QWidget *parent = nullptr);
    ~FavouritesDialog() override;

    QLabel *Image1;
    QLabel *Label1;
    QTableView *dbgSites;
    QLabel *lblIncSrchString;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Time of the last character typed into the grid; Delphi's day zero at creation.
    QDateTime FLastKeyTime;
    // The incremental search text, kept for the whole run.
    QString IncSearchText;

    // The grid's hint when the grid is left.
    static QString gridHint();

    void initialise();
    void handleActivation();
    void chooseCurrentSite();
    void dbgSitesColEnter();
    void dbgSitesColExit();
    void searchAsTyped(QChar key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void bindList();
    void followCursor(int row);
    void showPicture();

    SitesGridModel *m_model;
    QPointer<ParentSiteList> m_list;
    bool m_following = false;
};

extern FavouritesDialog *fViewSites;
