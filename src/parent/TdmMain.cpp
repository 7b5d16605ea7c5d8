#include "parent/TdmMain.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPair>

TdmMain *dmMain = nullptr;

// Placeholder list until the site list store is built.
namespace {
class Rows : public QAbstractTableModel {
public:
    QList<QPair<QString, QString>> rows;
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid() || role != Qt::DisplayRole)
            return {};
        return i.column() == 0 ? rows.at(i.row()).first : rows.at(i.row()).second;
    }
    void add(const QString &a, const QString &t)
    {
        beginInsertRows({}, int(rows.size()), int(rows.size()));
        rows.append({a, t});
        endInsertRows();
    }
    void removeAt(int r)
    {
        beginRemoveRows({}, r, r);
        rows.removeAt(r);
        endRemoveRows();
    }
};
Rows *model()
{
    static Rows m;
    return &m;
}
int cursor = -1;
} // namespace

TdmMain::TdmMain(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmMain"));
}

TdmMain::~TdmMain() = default;

QAbstractItemModel *TdmMain::cdsSites() const
{
    return model();
}

int TdmMain::count() const
{
    return model()->rowCount();
}

QString TdmMain::url(int row) const
{
    return model()->index(row, 0).data().toString();
}

QString TdmMain::title(int row) const
{
    return model()->index(row, 1).data().toString();
}

int TdmMain::current() const
{
    return cursor;
}

void TdmMain::setCurrent(int row)
{
    cursor = row;
    emit currentChanged(row);
}

QString TdmMain::currentURL() const
{
    return url(cursor);
}

QString TdmMain::currentTitle() const
{
    return title(cursor);
}

void TdmMain::AddSite(const QString &address, const QString &title)
{
    Insert(address, title);
}

void TdmMain::Insert(const QString &address, const QString &title)
{
    model()->add(address, title);
    setCurrent(count() - 1);
}

void TdmMain::DeleteCurrent()
{
    if (cursor >= 0 && cursor < count())
        model()->removeAt(cursor);
}

void TdmMain::Load() {}

void TdmMain::setActiveIndex(SiteIndex) {}

TdmMain::SiteIndex TdmMain::activeIndex() const
{
    return SiteIndex::Title;
}

void TdmMain::FindNearest(const QString &) {}
