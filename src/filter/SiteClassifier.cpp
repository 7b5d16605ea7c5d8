#include "filter/SiteClassifier.h"

#include "filter/SafeSites.h"
#include "filter/SiteCoverage.h"

SiteClassifier::SiteClassifier(const QString &homeUrl, const QStringList &parentUrls,
                               const SafeSites &safeSites)
    : m_homeUrl(homeUrl)
    , m_parentUrls(parentUrls)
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
    qsizetype at = firstCovering(address, m_parentUrls);
    if (at >= 0) {
        c.source = Source::ParentList;
        c.position = at;
        c.entry = m_parentUrls.at(at);
        return c;
    }
    at = m_safeSites.firstCovering(address);
    if (at >= 0) {
        c.source = Source::SafeList;
        c.position = at;
        c.entry = m_safeSites.entries().at(at);
    }
    return c;
}

bool SiteClassifier::isHomePage(const QString &address, const QString &homeUrl)
{
    return address == homeUrl;
}

qsizetype SiteClassifier::firstCovering(const QString &address, const QStringList &entries)
{
    const SiteCoverage::Address a(address);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (SiteCoverage::covers(a, entries.at(i)))
            return i;
    return -1;
}
