#include "parent/ui/FavouritesDialog.h"

#include "parent/ParentSiteList.h"
#include "parent/ui/PromptLook.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/ui/FillBackground.h"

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

FavouritesDialog *fViewSites = nullptr;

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

FavouritesDialog::FavouritesDialog(QWidget *parent)
    : QDialog(parent)
    , m_model(new SitesGridModel(this))
{
    setObjectName(QStringLiteral("fViewSites"));
    setWindowTitle(QStringLiteral("View Allowed Sites"));
    setSizeGripEnabled(true);
    resize(605, 700);
    setFont(windowsFont(QStringLiteral("QuadraatSans"), 16, true));
    fillBackground(this, PromptLook::background());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Favourites"));
    Image1->setFixedSize(280, 100);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    showPicture();

    Label1 = new QLabel(QStringLiteral("&Allowed Sites:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Allowed Sites:"));
    Label1->setFont(windowsFont(QStringLiteral("Verdana"), 16, true));

    dbgSites = new QTableView(this);
    dbgSites->setObjectName(QStringLiteral("dbgSites"));
    dbgSites->setAccessibleName(QStringLiteral("Allowed Sites"));
    dbgSites->setModel(m_model);
    dbgSites->setFont(windowsFont(QStringLiteral("QuadraatSans"), 16, false));
    dbgSites->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSites->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSites->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSites->setShowGrid(false);
    dbgSites->setItemDelegate(new ColumnLineDelegate(dbgSites));
    dbgSites->setWordWrap(false);
    // Tab leaves the grid for the buttons instead of walking its cells.
    dbgSites->setTabKeyNavigation(false);
    dbgSites->horizontalHeader()->hide();
    dbgSites->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    dbgSites->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgSites->verticalHeader()->setDefaultSectionSize(26);
    dbgSites->verticalHeader()->setFixedWidth(18);
    dbgSites->verticalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(131, 183, 34); color: black;"
                       " border: none; border-bottom: 1px solid rgb(131, 183, 34); }"));
    dbgSites->setStyleSheet(QStringLiteral(
        "QTableView QTableCornerButton::section { background-color: rgb(131, 183, 34); }"));
    dbgSites->setToolTip(gridHint());
    dbgSites->installEventFilter(this);
    dbgSites->viewport()->installEventFilter(this);
    Label1->setBuddy(dbgSites);

    lblIncSrchString = new QLabel(this);
    lblIncSrchString->setObjectName(QStringLiteral("lblIncSrchString"));
    lblIncSrchString->setAccessibleName(QStringLiteral("Search text"));
    lblIncSrchString->setTextFormat(Qt::PlainText);
    lblIncSrchString->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 12, false));
    QPalette black = lblIncSrchString->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblIncSrchString->setPalette(black);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAccessibleName(QStringLiteral("OK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    btnCancel->setDefault(true);
    for (QPushButton *b : {btnOK, btnCancel})
        b->setMinimumSize(96, 32);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(dbgSites, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblIncSrchString, 0, Qt::AlignTop);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    setTabOrder(dbgSites, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(dbgSites->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_following || !dmMain || !current.isValid())
                    return;
                HandlerGuard::run([this, row = current.row()] {
                    dmMain->setCurrent(row);
                    m_model->setCurrent(row);
                    if (dbgSites->hasFocus())
                        dbgSitesColEnter();
                });
            });

    initialise();
    bindList();
}

FavouritesDialog::~FavouritesDialog()
{
    if (fViewSites == this)
        fViewSites = nullptr;
}

void FavouritesDialog::initialise()
{
    FLastKeyTime = dayZero();
}

void FavouritesDialog::showPicture()
{
    const QIcon picture(QStringLiteral(":/wisplet/favourites.svg"));
    Image1->setPixmap(picture.pixmap(Image1->size(), devicePixelRatioF()));
}

void FavouritesDialog::bindList()
{
    if (!dmMain || m_list == dmMain)
        return;
    m_list = dmMain;
    m_model->setSourceModel(dmMain->cdsSites());
    dbgSites->setColumnHidden(0, true);
    dbgSites->setColumnWidth(1, 570);
    connect(dmMain, &ParentSiteList::currentChanged, this, &FavouritesDialog::followCursor);
}

void FavouritesDialog::followCursor(int row)
{
    m_following = true;
    m_model->setCurrent(row);
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 1);
        dbgSites->setCurrentIndex(index);
        dbgSites->scrollTo(index);
    } else {
        dbgSites->clearSelection();
        dbgSites->setCurrentIndex(QModelIndex());
    }
    m_following = false;
    if (dbgSites->hasFocus())
        dbgSitesColEnter();
}

void FavouritesDialog::showEvent(QShowEvent *event)
{
    // Drawn for the pixel density of the screen the window opens on.
    showPicture();
    bindList();
    if (dmMain)
        followCursor(dmMain->current());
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
    dbgSites->setFocus(Qt::ActiveWindowFocusReason);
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
    if (watched == dbgSites) {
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
    } else if (watched == dbgSites->viewport() && event->type() == QEvent::MouseButtonDblClick) {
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
    dbgSites->setToolTip(dmMain ? dmMain->currentURL() : QString());
}

void FavouritesDialog::dbgSitesColExit()
{
    dbgSites->setToolTip(gridHint());
}

void FavouritesDialog::searchAsTyped(QChar key)
{
    const QDateTime now = Clock::instance().now();
    const double elapsed = double(FLastKeyTime.msecsTo(now)) / 1000.0;
    FLastKeyTime = now;
    if (elapsed >= 1.0)
        IncSearchText = QString(key);
    else
        IncSearchText += key;
    lblIncSrchString->setText(IncSearchText);
    if (!dmMain)
        return;
    dmMain->findNearest(IncSearchText);
    followCursor(dmMain->current());
}
