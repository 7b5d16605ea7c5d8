#pragma once

#include "schedule/AllowedSitesEditor.h"
#include "schedule/ScheduleGridLayout.h"

#include <QDialog>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <memory>

class PageControl;
class ParentSiteList;
class ScheduleGuard;
class ScheduleHelpDialog;
class WeeklySchedule;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableView;
class ActivityTab;
class QSpinBox;
class ScheduleGrid;
class SitesDataSource;

// The parent's settings window: the Schedule, Allowed Sites and Set Password tabs. It edits the
// schedule the guard enforces (in place, so an edit is in force at once), reads it from
// schedule.dat at creation and shows the guard's granted time; sites is the parent's site list
// it edits (may be null: then the Allowed Sites tab stays empty).
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Whether the window reads schedule.dat and Sites.cds itself at its creation, or the
    // program has read them at start-up already (readAtStart) and the window is made later.
    enum class Files { ReadNow, AlreadyRead };
    SettingsDialog(ScheduleGuard &guard, ParentSiteList *sites, QWidget *parent = nullptr,
                   Files files = Files::ReadNow);
    // What the window's creation reads, without the window: schedule.dat into the guard's
    // schedule, the daily allowance, Sites.cds into sites; their messages are shown.
    static void readAtStart(ScheduleGuard &guard, ParentSiteList *sites);
    ~SettingsDialog() override;

    // The schedule help, created after this window.
    void setHelpDialog(ScheduleHelpDialog *dialog) { m_helpDialog = dialog; }

    void updateExtensionDisplay();

    // The schedule in force; edits in the grid change it at once.
    WeeklySchedule &schedule() const;

    void initialise();
    static void readSchedule(ScheduleGuard &guard);
    void reloadSchedule();
    static int colToHour(int col) { return ScheduleGridLayout::colToHour(col); }
    static bool cellInSelection(const ScheduleGridLayout::Block &selection, int col, int row)
    {
        return selection.contains(col, row);
    }
    void setSelection(quint8 value);
    void toggleSelection();
    static void drawCenteredText(const QString &text, QPainter &canvas, const QRect &rect,
                                 const QColor &textColour, const QColor &backColour);

    // Handlers.
    // A cell's words for a screen reader: an hour ("7:00"), a day ("Mon"), a state ("allowed").
    QString describeScheduleCell(int col, int row) const;
    void drawScheduleCell(QPainter &canvas, int col, int row, const QRect &rect);
    void handleGridDoubleClick();
    void handleGridKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void drawTab(QPainter &canvas, int index, const QRect &rect, bool active, bool hot);
    void saveSchedule();
    void cancelChanges();
    void showScheduleHelp();
    void addSite();
    void deleteCurrentSite();
    // Ctrl+Delete in the grid: asks once, deletes the current site only on OK; on an empty list
    // nothing is asked.
    void deleteCurrentSiteConfirmed();
    // Writes the parent's list when it changed; a failure is shown, the change stays in the list.
    bool saveSites();
    void sortByColumn(int column);
    void savePassword();

    QLabel *headingLabel() const { return m_headingLabel; }
    QLabel *subHeadingLabel() const { return m_subHeadingLabel; }
    QLabel *logo() const { return m_logo; }
    QFrame *mainPanel() const { return m_mainPanel; }
    PageControl *tabs() const { return m_tabs; }
    QWidget *scheduleTab() const { return m_scheduleTab; }
    QWidget *sitesTab() const { return m_sitesTab; }
    QWidget *passwordTab() const { return m_passwordTab; }
    ActivityTab *activityTab() const { return m_activityTab; }
    // From the Activity tab: a refused page's site, or a request's site or page, joins the
    // parent's list as Add puts it there; true when it is saved.
    bool allowEntry(const QString &entry, const QString &title);
    const QList<QSpinBox *> &allowanceBoxes() const { return m_allowanceBoxes; }
    void showAllowance();
    // Schedule tab.
    QLabel *scheduleLabel() const { return m_scheduleLabel; }
    QLabel *dayLabel() const { return m_dayLabel; }
    QLabel *nightLabel() const { return m_nightLabel; }
    ScheduleGrid *scheduleGrid() const { return m_scheduleGrid; }
    QPushButton *freeButton() const { return m_freeButton; }
    QPushButton *lockButton() const { return m_lockButton; }
    QLineEdit *extensionBox() const { return m_extensionBox; }
    QPushButton *saveScheduleButton() const { return m_saveScheduleButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *helpButton() const { return m_helpButton; }
    // Allowed Sites tab.
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLineEdit *titleBox() const { return m_titleBox; }
    QLineEdit *addressBox() const { return m_addressBox; }
    QPushButton *addButton() const { return m_addButton; }
    QLabel *sitesLabel() const { return m_sitesLabel; }
    QTableView *sitesTable() const { return m_sitesTable; }
    SitesDataSource *sitesSource() const { return m_sitesSource; }
    QPushButton *deleteSiteButton() const { return m_deleteSiteButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    // Set Password tab.
    QLineEdit *passwordBox() const { return m_passwordBox; }
    QLineEdit *passwordAgainBox() const { return m_passwordAgainBox; }
    QLineEdit *questionBox() const { return m_questionBox; }
    QLineEdit *answerBox() const { return m_answerBox; }
    QLabel *passwordNoteBox() const { return m_passwordNoteBox; }
    QLabel *questionNoteBox() const { return m_questionNoteBox; }
    QPushButton *savePasswordButton() const { return m_savePasswordButton; }
    QPushButton *cancelPasswordButton() const { return m_cancelPasswordButton; }
    QList<QPixmap> &schedulePictures() { return m_schedulePictures; }
    const QList<QPixmap> &schedulePictures() const { return m_schedulePictures; }
    QList<QPixmap> &tabPictures() { return m_tabPictures; }
    const QList<QPixmap> &tabPictures() const { return m_tabPictures; }

    // Told at creation while schedule.dat is missing and a damaged one is kept aside.
    static QString scheduleKeptAsideReminder();

    // Every way of closing (Save, Cancel, Close, the close box) comes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildScheduleTab();
    void buildSitesTab();
    void buildPasswordTab();
    void tabShown(int index);
    void syncCurrentFromList();
    void insertSiteRow();
    void handleSiteEditorClosed(bool movesOn);

    ScheduleGuard &m_guard;
    ParentSiteList *m_siteList;
    ScheduleHelpDialog *m_helpDialog = nullptr;
    std::unique_ptr<AllowedSitesEditor> m_sites;
    bool m_syncingCurrent = false;
    bool m_unsavedToldOnClose = false;
    QPersistentModelIndex m_insertedRow;
    QPointer<QWidget> m_insertEditor;

    QLabel *m_headingLabel;
    QLabel *m_subHeadingLabel;
    QLabel *m_logo;
    QFrame *m_mainPanel;
    PageControl *m_tabs;
    QWidget *m_scheduleTab;
    QWidget *m_sitesTab;
    QWidget *m_passwordTab;
    ActivityTab *m_activityTab;
    QList<QSpinBox *> m_allowanceBoxes;
    QLabel *m_scheduleLabel;
    QLabel *m_dayLabel;
    QLabel *m_nightLabel;
    ScheduleGrid *m_scheduleGrid;
    QPushButton *m_freeButton;
    QPushButton *m_lockButton;
    QLineEdit *m_extensionBox;
    QPushButton *m_saveScheduleButton;
    QPushButton *m_cancelButton;
    QPushButton *m_helpButton;
    QLabel *m_titleLabel;
    QLabel *m_addressLabel;
    QLineEdit *m_titleBox;
    QLineEdit *m_addressBox;
    QPushButton *m_addButton;
    QLabel *m_sitesLabel;
    QTableView *m_sitesTable;
    SitesDataSource *m_sitesSource;
    QPushButton *m_deleteSiteButton;
    QPushButton *m_closeButton;
    QLineEdit *m_passwordBox;
    QLineEdit *m_passwordAgainBox;
    QLineEdit *m_questionBox;
    QLineEdit *m_answerBox;
    QLabel *m_passwordNoteBox;
    QLabel *m_questionNoteBox;
    QPushButton *m_savePasswordButton;
    QPushButton *m_cancelPasswordButton;
    QList<QPixmap> m_schedulePictures;
    QList<QPixmap> m_tabPictures;
};
