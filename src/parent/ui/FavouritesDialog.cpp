#include "parent/ui/FavouritesDialog.h"

#include "parent/ParentSiteList.h"
#include "parent/ui/PromptLook.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/StartSize.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// The parent's site list as the grid shows it, with the current record marked in the row
// indicator at the left.
class SitesGridModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section == m_current ? QStringLiteral("\u25B6") : QString();
        if (orientation == Qt::Vertical && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }
    void setCurrent(int row)
    {
        if (row == m_current)
            return;
        m_current = row;
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

private:
    int m_current = -1;
};

namespace {
// Column lines only: a line at the right of every cell, none between rows.
class ColumnLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(160, 160, 160));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

QFont windowsFont(const QString &family, int pixelSize, bool bold)
{
    QFont f(family);
    // Where the Windows font is missing, a free font of like shape stands in.
    f.setFamilies({family, QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Delphi's day zero, the value of a date-time field that was never set.
QDateTime dayZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}
} // namespace

QString FavouritesDialog::gridHint()
{
    return QStringLiteral("Double-Click on a Site to go to it.");
}

FavouritesDialog::FavouritesDialog(ParentSiteList *sites, QWidget *parent)
    : QDialog(parent)
    , m_model(new SitesGridModel(this))
    , m_siteList(sites)
{
    setObjectName(QStringLiteral("fViewSites"));
    setWindowTitle(QStringLiteral("View Allowed Sites"));
    setSizeGripEnabled(true);
    setFont(windowsFont(QStringLiteral("QuadraatSans"), 16, true));
    fillBackground(this, PromptLook::background());

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setObjectName(QStringLiteral("Image1"));
    m_pictureLabel->setAccessibleName(QStringLiteral("Favourites"));
    m_pictureLabel->setFixedSize(280, 100);
    m_pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    showPicture();

    m_sitesLabel = new QLabel(QStringLiteral("&Allowed Sites:"), this);
    m_sitesLabel->setObjectName(QStringLiteral("Label1"));
    m_sitesLabel->setAccessibleName(QStringLiteral("Allowed Sites:"));
    m_sitesLabel->setFont(windowsFont(QStringLiteral("Verdana"), 16, true));

    m_sitesTable = new QTableView(this);
    m_sitesTable->setObjectName(QStringLiteral("dbgSites"));
    m_sitesTable->setAccessibleName(QStringLiteral("Allowed Sites"));
    m_sitesTable->setModel(m_model);
    m_sitesTable->setFont(windowsFont(QStringLiteral("QuadraatSans"), 16, false));
    m_sitesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sitesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sitesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sitesTable->setShowGrid(false);
    m_sitesTable->setItemDelegate(new ColumnLineDelegate(m_sitesTable));
    m_sitesTable->setWordWrap(false);
    // Tab leaves the grid for the buttons instead of walking its cells.
    m_sitesTable->setTabKeyNavigation(false);
    m_sitesTable->horizontalHeader()->hide();
    m_sitesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_sitesTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_sitesTable->verticalHeader()->setDefaultSectionSize(26);
    m_sitesTable->verticalHeader()->setFixedWidth(18);
    m_sitesTable->verticalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(131, 183, 34); color: black;"
                       " border: none; border-bottom: 1px solid rgb(131, 183, 34); }"));
    // The list's own colours: a style sheet cuts it off from the window's palette.
    m_sitesTable->setStyleSheet(QStringLiteral(
        "QTableView { background-color: white; color: black;"
        " selection-background-color: rgb(0, 90, 200); selection-color: white; }"
        "QTableView QTableCornerButton::section { background-color: rgb(131, 183, 34); }"));
    m_sitesTable->setToolTip(gridHint());
    m_sitesTable->installEventFilter(this);
    m_sitesTable->viewport()->installEventFilter(this);
    m_sitesLabel->setBuddy(m_sitesTable);

    m_typedTextLabel = new QLabel(this);
    m_typedTextLabel->setObjectName(QStringLiteral("lblIncSrchString"));
    // Read out as what was typed; what it is, is its description.
    m_typedTextLabel->setAccessibleDescription(QStringLiteral("Search text"));
    m_typedTextLabel->setTextFormat(Qt::PlainText);
    m_typedTextLabel->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 12, false));
    QPalette black = m_typedTextLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_typedTextLabel->setPalette(black);

    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setAccessibleName(QStringLiteral("OK"));
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel"));
    m_cancelButton->setDefault(true);
    for (QPushButton *b : {m_okButton, m_cancelButton})
        b->setMinimumSize(96, 32);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->addWidget(m_pictureLabel);
    layout->addWidget(m_sitesLabel);
    layout->addWidget(m_sitesTable, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_typedTextLabel, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(m_okButton);
    bottom->addWidget(m_cancelButton);
    layout->addLayout(bottom);
    startAt(this, QSize(605, 700));

    setTabOrder(m_sitesTable, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    connect(m_okButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(m_sitesTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_following || !m_siteList || !current.isValid())
                    return;
                HandlerGuard::run([this, row = current.row()] {
                    m_siteList->setCurrent(row);
                    m_model->setCurrent(row);
                    if (m_sitesTable->hasFocus())
                        dbgSitesColEnter();
                });
            });

    initialise();
    bindList();
}

FavouritesDialog::~FavouritesDialog() = default;

void FavouritesDialog::initialise()
{
    m_lastKeyTime = dayZero();
}

void FavouritesDialog::showPicture()
{
    const QIcon picture(QStringLiteral(":/wisplet/favourites.svg"));
    m_pictureLabel->setPixmap(picture.pixmap(m_pictureLabel->size(), devicePixelRatioF()));
}

void FavouritesDialog::bindList()
{
    if (!m_siteList || m_list == m_siteList)
        return;
    m_list = m_siteList;
    m_model->setSourceModel(m_siteList->cdsSites());
    m_sitesTable->setColumnHidden(0, true);
    m_sitesTable->setColumnWidth(1, 570);
    connect(m_siteList, &ParentSiteList::currentChanged, this, &FavouritesDialog::followCursor);
}

void FavouritesDialog::followCursor(int row)
{
    m_following = true;
    m_model->setCurrent(row);
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 1);
        m_sitesTable->setCurrentIndex(index);
        m_sitesTable->scrollTo(index);
    } else {
        m_sitesTable->clearSelection();
        m_sitesTable->setCurrentIndex(QModelIndex());
    }
    m_following = false;
    if (m_sitesTable->hasFocus())
        dbgSitesColEnter();
}

void FavouritesDialog::showEvent(QShowEvent *event)
{
    // Drawn for the pixel density of the screen the window opens on.
    showPicture();
    bindList();
    if (m_siteList)
        followCursor(m_siteList->current());
    QDialog::showEvent(event);
    HandlerGuard::run([this] { handleActivation(); });
}

void FavouritesDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        HandlerGuard::run([this] { handleActivation(); });
}

void FavouritesDialog::handleActivation()
{
    m_sitesTable->setFocus(Qt::ActiveWindowFocusReason);
}

void FavouritesDialog::keyPressEvent(QKeyEvent *event)
{
    // No button of the window is the cancel button, so Esc closes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FavouritesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sitesTable) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Tab moves on and Enter presses the default button; every other character, Esc and
            // Backspace included, goes to the search. Alt combinations are the shortcuts.
            if (text.isEmpty() || key->modifiers().testFlag(Qt::AltModifier) ||
                text == QLatin1String("\t") || text == QLatin1String("\r") ||
                text == QLatin1String("\n"))
                break;
            const QChar ch = text.at(0);
            HandlerGuard::run([this, ch] { searchAsTyped(ch); });
            return true;
        }
        case QEvent::FocusIn:
            HandlerGuard::run([this] { dbgSitesColEnter(); });
            break;
        case QEvent::FocusOut:
            HandlerGuard::run([this] { dbgSitesColExit(); });
            break;
        default:
            break;
        }
    } else if (watched == m_sitesTable->viewport() &&
               event->type() == QEvent::MouseButtonDblClick) {
        HandlerGuard::run([this] { chooseCurrentSite(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FavouritesDialog::chooseCurrentSite()
{
    done(mrOk);
}

void FavouritesDialog::dbgSitesColEnter()
{
    m_sitesTable->setToolTip(m_siteList ? m_siteList->currentURL() : QString());
}

void FavouritesDialog::dbgSitesColExit()
{
    m_sitesTable->setToolTip(gridHint());
}

void FavouritesDialog::searchAsTyped(QChar key)
{
    const QDateTime now = Clock::instance().now();
    const double elapsed = double(m_lastKeyTime.msecsTo(now)) / 1000.0;
    m_lastKeyTime = now;
    if (elapsed >= 1.0)
        m_typedText = QString(key);
    else
        m_typedText += key;
    m_typedTextLabel->setText(m_typedText);
    if (!m_siteList)
        return;
    m_siteList->findNearest(m_typedText);
    followCursor(m_siteList->current());
}
