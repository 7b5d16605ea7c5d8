#pragma once

#include <QString>
#include <functional>

class ParentListIndex;
class SafeSites;
class SiteQuery;

// The one rule that says whether an address may be shown without asking the parent, and by
// which entry, in the browser's order: the home page, then the parent's list (in its current
// order), then the maker's safe list (the run's approvals are the filter's to add). It asks
// nobody and changes nothing, so the browser's navigation filter and `wisplet-admin check` get
// their verdicts from this same call. The address is taken apart once for both lists.
class SiteClassifier {
public:
    enum class Source { None, HomePage, ParentList, SafeList };
    struct Coverage {
        Source source = Source::None;
        qsizetype position = -1; // the entry's place in its list (for the parent's list, its row)
        QString entry;
        bool covered() const { return source != Source::None; }
    };

    // parentList may be null (no parent's list).
    SiteClassifier(const QString &homeUrl, const ParentListIndex *parentList,
                   const SafeSites &safeSites);

    // Runs before the safe list is consulted, for an address that neither the home page nor the
    // parent's list covers: the browser waits there for a list still loading.
    void setBeforeSafeList(std::function<void()> call) { m_beforeSafeList = std::move(call); }

    Coverage classify(const QString &address) const;

    // Only the very home page address counts: letter case significant, nothing trimmed.
    static bool isHomePage(const QString &address, const QString &homeUrl);

private:
    QString m_homeUrl;
    const ParentListIndex *m_parentList;
    const SafeSites &m_safeSites;
    std::function<void()> m_beforeSafeList;
};
