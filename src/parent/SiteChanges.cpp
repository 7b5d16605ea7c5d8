#include "parent/SiteChanges.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>

SiteChanges SiteChanges::between(const QList<SiteRecord> &before, const QList<SiteRecord> &after)
{
    SiteChanges changes;
    QList<SiteRecord> unmatched = before;
    for (const SiteRecord &r : after) {
        const qsizetype i = unmatched.indexOf(r);
        if (i >= 0)
            unmatched.removeAt(i);
        else
            changes.m_added.append(r);
    }
    changes.m_removed = unmatched;
    return changes;
}

QList<SiteRecord> SiteChanges::appliedTo(QList<SiteRecord> records) const
{
    for (const SiteRecord &r : m_removed) {
        const qsizetype i = records.indexOf(r);
        if (i >= 0)
            records.removeAt(i);
    }
    for (const SiteRecord &r : m_added)
        records.append({SitesFile::limit(r.url), SitesFile::limit(r.title)});
    return records;
}

std::optional<QList<SiteRecord>> SiteChanges::readFile(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return QList<SiteRecord>();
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
    return SitesFile::read(bytes, error);
}

std::optional<QList<SiteRecord>> SiteChanges::applyToFile(const QString &path, QString *error) const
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
    const QList<SiteRecord> result = appliedTo(*records);
    if (!AtomicFile::write(path, SitesFile::write(result), error))
        return std::nullopt;
    return result;
}
