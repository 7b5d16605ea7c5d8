#pragma once

#include <QIdentityProxyModel>
#include <QMap>

// dsSites: the settings window's link to the parent's site list. It passes the list through
// unchanged, edits included, and gives the grid's column titles.
class SitesDataSource : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit SitesDataSource(QObject *parent = nullptr);

    // The title of a column of the list; an empty title shows the list's own label.
    void setCaption(int column, const QString &caption);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QMap<int, QString> m_captions;
};
