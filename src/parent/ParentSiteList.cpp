#include "parent/ParentSiteList.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteModel.h"
#include "parent/SiteChanges.h"
#include "platform/Authority.h"
#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "platform/Notices.h"
#include "platform/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ParentSiteList *dmMain = nullptr;

ParentSiteList::ParentSiteList(QObject *parent)
    : QObject(parent)
    , m_table(new ParentSiteModel(this))
{
    setObjectName(QStringLiteral("dmMain"));
    m_table->setObjectName(QStringLiteral("cdsSites"));
    connect(m_table, &ParentSiteModel::currentChanged, this, &ParentSiteList::currentChanged);
    connect(m_table, &ParentSiteModel::modified, this, [this] { m_changed = true; });
    m_path = QDir::current().absoluteFilePath(fileName());
    readFile();
    m_changed = false;
}

ParentSiteList::~ParentSiteList()
{
    if (!m_changed && QFileInfo::exists(m_path))
        return;
    try {
        writeFile();
    } catch (const Failure &f) {
        showMessage(f.message());
    }
}

QAbstractItemModel *ParentSiteList::cdsSites() const
{
    return m_table;
}

int ParentSiteList::count() const
{
    return m_table->rowCount();
}

QString ParentSiteList::url(int row) const
{
    return row >= 0 && row < count() ? m_table->at(row).url : QString();
}

QString ParentSiteList::title(int row) const
{
    return row >= 0 && row < count() ? m_table->at(row).title : QString();
}

int ParentSiteList::current() const
{
    return m_table->current();
}

void ParentSiteList::setCurrent(int row)
{
    m_table->setCurrent(row);
}

QString ParentSiteList::currentURL() const
{
    return url(current());
}

QString ParentSiteList::currentTitle() const
{
    return title(current());
}

void ParentSiteList::addSite(const QString &address, const QString &title)
{
    insert(address, title);
    writeFile();
}

void ParentSiteList::insert(const QString &address, const QString &title)
{
    m_table->insert({address, title});
}

void ParentSiteList::deleteCurrent()
{
    const int row = current();
    if (row >= 0 && row < count())
        m_table->remove(row);
}

void ParentSiteList::load()
{
    m_path = QDir::current().absoluteFilePath(fileName());
    readFile();
    m_changed = false;
}

void ParentSiteList::setActiveIndex(SiteIndex index)
{
    m_table->setSortColumn(index == SiteIndex::URL ? ParentSiteModel::URLColumn : ParentSiteModel::TitleColumn);
}

ParentSiteList::SiteIndex ParentSiteList::activeIndex() const
{
    return m_table->sortColumn() == ParentSiteModel::URLColumn ? SiteIndex::URL : SiteIndex::Title;
}

void ParentSiteList::findNearest(const QString &text)
{
    if (isEmpty())
        return;
    setCurrent(std::min(m_table->lowerBound(text), count() - 1));
}

void ParentSiteList::readFile()
{
    m_base.clear();
    m_seen = FileStamp::of(m_path);
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setAside(file.errorString());
        return;
    }
    file.close();
    QString why;
    const auto records = SitesFile::read(bytes, &why);
    if (!records) {
        setAside(why);
        return;
    }
    m_table->setRecords(*records);
    m_base = *records;
}

void ParentSiteList::setAside(const QString &reason)
{
    logEvent(QStringLiteral("Sites.cds not readable: ") + reason);
    m_table->setRecords({});
    const QString bad = m_path + QStringLiteral(".bad");
    QFile::remove(bad);
    if (QFile::rename(m_path, bad)) {
        showMessage(
            QStringLiteral("The allowed sites could not be read from Sites.cds. The file was "
                           "kept as ") +
            QDir::toNativeSeparators(bad) +
            QStringLiteral(" and Wisplet goes on with an empty list."));
        return;
    }
    m_writeBlocked = true;
    showMessage(QStringLiteral("The allowed sites could not be read from Sites.cds, and the file "
                               "could not be moved aside. It is left as it is at ") +
                QDir::toNativeSeparators(m_path) +
                QStringLiteral("; Wisplet goes on with an empty list and will not save it."));
}

void ParentSiteList::writeFile()
{
    if (m_writeBlocked)
        throw Failure(QStringLiteral("The allowed sites were not saved: Sites.cds could not be "
                                     "read and is kept as it is."));
    // Only this run's own changes go to the file as it is now, so what wisplet-admin or
    // another program wrote meanwhile is kept.
    const SiteChanges changes = SiteChanges::between(m_base, m_table->records());
    QList<SiteRecord> result;
    if (Authority::isNeeded()) {
        result = writeThroughAuthority(changes);
    } else {
        QString why;
        const auto written = changes.applyToFile(m_path, &why);
        if (!written)
            throw Failure(QStringLiteral("Could not save the allowed sites to Sites.cds: ") + why);
        result = *written;
    }
    adopt(result);
    m_base = result;
    m_seen = FileStamp::of(m_path);
    m_changed = false;
}

QList<SiteRecord> ParentSiteList::writeThroughAuthority(const SiteChanges &changes)
{
    QString why;
    if (!changes.isEmpty()) {
        const ParentAccess *access = ParentAccess::main();
        QStringList fields{access ? access->confirmedPassword() : QString()};
        for (const SiteRecord &r : changes.removed())
            fields << QStringLiteral("-") << r.url << r.title;
        for (const SiteRecord &r : changes.added())
            fields << QStringLiteral("+") << r.url << r.title;
        const Authority::Reply reply = Authority::call(QStringLiteral("save-sites"), fields);
        if (!reply.ok())
            throw Failure(QStringLiteral("Could not save the allowed sites to Sites.cds: ") +
                          reply.error);
    }
    const auto records = SiteChanges::readFile(m_path, &why);
    if (!records)
        throw Failure(QStringLiteral("Could not save the allowed sites to Sites.cds: ") + why);
    return *records;
}

void ParentSiteList::adopt(const QList<SiteRecord> &records)
{
    if (records == m_table->records())
        return;
    const int row = current();
    const SiteRecord onCursor{url(row), title(row)};
    const bool past = row >= count();
    const bool wasChanged = m_changed;
    m_table->setRecords(records);
    m_changed = wasChanged;
    if (past) {
        setCurrent(count());
        return;
    }
    for (int r = 0; r < count(); ++r)
        if (url(r) == onCursor.url && title(r) == onCursor.title) {
            setCurrent(r);
            return;
        }
}

void ParentSiteList::reloadIfChangedOnDisk()
{
    if (m_writeBlocked)
        return;
    const FileStamp now = FileStamp::of(m_path);
    if (now == m_seen)
        return;
    QString why;
    const auto disk = SiteChanges::readFile(m_path, &why);
    // A file that cannot be read now is left for the next load to report; the list stays.
    if (!disk)
        return;
    adopt(SiteChanges::between(m_base, m_table->records()).appliedTo(*disk));
    m_base = *disk;
    m_seen = now;
}
