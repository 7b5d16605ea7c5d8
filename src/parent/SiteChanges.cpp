#include "parent/SiteChanges.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// A record by its texts, wherever they are kept; equal when they are, whatever their form.
struct RecordKey {
    QAnyStringView url;
    QAnyStringView title;
    friend bool operator==(const RecordKey &a, const RecordKey &b)
    {
        return QAnyStringView::equal(a.url, b.url) && QAnyStringView::equal(a.title, b.title);
    }
};

// Over the UTF-16 units, so that a Latin-1 and a UTF-16 view of one text hash alike.
size_t hashUnits(QAnyStringView text, size_t h)
{
    return text.visit([h](auto v) mutable {
        using View = decltype(v);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            for (char c : v)
                h = (h ^ quint8(c)) * 0x100000001B3ull;
        } else if constexpr (std::is_same_v<View, QStringView>) {
            for (QChar c : v)
                h = (h ^ c.unicode()) * 0x100000001B3ull;
        } else {
            h = hashUnits(v.toString(), h);
        }
        return h;
    });
}

size_t qHash(const RecordKey &key, size_t seed)
{
    // The title's units are set apart from the address's by a value no unit has.
    return hashUnits(key.title, (hashUnits(key.url, seed ^ 0xCBF29CE484222325ull) ^ 0x10000) *
                                    0x100000001B3ull);
}

RecordKey keyOf(const SiteRecordStore &records, qsizetype i)
{
    return {records.text(i, SiteRecordStore::URL), records.text(i, SiteRecordStore::Title)};
}

} // namespace

SiteChanges SiteChanges::between(const SiteRecordStore &before, const SiteRecordStore &after)
{
    struct Count {
        qsizetype inBefore = 0;
        qsizetype matched = 0;
    };
    QHash<RecordKey, Count> counts;
    counts.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        ++counts[keyOf(before, i)].inBefore;
    SiteChanges changes;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const auto it = counts.find(keyOf(after, i));
        if (it != counts.end() && it->matched < it->inBefore)
            ++it->matched;
        else
            changes.m_added.append(after.at(i));
    }
    // The records of before matched are the first of their kind; the others were removed.
    for (qsizetype i = 0; i < before.size(); ++i) {
        Count &c = counts[keyOf(before, i)];
        if (c.matched > 0)
            --c.matched;
        else
            changes.m_removed.append(before.at(i));
    }
    return changes;
}

SiteRecordStore SiteChanges::appliedTo(SiteRecordStore records) const
{
    if (!m_removed.isEmpty()) {
        QHash<RecordKey, qsizetype> toRemove;
        for (const SiteRecord &r : m_removed)
            ++toRemove[{r.url, r.title}];
        QList<quint32> kept;
        kept.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const auto it = toRemove.find(keyOf(records, i));
            if (it != toRemove.end() && *it > 0)
                --*it;
            else
                kept.append(quint32(i));
        }
        if (kept.size() != records.size())
            records = records.picked(kept);
    }
    for (const SiteRecord &r : m_added)
        records.append(r);
    return records;
}

std::optional<SiteRecordStore> SiteChanges::readFile(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return SiteRecordStore();
    if (QFileInfo(path).isDir()) {
        *error = AtomicFile::folderInTheWay();
        return std::nullopt;
    }
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return std::nullopt;
    }
    return SitesFile::readStore(bytes, error);
}

std::optional<SiteRecordStore> SiteChanges::applyToFile(const QString &path, QString *error) const
{
    FileLock lock(path);
    if (!lock.isLocked()) {
        *error = QStringLiteral("cannot lock ") + FileLock::lockFileName(path) +
                 QStringLiteral(": ") + lock.error();
        return std::nullopt;
    }
    auto records = readFile(path, error);
    if (!records)
        return std::nullopt;
    const SiteRecordStore result = appliedTo(std::move(*records));
    if (!AtomicFile::write(path, SitesFile::writeStore(result), error))
        return std::nullopt;
    return result;
}
