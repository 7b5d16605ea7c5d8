#pragma once

#include "parent/SiteRecordStore.h"
#include "parent/SitesFile.h"

#include <QList>
#include <QString>
#include <optional>

// The records one run added to and removed from the parent's site list (an edit is both). Only
// these are applied to Sites.cds as it is on disk at the moment of writing, so a site another
// program added meanwhile is kept.
class SiteChanges {
public:
    // What turns before into after, as multisets: records are equal when address and title are.
    // The added records in after's order, the removed ones in before's (of equal records in
    // before, the first ones are those matched).
    static SiteChanges between(const SiteRecordStore &before, const SiteRecordStore &after);

    void add(const SiteRecord &record) { m_added.append(record); }
    void remove(const SiteRecord &record) { m_removed.append(record); }
    const QList<SiteRecord> &added() const { return m_added; }
    const QList<SiteRecord> &removed() const { return m_removed; }
    bool isEmpty() const { return m_added.isEmpty() && m_removed.isEmpty(); }

    // Removes one equal record for each removal (none when it is gone already), then appends the
    // added ones, cut to the file's 255 characters.
    SiteRecordStore appliedTo(SiteRecordStore records) const;

    // Under the file's lock: reads the file anew (missing = empty), applies the changes and
    // writes it atomically. The records now in the file; nullopt with *error when the file
    // cannot be read (it is then never overwritten) or written.
    std::optional<SiteRecordStore> applyToFile(const QString &path, QString *error) const;

    // The file's records, or nullopt with *error when it exists but cannot be read as a list.
    static std::optional<SiteRecordStore> readFile(const QString &path, QString *error);

private:
    QList<SiteRecord> m_added;
    QList<SiteRecord> m_removed;
};
