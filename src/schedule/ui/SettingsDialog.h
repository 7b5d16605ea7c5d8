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
    void CheckSchedule();
    void UpdateExtensionDisplay();
    bool IsLockedAt(const QDateTime &moment) const { return m_enforcement.IsLockedAt(moment); }

    // The schedule in force; edits in the grid change it at once.
    WeeklySchedule *schedMatrix() const { return m_sched.get(); }
    ScheduleEnforcement &enforcement() { return m_enforcement; }

    void FormCreate();
    void InitScheduleGrid();
    void ReloadSchedule();
    static int ColToHour(int col) { return ScheduleGridLayout::ColToHour(col); }
    static bool CellInSelection(const ScheduleGridLayout::Block &selection, int col, int row)
    {
        return selection.contains(col, row);
    }
    void SetSelection(quint8 value);
    void ToggleSelection();
    static void DrawCenteredText(const QString &text, QPainter &canvas, const QRect &rect,
                                 const QColor &textColour, const QColor &backColour);

    // Handlers.
    void gridSchedDrawCell(QPainter &canvas, int col, int row, const QRect &rect);
    void gridSchedDblClick();
    void gridSchedKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void PageControl1DrawTab(QPainter &canvas, int index, const QRect &rect, bool active, bool hot);
    void btnSaveSchedClick();
    void btnCancelClick();
    void Button3Click();
    void btnAddClick();
    void Button2Click();
    void dbgSitesTitleClick(int column);
    void btnSavePasswordClick();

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
    void dbgSitesInsertRow();
    void dbgSitesEditorClosed(bool movesOn);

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
