#include "schedule/ui/SitesDataSource.h"

SitesDataSource::SitesDataSource(QObject *parent)
    : QIdentityProxyModel(parent)
{
    setObjectName(QStringLiteral("dsSites"));
}

void SitesDataSource::setCaption(int column, const QString &caption)
{
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant SitesDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        !m_captions.value(section).isEmpty())
        return m_captions.value(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}
