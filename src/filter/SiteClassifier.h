#pragma once

#include <QString>
#include <functional>
#include <vector>

class ParentListIndex;
class SafeSites;
class SiteQuery;

// The one rule that says whether an address may be shown without asking the parent, and by
// which entry, in the browser's order: the home page, then the parent's list (in its current
// order), then the maker's safe list, then the run's approvals the browser adds. It asks
// nobody and changes nothing, so the browser's navigation filter and `wisplet-admin check` get
// their verdicts from this same call. The address is taken apart once for both lists.
class SiteClassifier {
public:
    enum class Source { None, HomePage, ParentList, SafeList, Approved };
    struct Coverage {
        Source source = Source::None;
        // The entry's place in its list (for the parent's list, its row; for approvals, its place
        // counted over the approval lists in the order they were added).
        qsizetype position = -1;
        QString entry;
        bool covered() const { return source != Source::None; }
    };

    // parentList may be null (no parent's list).
    SiteClassifier(const QString &homeUrl, const ParentListIndex *parentList,
                   const SafeSites &safeSites);

    // Runs before the safe list is consulted, for an address that neither the home page nor the
    // parent's list covers: the browser waits there for a list still loading.
    void setBeforeSafeList(std::function<void()> call) { m_beforeSafeList = std::move(call); }

    // Approvals made during the run (for the whole run, or for one window's pages), asked after
    // the safe list, in the order they are added. The lists must outlive the classifier.
    void addApprovals(const SafeSites &approvals) { m_approvals.push_back(&approvals); }

    Coverage classify(const QString &address) const;

    // Only the very home page address counts: letter case significant, nothing trimmed.
    static bool isHomePage(const QString &address, const QString &homeUrl);

private:
    QString m_homeUrl;
    const ParentListIndex *m_parentList;
    const SafeSites &m_safeSites;
    std::function<void()> m_beforeSafeList;
    std::vector<const SafeSites *> m_approvals;
};
