#include "filter/SiteClassifier.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeSites.h"
#include "filter/SiteList.h"

SiteClassifier::SiteClassifier(const QString &homeUrl, const ParentListIndex *parentList,
                               const SafeSites &safeSites)
    : m_homeUrl(homeUrl)
    , m_parentList(parentList)
    , m_safeSites(safeSites)
{}

SiteClassifier::Coverage SiteClassifier::classify(const QString &address) const
{
    Coverage c;
    if (isHomePage(address, m_homeUrl)) {
        c.source = Source::HomePage;
        c.entry = m_homeUrl;
        return c;
    }
    const SiteQuery query(address);
    if (m_parentList) {
        const SiteList &parent = m_parentList->list();
        const qsizetype at = parent.firstCovering(query);
        if (at >= 0) {
            c.source = Source::ParentList;
            c.position = at;
            c.entry = parent.entry(at);
            return c;
        }
    }
    if (m_beforeSafeList)
        m_beforeSafeList();
    const qsizetype at = m_safeSites.firstCovering(query);
    if (at >= 0) {
        c.source = Source::SafeList;
        c.position = at;
        c.entry = m_safeSites.entry(at);
        return c;
    }
    qsizetype before = 0;
    for (const SafeSites *approvals : m_approvals) {
        const qsizetype found = approvals->firstCovering(query);
        if (found >= 0) {
            c.source = Source::Approved;
            c.position = before + found;
            c.entry = approvals->entry(found);
            return c;
        }
        before += approvals->size();
    }
    return c;
}

bool SiteClassifier::isHomePage(const QString &address, const QString &homeUrl)
{
    return address == homeUrl;
}
