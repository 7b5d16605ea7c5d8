#include "schedule/ui/SettingsDialog.h"

#include "platform/ActivityLog.h"
#include "schedule/DailyAllowance.h"
#include "schedule/ui/ActivityTab.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/PasswordChange.h"
#include "parent/ui/PromptLook.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DamagedFile.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/StartSize.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/WeeklySchedule.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/ScheduleArt.h"
#include "schedule/ui/ScheduleGrid.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SitesDataSource.h"
#include <QFileInfo>
#include <QLocale>
#include <QSpinBox>

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

const QString scheduleFile = ScheduleGuard::fileName();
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
    showBullets(e);
    return e;
}

// A label with the box it names below it, at the left of a panel; the box's accessible name is
// the label's text.
QLineEdit *labelledBox(QWidget *panel, QBoxLayout *layout, const char *labelName,
                       const char *boxName, const QString &text, bool password)
{
    QLabel *l = label(panel, labelName, text);
    QLineEdit *box = password ? passwordEdit(panel, boxName, text) : edit(panel, boxName, text);
    box->setMinimumSize(350, 24);
    l->setBuddy(box);
    layout->addWidget(l);
    layout->addWidget(box);
    return box;
}

QFrame *panel(QWidget *parent, const char *name, const QString &accessibleName, const QSize &size)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setAccessibleName(accessibleName);
    f->setFrameShape(QFrame::StyledPanel);
    f->setMinimumSize(size);
    return f;
}

// Every handler runs through the guard, so a failure shows the error box and goes no further.
template <typename F> auto guarded(F fn)
{
    return [fn] { HandlerGuard::run(fn); };
}

} // namespace

SettingsDialog::SettingsDialog(ScheduleGuard &guard, ParentSiteList *sites, QWidget *parent,
                               Files files)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_guard(guard)
    , m_siteList(sites)
{
    setObjectName(QStringLiteral("fSettings"));
    setWindowTitle(QStringLiteral("Wisplet Settings"));
    for (const char *name : {"ballGreen", "ballRed", "ballYellow"})
        m_schedulePictures.append(ScheduleArt::pixmap(QLatin1String(name), QSize(30, 30)));
    for (const char *name : {"tabClock", "tabHeart", "tabPadlock"})
        m_tabPictures.append(ScheduleArt::pixmap(QLatin1String(name), QSize(18, 18)));
    buildWindow();

    connect(&m_guard, &ScheduleGuard::ticked, this,
            [this] { HandlerGuard::run([this] { updateExtensionDisplay(); }); });

    if (files == Files::ReadNow) {
        initialise();
    } else {
        showAllowance();
        m_scheduleGrid->update();
    }
}

SettingsDialog::~SettingsDialog()
{
    // The site list outlives this window; its grid must let go of it first.
    if (m_sitesTable)
        m_sitesTable->setModel(nullptr);
}

// ---- Creation and showing

void SettingsDialog::initialise()
{
    readAtStart(m_guard, m_siteList);
    showAllowance();
    m_scheduleGrid->update();
}

void SettingsDialog::readAtStart(ScheduleGuard &guard, ParentSiteList *sites)
{
    // Found out before the load, which tells of a file it moves aside itself.
    const bool scheduleKeptAside =
        !QFileInfo::exists(scheduleFile) && DamagedFile::anyKeptAside(scheduleFile);
    // The matrix comes first, so that a failed load of the list still leaves a schedule to
    // enforce.
    HandlerGuard::run([&guard] { readSchedule(guard); });
    if (sites) {
        HandlerGuard::run([sites] { sites->load(); });
        for (const QString &message : sites->takeMessages())
            showMessage(message);
    }
    if (scheduleKeptAside)
        showMessage(scheduleKeptAsideReminder());
}

QString SettingsDialog::scheduleKeptAsideReminder()
{
    return QStringLiteral("schedule.dat could not be read at an earlier start and was kept aside "
                          "(") +
           scheduleFile +
           QStringLiteral(".bad). No schedule is in force: every hour is allowed until a "
                          "schedule is saved in the settings window.");
}

void SettingsDialog::readSchedule(ScheduleGuard &guard)
{
    guard.schedule().load(scheduleFile);
    if (QFileInfo::exists(DailyAllowance::fileName()))
        guard.allowance().load();
}

void SettingsDialog::reloadSchedule()
{
    readSchedule(m_guard);
    showAllowance();
    m_scheduleGrid->update();
}

void SettingsDialog::showAllowance()
{
    for (int d = 0; d < m_allowanceBoxes.size(); ++d)
        m_allowanceBoxes.at(d)->setValue(m_guard.allowance().minutes(d + 1));
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    showAllowance();
    m_tabs->setCurrentIndex(0);
    HandlerGuard::run([this] { updateExtensionDisplay(); });
    HandlerGuard::run([this] { m_activityTab->refresh(); });
    m_scheduleGrid->setFocus();
    QDialog::showEvent(event);
}

// ---- Enforcement

WeeklySchedule &SettingsDialog::schedule() const
{
    return m_guard.schedule();
}

void SettingsDialog::updateExtensionDisplay()
{
    const auto display = m_guard.enforcement().extensionDisplay(Clock::instance().now());
    if (!display)
        return;
    m_extensionBox->setVisible(display->visible);
    m_extensionBox->setText(display->text);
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
    canvas.setFont(m_scheduleGrid->font());
    if (col >= 1 && row >= 1) {
        const bool selected = cellInSelection(m_scheduleGrid->selection(), col, row);
        canvas.setPen(selected ? QColor(0, 0, 255) : QColor(128, 128, 128));
        canvas.setBrush(Qt::black);
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
        const int image = m_guard.schedule().slot(row, colToHour(col)) & 127;
        if (image < m_schedulePictures.size()) {
            const QPixmap &pm = m_schedulePictures.at(image);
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

QString SettingsDialog::describeScheduleCell(int col, int row) const
{
    if (row == 0 && col >= 1)
        return QStringLiteral("%1:00").arg(ScheduleGridLayout::colToHour(col) % 24);
    if (col == 0)
        return row == 0 ? QString() : ScheduleGridLayout::rowTitle(row);
    const int state = m_guard.schedule().slot(row, colToHour(col)) & 127;
    switch (state) {
    case slotDisallowed:
        return QStringLiteral("locked");
    case slotTempAllowed:
        return QStringLiteral("allowed for now");
    default:
        return QStringLiteral("allowed");
    }
}

void SettingsDialog::setSelection(quint8 value)
{
    const ScheduleGridLayout::Block block = m_scheduleGrid->selection();
    if (block.isEmpty())
        return;
    ScheduleGridLayout::setBlock(m_guard.schedule(), block, value);
    m_scheduleGrid->update();
}

void SettingsDialog::toggleSelection()
{
    const ScheduleGridLayout::Block block = m_scheduleGrid->selection();
    if (block.isEmpty())
        return;
    ScheduleGridLayout::toggleBlock(m_guard.schedule(), block);
    m_scheduleGrid->update();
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
    m_guard.schedule().save(scheduleFile);
    DailyAllowance &allowance = m_guard.allowance();
    for (int d = 0; d < m_allowanceBoxes.size(); ++d)
        allowance.setMinutes(d + 1, m_allowanceBoxes.at(d)->value());
    QString error;
    if (!allowance.save(DailyAllowance::fileName(), &error)) {
        showMessage(QStringLiteral("Could not save the daily allowance to ") +
                    DailyAllowance::fileName() + QStringLiteral(": ") + error);
        return;
    }
    done(mrOk);
}

void SettingsDialog::cancelChanges()
{
    reloadSchedule();
    done(mrCancel);
}

void SettingsDialog::showScheduleHelp()
{
    if (!m_helpDialog)
        return;
    centerOnScreen(m_helpDialog);
    showModal(m_helpDialog);
}

// ---- Tabs

void SettingsDialog::drawTab(QPainter &canvas, int index, const QRect &rect, bool active, bool hot)
{
    const QColor face = active ? QColor(253, 235, 149)
                        : hot  ? QColor(255, 245, 197)
                               : QColor(236, 214, 120);
    canvas.fillRect(rect.adjusted(0, 0, -1, 0), face);
    canvas.setPen(QColor(160, 140, 60));
    canvas.drawRect(rect.adjusted(0, 0, -2, active ? 0 : -1));
    if (index >= 0 && index < m_tabPictures.size())
        canvas.drawPixmap(rect.left() + 3, rect.top() + 2, m_tabPictures.at(index));
    canvas.setPen(active ? QColor(0, 0, 255) : QColor(0, 0, 0));
    const QFontMetrics fm(canvas.font());
    canvas.drawText(QPoint(rect.left() + 25, rect.top() + 4 + fm.ascent()), m_tabs->tabText(index));
}

void SettingsDialog::tabShown(int index)
{
    // A tab's default button answers Enter only while that tab is shown.
    m_addButton->setDefault(index == 1);
    m_savePasswordButton->setDefault(index == 2);
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape presses the shown tab's cancel button; the Allowed Sites tab has none.
        if (m_tabs->currentWidget() == m_scheduleTab)
            m_cancelButton->click();
        else if (m_tabs->currentWidget() == m_passwordTab)
            m_cancelPasswordButton->click();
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
    const AllowedSitesEditor::AddResult result =
        m_sites->add(m_titleBox->text(), m_addressBox->text());
    if (const QString message = AllowedSitesEditor::message(result); !message.isEmpty())
        showMessage(message);
    if (AllowedSitesEditor::emptiesBoxes(result)) {
        m_titleBox->clear();
        m_addressBox->clear();
    }
    if (result == AllowedSitesEditor::AddResult::Added)
        saveSites();
}

bool SettingsDialog::allowEntry(const QString &entry, const QString &title)
{
    // As the Add button adds it, so the list and its file see one way in.
    if (!m_sites)
        return false;
    const AllowedSitesEditor::AddResult result = m_sites->add(title, entry);
    if (const QString message = AllowedSitesEditor::message(result); !message.isEmpty())
        showMessage(message);
    return result == AllowedSitesEditor::AddResult::Added && saveSites();
}

void SettingsDialog::deleteCurrentSite()
{
    if (m_sites && m_sites->deleteCurrentSite())
        saveSites();
}

void SettingsDialog::deleteCurrentSiteConfirmed()
{
    if (!m_sites || !m_siteList || m_siteList->isEmpty())
        return;
    if (Notices::instance().ask(QStringLiteral("Delete record?"), QString(),
                                Notices::Buttons::OkCancel) != Notices::Answer::Ok)
        return;
    // The question may have taken long enough for the list to change under it.
    deleteCurrentSite();
}

bool SettingsDialog::saveSites()
{
    QString error;
    if (!m_siteList || m_siteList->saveChanges(&error))
        return true;
    showMessage(error);
    return false;
}

void SettingsDialog::done(int result)
{
    // The parent's changes are saved while a failure can still be shown; the window then stays
    // for another try. A second try that fails too closes it: the parent has been told, and the
    // end of the run tries once more.
    if (!App::terminateRequested() && m_siteList && m_siteList->changed() && !saveSites() &&
        !m_unsavedToldOnClose) {
        m_unsavedToldOnClose = true;
        return;
    }
    m_unsavedToldOnClose = false;
    QDialog::done(result);
}

void SettingsDialog::sortByColumn(int column)
{
    if (!m_sites)
        return;
    // The column is known by its field's name; the list gives it beside the column's label.
    QString field = m_sitesSource->headerData(column, Qt::Horizontal, Qt::UserRole).toString();
    if (field.isEmpty())
        field = AllowedSitesEditor::fieldOfColumn(column);
    if (!m_sites->sortBy(field))
        return;
    m_sitesSource->setCaption(AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle),
                              m_sites->titleCaption());
    m_sitesSource->setCaption(AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldURL),
                              m_sites->urlCaption());
    syncCurrentFromList();
}

void SettingsDialog::syncCurrentFromList()
{
    if (!m_siteList || m_syncingCurrent)
        return;
    const int row = m_siteList->current();
    if (row < 0 || row >= m_sitesSource->rowCount() || m_sitesTable->currentIndex().row() == row)
        return;
    m_syncingCurrent = true;
    const int column = m_sitesTable->currentIndex().isValid()
                           ? m_sitesTable->currentIndex().column()
                           : AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle);
    m_sitesTable->setCurrentIndex(m_sitesSource->index(row, column));
    m_syncingCurrent = false;
}

void SettingsDialog::insertSiteRow()
{
    if (!m_siteList)
        return;
    m_siteList->insert(QString(), QString());
    syncCurrentFromList();
    const QModelIndex title = m_sitesSource->index(
        m_siteList->current(), AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle));
    if (!title.isValid())
        return;
    m_insertedRow = title;
    m_sitesTable->setCurrentIndex(title);
    m_sitesTable->edit(title);
    m_insertEditor = m_sitesTable->indexWidget(title);
}

void SettingsDialog::handleSiteEditorClosed(bool movesOn)
{
    if (movesOn) {
        const QModelIndex next = m_sitesTable->currentIndex();
        if (m_insertedRow.isValid() && next.row() == m_insertedRow.row()) {
            if (QWidget *editor = m_sitesTable->indexWidget(next)) {
                m_insertEditor = editor;
                return;
            }
        }
    }
    // A row opened with Insert and left without anything typed in it is dropped again.
    const QPersistentModelIndex inserted = m_insertedRow;
    m_insertedRow = QPersistentModelIndex();
    m_insertEditor = nullptr;
    if (!m_siteList || !inserted.isValid())
        return;
    const int row = inserted.row();
    if (m_siteList->url(row).isEmpty() && m_siteList->title(row).isEmpty()) {
        m_siteList->setCurrent(row);
        m_siteList->deleteCurrent();
    }
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sitesTable && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            if (m_sites)
                HandlerGuard::run([this] { deleteCurrentSiteConfirmed(); });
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
    const PasswordChange::Result result =
        PasswordChange::save(*access, m_passwordBox->text(), m_passwordAgainBox->text(),
                             m_questionBox->text(), m_answerBox->text());
    for (const QString &message : PasswordChange::messages(result))
        showMessage(message);
}

// ---- Building the window

void SettingsDialog::buildWindow()
{
    fillBackground(this, QColor(255, 245, 197));
    QFont base(QStringLiteral("Verdana"));
    base.setPixelSize(12);
    setFont(base);

    m_headingLabel = label(this, "lblHeading", QStringLiteral("Wisplet Settings"));
    QFont heading = base;
    heading.setPixelSize(28);
    heading.setBold(true);
    m_headingLabel->setFont(heading);
    setTextColour(m_headingLabel, PromptLook::heading());

    m_subHeadingLabel = label(this, "lblSubHeading", QStringLiteral("Configure your browser"));
    QFont sub = base;
    sub.setPixelSize(14);
    m_subHeadingLabel->setFont(sub);
    // A grey dark enough to read (5:1 and more) on the window's ground.
    setTextColour(m_subHeadingLabel, QColor(90, 90, 90));

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setAccessibleName(QStringLiteral("Wisplet Settings"));
    m_logo->setPixmap(ScheduleArt::pixmap(QStringLiteral("settingsLogo"), QSize(60, 60)));
    m_logo->setFixedSize(60, 60);

    m_mainPanel = new QFrame(this);
    m_mainPanel->setObjectName(QStringLiteral("pnlMain"));
    m_mainPanel->setAccessibleName(QStringLiteral("Settings"));
    fillBackground(m_mainPanel, PromptLook::background());

    m_tabs = new PageControl(m_mainPanel);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->setAccessibleName(QStringLiteral("Settings"));
    m_tabs->onDrawTab = [this](QPainter &p, int index, const QRect &rect, bool active, bool hot) {
        drawTab(p, index, rect, active, hot);
    };

    m_scheduleTab = new QWidget;
    m_scheduleTab->setObjectName(QStringLiteral("tsSched"));
    m_sitesTab = new QWidget;
    m_sitesTab->setObjectName(QStringLiteral("tsSites"));
    m_passwordTab = new QWidget;
    m_passwordTab->setObjectName(QStringLiteral("tsPassword"));
    for (QWidget *page : {m_scheduleTab, m_sitesTab, m_passwordTab})
        fillBackground(page, PromptLook::background());
    m_tabs->addTab(m_scheduleTab, QStringLiteral("Schedule"));
    m_tabs->addTab(m_sitesTab, QStringLiteral("Allowed Sites"));
    m_tabs->addTab(m_passwordTab, QStringLiteral("Set Password"));
    m_activityTab = new ActivityTab;
    fillBackground(m_activityTab, PromptLook::background());
    m_tabs->addTab(m_activityTab, QStringLiteral("Activity"));
    m_activityTab->setAllowHandler(
        [this](const QString &entry, const QString &title) { return allowEntry(entry, title); });
    m_scheduleTab->setAccessibleName(QStringLiteral("Schedule"));
    m_sitesTab->setAccessibleName(QStringLiteral("Allowed Sites"));
    m_passwordTab->setAccessibleName(QStringLiteral("Set Password"));

    buildScheduleTab();
    buildSitesTab();
    buildPasswordTab();

    auto *panelLayout = new QVBoxLayout(m_mainPanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(m_tabs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 8);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 2, 4, 0);
    auto *headings = new QVBoxLayout;
    headings->setSpacing(0);
    headings->addWidget(m_headingLabel);
    headings->addWidget(m_subHeadingLabel);
    top->addLayout(headings, 1);
    top->addWidget(m_logo, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(m_mainPanel, 1);
    startAt(this, QSize(882, 497));

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { tabShown(i); });
    tabShown(0);
}

void SettingsDialog::buildScheduleTab()
{
    QWidget *t = m_scheduleTab;
    m_scheduleLabel = label(t, "Label1", QStringLiteral("Surfing Schedule"));
    QFont heading = font();
    heading.setPixelSize(16);
    heading.setBold(true);
    m_scheduleLabel->setFont(heading);
    m_dayLabel = label(t, "Label10", QStringLiteral("Day"));
    m_dayLabel->setAlignment(Qt::AlignCenter);
    m_dayLabel->setStyleSheet(QStringLiteral(
        "background-color: white; color: black; border-radius: 8px; font-weight: bold;"));
    m_dayLabel->setFixedSize(11 * 32, 22);
    m_nightLabel = label(t, "Label11", QStringLiteral("Night"));
    m_nightLabel->setAlignment(Qt::AlignCenter);
    m_nightLabel->setStyleSheet(QStringLiteral(
        "background-color: black; color: white; border-radius: 8px; font-weight: bold;"));
    m_nightLabel->setFixedSize(10 * 32, 22);

    m_scheduleGrid = new ScheduleGrid(t);
    m_scheduleGrid->setObjectName(QStringLiteral("gridSched"));
    m_scheduleGrid->setAccessibleName(QStringLiteral("Surfing Schedule"));
    QFont gridFont(QStringLiteral("Verdana"));
    gridFont.setPixelSize(13);
    gridFont.setBold(true);
    m_scheduleGrid->setFont(gridFont);
    m_scheduleGrid->setMinimumSize(m_scheduleGrid->sizeHint());
    m_scheduleGrid->onDrawCell = [this](QPainter &p, int c, int r, const QRect &rect) {
        drawScheduleCell(p, c, r, rect);
    };
    m_scheduleGrid->onDescribeCell = [this](int c, int r) { return describeScheduleCell(c, r); };
    connect(m_scheduleGrid, &ScheduleGrid::doubleClicked, this,
            guarded([this] { handleGridDoubleClick(); }));
    connect(m_scheduleGrid, &ScheduleGrid::keyReleased, this,
            [this](int key, Qt::KeyboardModifiers m) {
                HandlerGuard::run([&] { handleGridKeyUp(key, m); });
            });

    // The daily allowance, one box a weekday, beside the heading: minutes a day, 0 = no limit.
    auto *allowanceLabel = label(t, "lblAllowance", QStringLiteral("Minutes a day:"));
    allowanceLabel->setToolTip(QStringLiteral("0 means no daily limit"));
    static const char *const days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    for (int d = 0; d < 7; ++d) {
        auto *box = new QSpinBox(t);
        box->setObjectName(QStringLiteral("seAllowance") + QString::number(d + 1));
        box->setAccessibleName(QStringLiteral("Minutes a day, ") +
                               QLocale::c().dayName(d + 1, QLocale::LongFormat));
        box->setRange(0, DailyAllowance::MaxMinutes);
        box->setSingleStep(15);
        box->setPrefix(QLatin1String(days[d]) + QStringLiteral(" "));
        box->setMinimumSize(62, 24);
        m_allowanceBoxes.append(box);
    }

    m_freeButton = button(t, "bbtnFree", QStringLiteral("&Allow"),
                          QStringLiteral("Let users surf during the seleted times"));
    m_freeButton->setIcon(ScheduleArt::pixmap(QStringLiteral("btnAllow"), QSize(20, 20)));
    m_freeButton->setMinimumSize(110, 32);
    m_lockButton = button(t, "bbtnLock", QStringLiteral("&Disallow"),
                          QStringLiteral("Don't let users surf during the selected times."));
    m_lockButton->setIcon(ScheduleArt::pixmap(QStringLiteral("btnDisallow"), QSize(20, 20)));
    m_lockButton->setMinimumSize(110, 32);

    m_extensionBox = edit(t, "edExtension",
                          QStringLiteral("Surfing is allowed until the time shown "
                                         "here. This extension is cleared when "
                                         "you exit Wisplet."));
    m_extensionBox->setReadOnly(true);
    m_extensionBox->setFocusPolicy(Qt::NoFocus);
    m_extensionBox->setStyleSheet(
        QStringLiteral("background-color: black; color: rgb(255, 0, 0); font-weight: bold;"));
    m_extensionBox->setMinimumSize(290, 24);
    m_extensionBox->hide();

    m_saveScheduleButton =
        button(t, "btnSaveSched", QStringLiteral("Save"), QStringLiteral("Save this schedule"));
    m_saveScheduleButton->setMinimumSize(80, 32);
    m_cancelButton = button(t, "btnCancel", QStringLiteral("Cancel"),
                            QStringLiteral("Cancel your changes to the settings"));
    m_cancelButton->setMinimumSize(80, 32);
    m_helpButton = button(t, "Button3", QStringLiteral("Help"),
                          QStringLiteral("Help on using the surfing schedule"));
    m_helpButton->setMinimumSize(80, 32);

    auto *column = new QVBoxLayout(t);
    column->setContentsMargins(16, 6, 16, 10);
    column->setSpacing(4);
    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(2);
    headingRow->addWidget(m_scheduleLabel);
    headingRow->addStretch(1);
    headingRow->addWidget(allowanceLabel);
    for (QSpinBox *box : std::as_const(m_allowanceBoxes))
        headingRow->addWidget(box);
    column->addLayout(headingRow);
    column->addSpacing(4);
    // "Day" over the white columns 1 to 11, "Night" over the black columns 15 to 24.
    auto *bands = new QHBoxLayout;
    bands->setSpacing(0);
    bands->addSpacing(45);
    bands->addWidget(m_dayLabel);
    bands->addSpacing(3 * 32);
    bands->addWidget(m_nightLabel);
    bands->addStretch(1);
    column->addLayout(bands);
    column->addWidget(m_scheduleGrid, 0, Qt::AlignLeft);
    column->addSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_freeButton);
    buttons->addWidget(m_lockButton);
    buttons->addSpacing(6);
    buttons->addWidget(m_extensionBox);
    buttons->addStretch(1);
    buttons->addWidget(m_saveScheduleButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_helpButton);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(m_freeButton, &QPushButton::clicked, this,
            guarded([this] { setSelection(slotAllowed); }));
    connect(m_lockButton, &QPushButton::clicked, this,
            guarded([this] { setSelection(slotDisallowed); }));
    connect(m_saveScheduleButton, &QPushButton::clicked, this, guarded([this] { saveSchedule(); }));
    connect(m_cancelButton, &QPushButton::clicked, this, guarded([this] { cancelChanges(); }));
    connect(m_helpButton, &QPushButton::clicked, this, guarded([this] { showScheduleHelp(); }));
}

void SettingsDialog::buildSitesTab()
{
    QWidget *t = m_sitesTab;
    m_titleLabel = label(t, "Label6", QStringLiteral("Title"));
    m_titleBox = edit(t, "edTitle", QStringLiteral("Title"));
    m_titleBox->setMinimumSize(321, 24);
    m_titleLabel->setBuddy(m_titleBox);
    m_addressLabel = label(t, "Label5", QStringLiteral("Web Address"));
    m_addressBox = edit(t, "edNewUrl", QStringLiteral("Web Address"));
    m_addressBox->setMinimumSize(371, 24);
    m_addressLabel->setBuddy(m_addressBox);
    m_addButton = button(t, "btnAdd", QStringLiteral("Add"));
    m_addButton->setMinimumSize(90, 28);

    m_sitesLabel = label(t, "Label4", QStringLiteral("Allowed Sites"));

    m_sitesSource = new SitesDataSource(this);
    m_sitesTable = new QTableView(t);
    m_sitesTable->setObjectName(QStringLiteral("dbgSites"));
    m_sitesTable->setAccessibleName(QStringLiteral("Allowed Sites"));
    m_sitesTable->setMinimumSize(710, 280);
    m_sitesLabel->setBuddy(m_sitesTable);
    m_sitesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sitesTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_sitesTable->setTabKeyNavigation(true);
    m_sitesTable->setShowGrid(true);
    m_sitesTable->setSortingEnabled(false);
    m_sitesTable->verticalHeader()->hide();
    m_sitesTable->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // The list's own colours: a style sheet cuts it off from the window's palette.
    m_sitesTable->setStyleSheet(QStringLiteral(
        "QTableView { background-color: white; color: black; gridline-color: rgb(160, 160, 160);"
        " selection-background-color: rgb(0, 90, 200); selection-color: white; }"
        "QHeaderView::section { background-color: rgb(220, 239, 59); color: rgb(180, 0, 0);"
        " font-weight: bold; padding: 2px; border: 1px solid rgb(150, 160, 40); }"));
    m_sitesTable->installEventFilter(this);

    m_deleteSiteButton = button(t, "Button2", QStringLiteral("Delete"));
    m_deleteSiteButton->setMinimumSize(90, 28);
    m_closeButton = button(t, "Button1", QStringLiteral("Close"));
    m_closeButton->setMinimumSize(90, 28);

    auto *grid = new QGridLayout(t);
    grid->setContentsMargins(16, 8, 16, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->addWidget(m_titleLabel, 0, 0);
    grid->addWidget(m_titleBox, 1, 0);
    grid->addWidget(m_addressLabel, 0, 1);
    grid->addWidget(m_addressBox, 1, 1);
    grid->addWidget(m_addButton, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(2, 12);
    grid->addWidget(m_sitesLabel, 3, 0, 1, 2);
    grid->addWidget(m_sitesTable, 4, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(m_deleteSiteButton);
    side->addStretch(1);
    side->addWidget(m_closeButton);
    grid->addLayout(side, 4, 2);
    grid->setColumnStretch(0, 321);
    grid->setColumnStretch(1, 371);
    grid->setRowStretch(4, 1);

    connect(m_addButton, &QPushButton::clicked, this, guarded([this] { addSite(); }));
    connect(m_deleteSiteButton, &QPushButton::clicked, this,
            guarded([this] { deleteCurrentSite(); }));
    connect(m_closeButton, &QPushButton::clicked, this, guarded([this] { cancelChanges(); }));

    if (!m_siteList)
        return;
    m_sites = std::make_unique<AllowedSitesEditor>(*m_siteList);
    m_sitesSource->setSourceModel(m_siteList->cdsSites());
    m_sitesTable->setModel(m_sitesSource);
    QHeaderView *header = m_sitesTable->horizontalHeader();
    const int titleColumn = AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldTitle);
    const int urlColumn = AllowedSitesEditor::columnOfField(AllowedSitesEditor::fieldURL);
    // Title first, then the address; the parent cannot move them.
    header->moveSection(header->visualIndex(titleColumn), 0);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    m_sitesTable->setColumnWidth(titleColumn, 321);
    m_sitesTable->setColumnWidth(urlColumn, 371);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { HandlerGuard::run([&] { sortByColumn(column); }); });

    // The grid and the list share one current record.
    connect(m_sitesTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncingCurrent || !current.isValid() || !m_siteList)
                    return;
                m_syncingCurrent = true;
                m_siteList->setCurrent(current.row());
                m_syncingCurrent = false;
            });
    // Followed once the change is over: an edit that moves its row must finish with its editor
    // before the grid moves on.
    const auto follow = [this] { syncCurrentFromList(); };
    connect(m_siteList, &ParentSiteList::currentChanged, this, follow, Qt::QueuedConnection);
    connect(m_sitesSource, &QAbstractItemModel::layoutChanged, this, follow, Qt::QueuedConnection);
    connect(m_sitesSource, &QAbstractItemModel::modelReset, this, follow, Qt::QueuedConnection);
    connect(m_sitesSource, &QAbstractItemModel::rowsInserted, this, follow, Qt::QueuedConnection);
    connect(m_sitesSource, &QAbstractItemModel::rowsRemoved, this, follow, Qt::QueuedConnection);
    connect(m_sitesTable->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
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
    QWidget *t = m_passwordTab;
    QFrame *pnlPasswords = panel(t, "pnlPasswords", QStringLiteral("Password"), QSize(380, 130));
    auto *passwords = new QVBoxLayout(pnlPasswords);
    passwords->setContentsMargins(12, 10, 12, 10);
    passwords->setSpacing(2);
    m_passwordBox = labelledBox(pnlPasswords, passwords, "lblPassword", "edPassword",
                                QStringLiteral("Password"), true);
    passwords->addSpacing(12);
    m_passwordAgainBox = labelledBox(pnlPasswords, passwords, "lblPassword2", "edPassword2",
                                     QStringLiteral("Re-enter Password"), true);
    passwords->addStretch(1);

    QFrame *pnlHint = panel(t, "pnlHint", QStringLiteral("Security Question"), QSize(380, 130));
    auto *hint = new QVBoxLayout(pnlHint);
    hint->setContentsMargins(12, 10, 12, 10);
    hint->setSpacing(2);
    m_questionBox = labelledBox(pnlHint, hint, "lblHintQ", "edHintQ",
                                QStringLiteral("Security Question"), false);
    hint->addSpacing(12);
    m_answerBox = labelledBox(pnlHint, hint, "lblHintA", "edHintA", QStringLiteral("Answer"), true);
    hint->addStretch(1);

    auto *imgPassword = new QLabel(t);
    imgPassword->setObjectName(QStringLiteral("imgPassword"));
    imgPassword->setAccessibleName(QStringLiteral("Set Password"));
    imgPassword->setPixmap(ScheduleArt::pixmap(QStringLiteral("passwordKey"), QSize(96, 96)));
    imgPassword->setFixedSize(96, 96);

    m_passwordNoteBox =
        PromptLook::noteBox(t, "memoPwdHelp", PromptLook::passwordNote(), QSize(230, 80));
    m_passwordNoteBox->setAccessibleDescription(QStringLiteral("About the password"));
    m_questionNoteBox =
        PromptLook::noteBox(t, "memoQhelp", PromptLook::questionNote(), QSize(230, 130));
    m_questionNoteBox->setAccessibleDescription(QStringLiteral("About the security question"));

    m_savePasswordButton = button(t, "btnSavePassword", QStringLiteral("Save"),
                                  QStringLiteral("Save your new password and security question"));
    m_savePasswordButton->setMinimumSize(85, 30);
    m_cancelPasswordButton = button(t, "btnCancel2", QStringLiteral("Cancel"),
                                    QStringLiteral("Cancel your changes to the settings"));
    m_cancelPasswordButton->setMinimumSize(85, 30);

    auto *grid = new QGridLayout(t);
    grid->setContentsMargins(16, 14, 16, 10);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    grid->addWidget(pnlPasswords, 0, 0);
    grid->addWidget(pnlHint, 1, 0);
    grid->addWidget(imgPassword, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(m_passwordNoteBox, 0, 2, Qt::AlignTop);
    grid->addWidget(m_questionNoteBox, 1, 2, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_savePasswordButton);
    buttons->addWidget(m_cancelPasswordButton);
    grid->addLayout(buttons, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    setTabOrder(m_passwordBox, m_passwordAgainBox);
    setTabOrder(m_passwordAgainBox, m_questionBox);
    setTabOrder(m_questionBox, m_answerBox);
    setTabOrder(m_answerBox, m_savePasswordButton);
    setTabOrder(m_savePasswordButton, m_cancelPasswordButton);

    connect(m_savePasswordButton, &QPushButton::clicked, this, guarded([this] { savePassword(); }));
    connect(m_cancelPasswordButton, &QPushButton::clicked, this,
            guarded([this] { cancelChanges(); }));
}
