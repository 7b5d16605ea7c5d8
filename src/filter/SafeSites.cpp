#include "filter/SafeSites.h"

void SafeSites::append(const QString &entry)
{
    m_entries.append(entry);
}

void SafeSites::assign(const QStringList &entries)
{
    m_entries = entries;
}

void SafeSites::clear()
{
    m_entries.clear();
}
