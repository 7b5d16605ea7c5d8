#include "filter/SafeSites.h"

#include "filter/SiteCoverage.h"

void SafeSites::append(const QString &entry)
{
    m_entries.append(entry);
    m_index.appended(m_entries);
}

void SafeSites::assign(const QStringList &entries)
{
    m_entries = entries;
    m_index.rebuild(m_entries);
}

void SafeSites::clear()
{
    m_entries.clear();
    m_index.clear();
}

qsizetype SafeSites::firstCovering(const QString &address) const
{
    return m_index.firstCovering(m_entries, SiteCoverage::Address(address));
}

qsizetype SafeSites::firstCoveringByScan(const QString &address) const
{
    const SiteCoverage::Address a(address);
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (SiteCoverage::covers(a, m_entries.at(i)))
            return i;
    return -1;
}
