#include "schedule/ui/SettingsDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/PromptLook.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/ShowModal.h"
#include "schedule/PasswordChange.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/ScheduleGrid.h"
#include "schedule/ui/ScheduleArt.h"
#include "schedule/ui/SitesDataSource.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/TimeUpDialog.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

SettingsDialog *fSettings = nullptr;

namespace {

const QString scheduleFile = QStringLiteral("schedule.dat");
const QColor headerColour(255, 214, 33);

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(text);
    return l;
}

// name: objectName; hint: the hint text the window keeps but does not display, which is also
// what a screen reader announces.
QPushButton *button(QWidget *parent, const char *name, const QString &caption,
                    const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    b->setAccessibleName(hint.isEmpty() ? plain : hint);
    b->setAccessibleDescription(plain);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &label)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(label);
    return e;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name, const QString &label)
{
    QLineEdit *e = edit(parent, name, label);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    return e;
}

// A label with the box it names below it, at the left of a panel; the box's accessible name is
// the label's text.
QLineEdit *labelledBox(QWidget *panel, const char *labelName, const char *boxName,
                       const QString &text, int top, bool password)
{
    label(panel, labelName, text)->setGeometry(12, top, 200, 18);
    QLineEdit *box = password ? passwordEdit(panel, boxName, text) : edit(panel, boxName, text);
    box->setGeometry(12, top + 18, 350, 24);
    return box;
}

QFrame *panel(QWidget *parent, const char *name, const QString &accessibleName,
              const QRect &geometry)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setAccessibleName(accessibleName);
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(geometry);
    return f;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &accessibleName,
                     const QStringList &lines)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setAccessibleName(accessibleName);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setFrameShape(QFrame::NoFrame);
    m->setPlainText(lines.join(QLatin1Char('\n')));
    m->setStyleSheet(QStringLiteral("background-color: rgb(233, 218, 150);"));
    return m;
}

// Every handler runs through the guard, so a failure shows the error box and goes no further.
template <typename F> auto guarded(F fn)
{
    return [fn] { HandlerGuard::run(fn); };
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , timerSched(new QTimer(this))
{
    setObjectName(QStringLiteral("fSettings"));
    setWindowTitle(QStringLiteral("Wisplet Settings"));
    for (const char *name : {"ballGreen", "ballRed", "ballYellow"})
        imgListSched.append(ScheduleArt::pixmap(QLatin1String(name), QSize(30, 30)));
    for (const char *name : {"tabClock", "tabHeart", "tabPadlock"})
        imgListTabs.append(ScheduleArt::pixmap(QLatin1String(name), QSize(18, 18)));
    buildWindow();

    timerSched->setObjectName(QStringLiteral("timerSched"));
    timerSched->setInterval(30000);
    connect(timerSched, &QTimer::timeout, this, [this] {
        HandlerGuard::run([this] { checkSchedule(); });
        HandlerGuard::run([this] { updateExtensionDisplay(); });
    });

    initialise();
    timerSched->start();
}

SettingsDialog::~SettingsDialog()
{
    // The site list outlives this window; its grid must let go of it first.
    if (dbgSites)
        dbgSites->setModel(nullptr);
}

// ---- Creation and showing

void SettingsDialog::initialise()
{
    HandlerGuard::run([this] { initScheduleGrid(); });
    if (dmMain)
        HandlerGuard::run([] { dmMain->load(); });
}

void SettingsDialog::initScheduleGrid()
{
    // The rows are labelled by the painting (column 0); the matrix comes first so that a failed
    // load still leaves a schedule to enforce.
    reloadSchedule();
}

void SettingsDialog::reloadSchedule()
{
    if (!m_sched) {
        m_sched = std::make_unique<WeeklySchedule>();
        m_enforcement.setMatrix(m_sched.get());
    }
    m_sched->load(scheduleFile);
    gridSched->update();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    PageControl1->setCurrentIndex(0);
    HandlerGuard::run([this] { updateExtensionDisplay(); });
    // No time-is-up prompt may open over the settings.
    m_timerWasActive = timerSched->isActive();
    timerSched->stop();
    gridSched->setFocus();
    QDialog::showEvent(event);
}

void SettingsDialog::hideEvent(QHideEvent *event)
{
    if (m_timerWasActive && !App::terminateRequested())
        timerSched->start();
    m_timerWasActive = false;
    QDialog::hideEvent(event);
}

// ---- Enforcement

void SettingsDialog::checkSchedule()
{
    // The prompt's own closing can activate the main window, which checks again; one prompt is
    // enough.
    if (m_checking || !fTimePass)
        return;
    const QDateTime now = Clock::instance().now();
    if (!m_enforcement.timeIsUp(now))
        return;
    m_checking = true;
    timerSched->stop();
    fTimePass->resetPrompt();
    centerOnScreen(fTimePass);
    const int result = showModal(fTimePass);
    m_checking = false;
    if (result == mrOk) {
        m_enforcement.FAllowedUntil = fTimePass->AllowedUntil;
        timerSched->start();
    } else {
        App::requestTerminate();
    }
}

void SettingsDialog::updateExtensionDisplay()
{
    const auto display = m_enforcement.extensionDisplay(Clock::instance().now());
    if (!display)
        return;
    edExtension->setVisible(display->visible);
    edExtension->setText(display->text);
}

// ---- Schedule grid

void SettingsDialog::drawCenteredText(const QString &text, QPainter &canvas, const QRect &rect,
                                  const QColor &textColour, const QColor &backColour)
{
    canvas.fillRect(rect, backColour);
    QFont f = canvas.font();
    f.setBold(true);
    canvas.setFont(f);
    canvas.setPen(textColour);
    const QFontMetrics fm(f);
    const int x = rect.left() + rect.width() / 2 - fm.horizontalAdvance(text) / 2;
    const int y = rect.top() + rect.height() / 2 - fm.height() / 2;
    canvas.drawText(QPoint(x, y + fm.ascent()), text);
}

void SettingsDialog::drawScheduleCell(QPainter &canvas, int col, int row, const QRect &rect)
{
    canvas.setFont(gridSched->font());
    if (col >= 1 && row >= 1) {
        const bool selected = cellInSelection(gridSched->selection(), col, row);
        canvas.setPen(selected ? QColor(0, 0, 255) : QColor(128, 128, 128));
        canvas.setBrush(Qt::black);
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
        const int image = m_sched ? (m_sched->slot(row, colToHour(col)) & 127) : slotAllowed;
        if (image < imgListSched.size()) {
            const QPixmap &pm = imgListSched.at(image);
            canvas.drawPixmap(rect.topLeft(), pm);
            if (selected) {
                QColor tint = palette().color(QPalette::Highlight);
                tint.setAlpha(128);
                canvas.fillRect(QRect(rect.topLeft(), pm.size()), tint);
            }
        }
        return;
    }
    if (row == 0 && col >= 1) {
        const QString number = QString::number(ScheduleGridLayout::headerNumber(col));
        switch (ScheduleGridLayout::bandOf(colToHour(col))) {
        case ScheduleGridLayout::Band::Day:
            drawCenteredText(number, canvas, rect, Qt::black, Qt::white);
            break;
        case ScheduleGridLayout::Band::Evening:
            drawCenteredText(number, canvas, rect, Qt::black, QColor(192, 192, 192));
            break;
        case ScheduleGridLayout::Band::Night:
            drawCenteredText(number, canvas, rect, Qt::white, Qt::black);
            break;
        }
        return;
    }
    drawCenteredText(ScheduleGridLayout::rowTitle(row), canvas, rect, Qt::black, headerColour);
}

void SettingsDialog::setSelection(quint8 value)
{
    const ScheduleGridLayout::Block block = gridSched->selection();
    if (!m_sched || block.isEmpty())
        return;
    ScheduleGridLayout::setBlock(*m_sched, block, value);
    gridSched->update();
}

void SettingsDialog::toggleSelection()
{
    const ScheduleGridLayout::Block block = gridSched->selection();
    if (!m_sched || block.isEmpty())
        return;
    ScheduleGridLayout::toggleBlock(*m_sched, block);
    gridSched->update();
}

void SettingsDialog::handleGridDoubleClick()
{
    toggleSelection();
}

void SettingsDialog::handleGridKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_Delete:
        setSelection(slotAllowed);
        break;
    case Qt::Key_Insert:
        setSelection(slotDisallowed);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggleSelection();
        break;
    default:
        break;
    }
}

void SettingsDialog::saveSchedule()
{
    if (m_sched)
        m_sched->save(scheduleFile);
    done(mrOk);
}

void SettingsDialog::cancelChanges()
{
    reloadSchedule();
    done(mrCancel);
}

void SettingsDialog::showScheduleHelp()
{
    if (!fHelpSched)
        return;
    centerOnScreen(fHelpSched);
    showModal(fHelpSched);
}

// ---- Tabs

void SettingsDialog::drawTab(QPainter &canvas, int index, const QRect &rect, bool active,
                                     bool hot)
{
    const QColor face = active ? QColor(253, 235, 149)
                        : hot  ? QColor(255, 245, 197)
                               : QColor(236, 214, 120);
    canvas.fillRect(rect.adjusted(0, 0, -1, 0), face);
    canvas.setPen(QColor(160, 140, 60));
    canvas.drawRect(rect.adjusted(0, 0, -2, active ? 0 : -1));
    if (index >= 0 && index < imgListTabs.size())
        canvas.drawPixmap(rect.left() + 3, rect.top() + 2, imgListTabs.at(index));
    canvas.setPen(active ? QColor(0, 0, 255) : QColor(0, 0, 0));
    const QFontMetrics fm(canvas.font());
    canvas.drawText(QPoint(rect.left() + 25, rect.top() + 4 + fm.ascent()),
                    PageControl1->tabText(index));
}

void SettingsDialog::tabShown(int index)
{
    // A tab's default button answers Enter only while that tab is shown.
    btnAdd->setDefault(index == 1);
    btnSavePassword->setDefault(index == 2);
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape presses the shown tab's cancel button; the Allowed Sites tab has none.
        if (PageControl1->currentWidget() == tsSched)
            btnCancel->click();
        else if (PageControl1->currentWidget() == tsPassword)
            btnCancel2->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Allowed Sites

void SettingsDialog::addSite()
{
    if (!m_sites)
        return;
    if (m_sites->add(edTitle->text(), edNewUrl->text())) {
        edTitle->clear();
        edNewUrl->clear();
    }
}

void SettingsDialog::deleteCurrentSite()
{
    if (m_sites)
        m_sites->deleteCurrentSite();
}

void SettingsDialog::sortByColumn(int column)
{
    if (!m_sites)
        return;
    // The column is known by its field's name; the list gives it beside the column's label.
    QString field = dsSites->headerData(column, Qt::Horizontal, Qt::UserRole).toString();
    if (field.isEmpty())
        field = AllowedSitesEditor::fieldOfColumn(column);
    if (!m_sites->sortBy(field))
        return;
    dsSites->setCaption(AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle),
                        m_sites->titleCaption());
    dsSites->setCaption(AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldURL),
                        m_sites->urlCaption());
    syncCurrentFromList();
}

void SettingsDialog::syncCurrentFromList()
{
    if (!dmMain || m_syncingCurrent)
        return;
    const int row = dmMain->current();
    if (row < 0 || row >= dsSites->rowCount() || dbgSites->currentIndex().row() == row)
        return;
    m_syncingCurrent = true;
    const int column = dbgSites->currentIndex().isValid()
                           ? dbgSites->currentIndex().column()
                           : AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle);
    dbgSites->setCurrentIndex(dsSites->index(row, column));
    m_syncingCurrent = false;
}

void SettingsDialog::insertSiteRow()
{
    if (!dmMain)
        return;
    dmMain->insert(QString(), QString());
    syncCurrentFromList();
    const QModelIndex title = dsSites->index(
        dmMain->current(), AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle));
    if (!title.isValid())
        return;
    m_insertedRow = title;
    dbgSites->setCurrentIndex(title);
    dbgSites->edit(title);
    m_insertEditor = dbgSites->indexWidget(title);
}

void SettingsDialog::handleSiteEditorClosed(bool movesOn)
{
    if (movesOn) {
        const QModelIndex next = dbgSites->currentIndex();
        if (m_insertedRow.isValid() && next.row() == m_insertedRow.row()) {
            if (QWidget *editor = dbgSites->indexWidget(next)) {
                m_insertEditor = editor;
                return;
            }
        }
    }
    // A row opened with Insert and left without anything typed in it is dropped again.
    const QPersistentModelIndex inserted = m_insertedRow;
    m_insertedRow = QPersistentModelIndex();
    m_insertEditor = nullptr;
    if (!dmMain || !inserted.isValid())
        return;
    const int row = inserted.row();
    if (dmMain->url(row).isEmpty() && dmMain->title(row).isEmpty()) {
        dmMain->setCurrent(row);
        dmMain->deleteCurrent();
    }
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgSites && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            if (m_sites)
                HandlerGuard::run([this] { m_sites->deleteCurrentSiteConfirmed(); });
            return true;
        }
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            HandlerGuard::run([this] { insertSiteRow(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Set Password

void SettingsDialog::savePassword()
{
    ParentAccess *access = ParentAccess::main();
    if (!access)
        return;
    PasswordChange::save(*access, edPassword->text(), edPassword2->text(), edHintQ->text(),
                         edHintA->text());
}

// ---- Building the window

void SettingsDialog::buildWindow()
{
    setFixedSize(882, 497);
    fillBackground(this, QColor(255, 245, 197));
    QFont base(QStringLiteral("Verdana"));
    base.setPixelSize(12);
    setFont(base);

    lblHeading = label(this, "lblHeading", QStringLiteral("Wisplet Settings"));
    QFont heading = base;
    heading.setPixelSize(28);
    heading.setBold(true);
    lblHeading->setFont(heading);
    lblHeading->setStyleSheet(QStringLiteral("color: rgb(255, 17, 0);"));
    lblHeading->setGeometry(16, 6, 400, 36);

    lblSubHeading = label(this, "lblSubHeading", QStringLiteral("Configure your browser"));
    QFont sub = base;
    sub.setPixelSize(14);
    lblSubHeading->setFont(sub);
    lblSubHeading->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    lblSubHeading->setGeometry(18, 42, 400, 20);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAccessibleName(QStringLiteral("Wisplet Settings"));
    imgLogo->setPixmap(ScheduleArt::pixmap(QStringLiteral("settingsLogo"), QSize(60, 60)));
    imgLogo->setGeometry(810, 4, 60, 60);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAccessibleName(QStringLiteral("Settings"));
    fillBackground(pnlMain, PromptLook::background());
    pnlMain->setGeometry(8, 70, 866, 419);

    PageControl1 = new PageControl(pnlMain);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Settings"));
    PageControl1->setGeometry(4, 4, 858, 411);
    PageControl1->onDrawTab = [this](QPainter &p, int index, const QRect &rect, bool active,
                                     bool hot) {
        drawTab(p, index, rect, active, hot);
    };

    tsSched = new QWidget;
    tsSched->setObjectName(QStringLiteral("tsSched"));
    tsSites = new QWidget;
    tsSites->setObjectName(QStringLiteral("tsSites"));
    tsPassword = new QWidget;
    tsPassword->setObjectName(QStringLiteral("tsPassword"));
    for (QWidget *page : {tsSched, tsSites, tsPassword})
        fillBackground(page, PromptLook::background());
    PageControl1->addTab(tsSched, QStringLiteral("Schedule"));
    PageControl1->addTab(tsSites, QStringLiteral("Allowed Sites"));
    PageControl1->addTab(tsPassword, QStringLiteral("Set Password"));
    tsSched->setAccessibleName(QStringLiteral("Schedule"));
    tsSites->setAccessibleName(QStringLiteral("Allowed Sites"));
    tsPassword->setAccessibleName(QStringLiteral("Set Password"));

    buildScheduleTab();
    buildSitesTab();
    buildPasswordTab();

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { tabShown(i); });
    tabShown(0);
}

void SettingsDialog::buildScheduleTab()
{
    QWidget *t = tsSched;
    Label1 = label(t, "Label1", QStringLiteral("Surfing Schedule"));
    QFont heading = font();
    heading.setPixelSize(16);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setGeometry(16, 6, 300, 22);

    constexpr int gridLeft = 16;
    constexpr int gridTop = 62;
    // "Day" over the white columns 1 to 11, "Night" over the black columns 15 to 24.
    Label10 = label(t, "Label10", QStringLiteral("Day"));
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setStyleSheet(QStringLiteral(
        "background-color: white; color: black; border-radius: 8px; font-weight: bold;"));
    Label10->setGeometry(gridLeft + 45, gridTop - 26, 11 * 32, 22);
    Label11 = label(t, "Label11", QStringLiteral("Night"));
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setStyleSheet(QStringLiteral(
        "background-color: black; color: white; border-radius: 8px; font-weight: bold;"));
    Label11->setGeometry(gridLeft + 45 + 14 * 32, gridTop - 26, 10 * 32, 22);

    gridSched = new ScheduleGrid(t);
    gridSched->setObjectName(QStringLiteral("gridSched"));
    gridSched->setAccessibleName(QStringLiteral("Surfing Schedule"));
    QFont gridFont(QStringLiteral("Verdana"));
    gridFont.setPixelSize(13);
    gridFont.setBold(true);
    gridSched->setFont(gridFont);
    gridSched->setGeometry(QRect(QPoint(gridLeft, gridTop), gridSched->sizeHint()));
    gridSched->onDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        drawScheduleCell(p, c, r, rect);
    };
    connect(gridSched, &ScheduleGrid::doubleClicked, this, guarded([this] { handleGridDoubleClick(); }));
    connect(gridSched, &ScheduleGrid::keyReleased, this, [this](int key, Qt::KeyboardModifiers m) {
        HandlerGuard::run([&] { handleGridKeyUp(key, m); });
    });

    const int y = gridTop + gridSched->height() + 14;
    bbtnFree = button(t, "bbtnFree", QStringLiteral("&Allow"),
                      QStringLiteral("Let users surf during the seleted times"));
    bbtnFree->setIcon(ScheduleArt::pixmap(QStringLiteral("btnAllow"), QSize(20, 20)));
    bbtnFree->setGeometry(16, y, 110, 32);
    bbtnLock = button(t, "bbtnLock", QStringLiteral("&Disallow"),
                      QStringLiteral("Don't let users surf during the selected times."));
    bbtnLock->setIcon(ScheduleArt::pixmap(QStringLiteral("btnDisallow"), QSize(20, 20)));
    bbtnLock->setGeometry(134, y, 110, 32);

    edExtension = edit(t, "edExtension",
                       QStringLiteral("Surfing is allowed until the time shown "
                                      "here. This extension is cleared when "
                                      "you exit Wisplet."));
    edExtension->setReadOnly(true);
    edExtension->setFocusPolicy(Qt::NoFocus);
    edExtension->setStyleSheet(
        QStringLiteral("background-color: black; color: rgb(255, 0, 0); font-weight: bold;"));
    edExtension->setGeometry(258, y + 4, 290, 24);
    edExtension->hide();

    btnSaveSched =
        button(t, "btnSaveSched", QStringLiteral("Save"), QStringLiteral("Save this schedule"));
    btnSaveSched->setGeometry(570, y, 80, 32);
    btnCancel = button(t, "btnCancel", QStringLiteral("Cancel"),
                       QStringLiteral("Cancel your changes to the settings"));
    btnCancel->setGeometry(658, y, 80, 32);
    Button3 = button(t, "Button3", QStringLiteral("Help"),
                     QStringLiteral("Help on using the surfing schedule"));
    Button3->setGeometry(746, y, 80, 32);

    connect(bbtnFree, &QPushButton::clicked, this, guarded([this] { setSelection(slotAllowed); }));
    connect(bbtnLock, &QPushButton::clicked, this,
            guarded([this] { setSelection(slotDisallowed); }));
    connect(btnSaveSched, &QPushButton::clicked, this, guarded([this] { saveSchedule(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded([this] { cancelChanges(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { showScheduleHelp(); }));
}

void SettingsDialog::buildSitesTab()
{
    QWidget *t = tsSites;
    Label6 = label(t, "Label6", QStringLiteral("Title"));
    Label6->setGeometry(16, 8, 321, 18);
    edTitle = edit(t, "edTitle", QStringLiteral("Title"));
    edTitle->setGeometry(16, 26, 321, 24);
    Label5 = label(t, "Label5", QStringLiteral("Web Address"));
    Label5->setGeometry(345, 8, 371, 18);
    edNewUrl = edit(t, "edNewUrl", QStringLiteral("Web Address"));
    edNewUrl->setGeometry(345, 26, 371, 24);
    btnAdd = button(t, "btnAdd", QStringLiteral("Add"));
    btnAdd->setGeometry(726, 24, 90, 28);

    Label4 = label(t, "Label4", QStringLiteral("Allowed Sites"));
    Label4->setGeometry(16, 62, 300, 18);

    dsSites = new SitesDataSource(this);
    dbgSites = new QTableView(t);
    dbgSites->setObjectName(QStringLiteral("dbgSites"));
    dbgSites->setAccessibleName(QStringLiteral("Allowed Sites"));
    dbgSites->setGeometry(16, 80, 710, 280);
    dbgSites->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSites->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgSites->setTabKeyNavigation(true);
    dbgSites->setShowGrid(true);
    dbgSites->setSortingEnabled(false);
    dbgSites->verticalHeader()->hide();
    dbgSites->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    dbgSites->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(220, 239, 59); color: rgb(255, 17, 0);"
        " font-weight: bold; padding: 2px; border: 1px solid rgb(150, 160, 40); }"));
    dbgSites->installEventFilter(this);

    Button2 = button(t, "Button2", QStringLiteral("Delete"));
    Button2->setGeometry(736, 80, 90, 28);
    Button1 = button(t, "Button1", QStringLiteral("Close"));
    Button1->setGeometry(736, 332, 90, 28);

    connect(btnAdd, &QPushButton::clicked, this, guarded([this] { addSite(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { deleteCurrentSite(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { cancelChanges(); }));

    if (!dmMain)
        return;
    m_sites = std::make_unique<AllowedSitesEditor>(*dmMain);
    dsSites->setSourceModel(dmMain->cdsSites());
    dbgSites->setModel(dsSites);
    QHeaderView *header = dbgSites->horizontalHeader();
    const int titleColumn = AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle);
    const int urlColumn = AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldURL);
    // Title first, then the address; the parent cannot move them.
    header->moveSection(header->visualIndex(titleColumn), 0);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    dbgSites->setColumnWidth(titleColumn, 321);
    dbgSites->setColumnWidth(urlColumn, 371);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { HandlerGuard::run([&] { sortByColumn(column); }); });

    // The grid and the list share one current record.
    connect(dbgSites->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncingCurrent || !current.isValid() || !dmMain)
                    return;
                m_syncingCurrent = true;
                dmMain->setCurrent(current.row());
                m_syncingCurrent = false;
            });
    // Followed once the change is over: an edit that moves its row must finish with its editor
    // before the grid moves on.
    const auto follow = [this] { syncCurrentFromList(); };
    connect(dmMain, &ParentSiteList::currentChanged, this, follow, Qt::QueuedConnection);
    connect(dsSites, &QAbstractItemModel::layoutChanged, this, follow, Qt::QueuedConnection);
    connect(dsSites, &QAbstractItemModel::modelReset, this, follow, Qt::QueuedConnection);
    connect(dsSites, &QAbstractItemModel::rowsInserted, this, follow, Qt::QueuedConnection);
    connect(dsSites, &QAbstractItemModel::rowsRemoved, this, follow, Qt::QueuedConnection);
    connect(dbgSites->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                if (!m_insertEditor || editor != m_insertEditor)
                    return;
                // After the editor is gone: Tab may have opened the new row's next cell.
                const bool movesOn = hint == QAbstractItemDelegate::EditNextItem ||
                                     hint == QAbstractItemDelegate::EditPreviousItem;
                QTimer::singleShot(0, this, [this, movesOn] { handleSiteEditorClosed(movesOn); });
            });
}

void SettingsDialog::buildPasswordTab()
{
    QWidget *t = tsPassword;
    QFrame *pnlPasswords =
        panel(t, "pnlPasswords", QStringLiteral("Password"), QRect(16, 14, 380, 130));
    edPassword = labelledBox(pnlPasswords, "lblPassword", "edPassword", QStringLiteral("Password"),
                             10, true);
    edPassword2 = labelledBox(pnlPasswords, "lblPassword2", "edPassword2",
                              QStringLiteral("Re-enter Password"), 66, true);

    QFrame *pnlHint =
        panel(t, "pnlHint", QStringLiteral("Security Question"), QRect(16, 158, 380, 130));
    edHintQ =
        labelledBox(pnlHint, "lblHintQ", "edHintQ", QStringLiteral("Security Question"), 10, false);
    edHintA = labelledBox(pnlHint, "lblHintA", "edHintA", QStringLiteral("Answer"), 66, true);

    auto *imgPassword = new QLabel(t);
    imgPassword->setObjectName(QStringLiteral("imgPassword"));
    imgPassword->setAccessibleName(QStringLiteral("Set Password"));
    imgPassword->setPixmap(ScheduleArt::pixmap(QStringLiteral("passwordKey"), QSize(96, 96)));
    imgPassword->setGeometry(410, 100, 96, 96);

    memoPwdHelp = memo(t, "memoPwdHelp", QStringLiteral("About the password"),
                       PromptLook::passwordNote());
    memoPwdHelp->setGeometry(520, 14, 230, 80);
    memoQhelp = memo(t, "memoQhelp", QStringLiteral("About the security question"),
                     PromptLook::questionNote());
    memoQhelp->setGeometry(520, 158, 230, 130);

    btnSavePassword = button(t, "btnSavePassword", QStringLiteral("Save"),
                             QStringLiteral("Save your new password and security question"));
    btnSavePassword->setGeometry(650, 320, 85, 30);
    btnCancel2 = button(t, "btnCancel2", QStringLiteral("Cancel"),
                        QStringLiteral("Cancel your changes to the settings"));
    btnCancel2->setGeometry(743, 320, 85, 30);

    setTabOrder(edPassword, edPassword2);
    setTabOrder(edPassword2, edHintQ);
    setTabOrder(edHintQ, edHintA);
    setTabOrder(edHintA, btnSavePassword);
    setTabOrder(btnSavePassword, btnCancel2);

    connect(btnSavePassword, &QPushButton::clicked, this,
            guarded([this] { savePassword(); }));
    connect(btnCancel2, &QPushButton::clicked, this, guarded([this] { cancelChanges(); }));
}
