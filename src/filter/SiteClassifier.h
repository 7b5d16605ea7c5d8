#pragma once

#include <QString>
#include <QStringList>

class SafeSites;

// Says whether a list covers an address, and by which entry, in the order of the browser's
// classification: the home page, then the parent's list, then the maker's safe list. It asks
// nobody and changes nothing, so it serves the parent's tools as well as the browser.
class SiteClassifier {
public:
    enum class Source { None, HomePage, ParentList, SafeList };
    struct Coverage {
        Source source = Source::None;
        qsizetype position = -1; // the entry's place in its list
        QString entry;
        bool covered() const { return source != Source::None; }
    };

    // parentUrls: the addresses of the parent's list in its current order.
    SiteClassifier(const QString &homeUrl, const QStringList &parentUrls,
                   const SafeSites &safeSites);

    Coverage classify(const QString &address) const;

    // Only the very home page address counts: letter case significant, nothing trimmed.
    static bool isHomePage(const QString &address, const QString &homeUrl);
    // The first of entries that covers address, by a scan from the top; -1 when none.
    static qsizetype firstCovering(const QString &address, const QStringList &entries);

private:
    QString m_homeUrl;
    QStringList m_parentUrls;
    const SafeSites &m_safeSites;
};
