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
    // sites: the parent's site list it shows (may be null: the grid stays empty).
    explicit FavouritesDialog(ParentSiteList *sites, QWidget *parent = nullptr);
    ~FavouritesDialog() override;

    QLabel *pictureLabel() const { return m_pictureLabel; }
    QLabel *sitesLabel() const { return m_sitesLabel; }
    QTableView *sitesTable() const { return m_sitesTable; }
    QLabel *typedTextLabel() const { return m_typedTextLabel; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The incremental search text, kept for the whole run.
    QString typedText() const { return m_typedText; }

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
    QPointer<ParentSiteList> m_siteList;
    QPointer<ParentSiteList> m_list;
    bool m_following = false;

    QLabel *m_pictureLabel;
    QLabel *m_sitesLabel;
    QTableView *m_sitesTable;
    QLabel *m_typedTextLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QDateTime m_lastKeyTime;
    QString m_typedText;
};
