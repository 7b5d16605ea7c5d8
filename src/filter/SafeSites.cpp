#include "filter/SafeSites.h"

QString SafeSites::entry(qsizetype position) const
{
    if (position < m_list.size())
        return m_list.entry(position);
    return m_approved.value(position - m_list.size());
}

QStringList SafeSites::toStringList() const
{
    return m_list.toStringList() + m_approved;
}

void SafeSites::append(const QString &entry)
{
    m_approved.append(entry);
    m_approvedStale = true;
    ++m_generation;
}

void SafeSites::assign(SiteList lines)
{
    m_list = std::move(lines);
    m_approved.clear();
    m_approvedIndex = SiteList();
    m_approvedStale = false;
    ++m_generation;
}

void SafeSites::clear()
{
    assign(SiteList());
}

qsizetype SafeSites::firstCovering(const SiteQuery &query) const
{
    const qsizetype inList = m_list.firstCovering(query);
    if (inList >= 0)
        return inList;
    if (m_approvedStale) {
        m_approvedIndex = SiteList::fromEntries(m_approved);
        m_approvedStale = false;
    }
    const qsizetype approved = m_approvedIndex.firstCovering(query);
    return approved >= 0 ? m_list.size() + approved : -1;
}
