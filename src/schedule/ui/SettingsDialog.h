#pragma once

#include "schedule/AllowedSitesEditor.h"
#include "schedule/ScheduleGridLayout.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/WeeklySchedule.h"

#include <QDialog>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <memory>

class PageControl;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class ScheduleGrid;
class SitesDataSource;

// The parent's settings window: the Schedule, Allowed Sites and Set Password tabs. It owns the
// weekly schedule and its enforcement: timerSched checks it every 30 seconds from creation on.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // The enforcement step, run on every tick and at each activation of the main window.
    void checkSchedule();
    void updateExtensionDisplay();
    bool isLockedAt(const QDateTime &moment) const { return m_enforcement.isLockedAt(moment); }

    // The schedule in force; edits in the grid change it at once.
    WeeklySchedule *schedMatrix() const { return m_sched.get(); }
    ScheduleEnforcement &enforcement() { return m_enforcement; }

    void initialise();
    void initScheduleGrid();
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
    void drawScheduleCell(QPainter &canvas, int col, int row, const QRect &rect);
    void handleGridDoubleClick();
    void handleGridKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void drawTab(QPainter &canvas, int index, const QRect &rect, bool active, bool hot);
    void saveSchedule();
    void cancelChanges();
    void showScheduleHelp();
    void addSite();
    void deleteCurrentSite();
    void sortByColumn(int column);
    void savePassword();

    QTimer *timerSched;

    QLabel *lblHeading;
    QLabel *lblSubHeading;
    QLabel *imgLogo;
    QFrame *pnlMain;
    PageControl *PageControl1;
    QWidget *tsSched;
    QWidget *tsSites;
    QWidget *tsPassword;

    // Schedule tab.
    QLabel *Label1;
    QLabel *Label10;
    QLabel *Label11;
    ScheduleGrid *gridSched;
    QPushButton *bbtnFree;
    QPushButton *bbtnLock;
    QLineEdit *edExtension;
    QPushButton *btnSaveSched;
    QPushButton *btnCancel;
    QPushButton *Button3;

    // Allowed Sites tab.
    QLabel *Label6;
    QLabel *Label5;
    QLineEdit *edTitle;
    QLineEdit *edNewUrl;
    QPushButton *btnAdd;
    QLabel *Label4;
    QTableView *dbgSites;
    SitesDataSource *dsSites;
    QPushButton *Button2;
    QPushButton *Button1;

    // Set Password tab.
    QLineEdit *edPassword;
    QLineEdit *edPassword2;
    QLineEdit *edHintQ;
    QLineEdit *edHintA;
    QPlainTextEdit *memoPwdHelp;
    QPlainTextEdit *memoQhelp;
    QPushButton *btnSavePassword;
    QPushButton *btnCancel2;

    QList<QPixmap> imgListSched;
    QList<QPixmap> imgListTabs;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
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

    std::unique_ptr<WeeklySchedule> m_sched;
    ScheduleEnforcement m_enforcement;
    std::unique_ptr<AllowedSitesEditor> m_sites;
    bool m_checking = false;
    bool m_timerWasActive = false;
    bool m_syncingCurrent = false;
    QPersistentModelIndex m_insertedRow;
    QPointer<QWidget> m_insertEditor;
};

extern SettingsDialog *fSettings;
