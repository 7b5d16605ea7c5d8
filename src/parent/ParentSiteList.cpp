#include "parent/ParentSiteList.h"

#include "parent/ParentAccess.h"
#include "parent/ParentSiteModel.h"
#include "parent/SiteChanges.h"
#include "platform/AtomicFile.h"
#include "platform/Authority.h"
#include "platform/DamagedFile.h"
#include "platform/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <syslog.h>

ParentSiteList::ReadAhead ParentSiteList::ReadAhead::start()
{
    ReadAhead ahead;
    ahead.m_read = std::async(std::launch::async, &ParentSiteList::readFrom,
                              QDir::current().absoluteFilePath(fileName()));
    return ahead;
}

ParentSiteList::ParentSiteList(QObject *parent, ReadAhead ahead)
    : QObject(parent)
    , m_table(new ParentSiteModel(this))
{
    setObjectName(QStringLiteral("dmMain"));
    m_table->setObjectName(QStringLiteral("cdsSites"));
    connect(m_table, &ParentSiteModel::currentChanged, this, &ParentSiteList::currentChanged);
    connect(m_table, &ParentSiteModel::modified, this, [this] { m_changed = true; });
    m_path = QDir::current().absoluteFilePath(fileName());
    std::optional<FileRead> read;
    if (ahead.m_read.valid())
        read = ahead.m_read.get();
    // What was read ahead is taken only for this very file, as it is now.
    if (read && read->path == m_path && read->stamp == FileStamp::of(m_path))
        take(std::move(*read));
    else
        readFile();
    m_changed = false;
    readUnsavedNote();
}

namespace {

const QString unsavedGroup = QStringLiteral("unsaved");

// The notes are kept per data folder; QSettings would read the slashes of a path as groups.
QString noteKey(const QString &path)
{
    return QString::fromLatin1(QFileInfo(path).absoluteFilePath().toUtf8().toHex());
}

QString lostChangesMessage(const QString &path, const QString &why)
{
    return QStringLiteral("The changes to the allowed sites could not be saved when Wisplet was "
                          "last closed (") +
           why + QStringLiteral("), and were lost. ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" holds the list as it was before.");
}

} // namespace

ParentSiteList::~ParentSiteList()
{
    if (!m_changed && QFileInfo::exists(m_path))
        return;
    const bool lost = m_changed;
    QString why;
    if (writeFile(&why))
        return;
    const QByteArray text = QStringLiteral("Wisplet: %1 (%2)")
                                .arg(lost ? QStringLiteral("the allowed sites could not be saved "
                                                           "when the program ended")
                                          : QStringLiteral("the empty list of allowed sites "
                                                           "could not be written"),
                                     why)
                                .toUtf8();
    ::syslog(LOG_USER | LOG_ERR, "%s", text.constData());
    if (!lost)
        return; // nothing the parent made is missing: an empty list where there was no file
    QSettings notes(unsavedNotesFile(), QSettings::IniFormat);
    notes.beginGroup(unsavedGroup);
    notes.setValue(noteKey(m_path), lostChangesMessage(m_path, why));
    notes.endGroup();
    notes.sync();
}

QString ParentSiteList::unsavedNotesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/DWX/Wisplet-unsaved.conf");
}

QStringList ParentSiteList::takeMessages()
{
    QStringList messages;
    messages.swap(m_messages);
    return messages;
}

void ParentSiteList::tell(const QString &message)
{
    if (m_told.contains(message))
        return;
    m_told.append(message);
    m_messages.append(message);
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
    return row >= 0 && row < count() ? m_table->text(row, ParentSiteModel::URLColumn).toString()
                                     : QString();
}

QString ParentSiteList::title(int row) const
{
    return row >= 0 && row < count() ? m_table->text(row, ParentSiteModel::TitleColumn).toString()
                                     : QString();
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

bool ParentSiteList::addSite(const QString &address, const QString &title, QString *error)
{
    insert(address, title);
    return writeFile(error);
}

bool ParentSiteList::saveChanges(QString *error)
{
    return !m_changed || writeFile(error);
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
    const QString path = QDir::current().absoluteFilePath(fileName());
    // The start-up load comes just after the reading at creation: a file with the same stamp and
    // a table nobody changed meanwhile would give the very same records again (a 50,000-record
    // list takes tens of milliseconds to read and sort).
    if (path == m_path && !m_changed && !m_writeBlocked && m_seen.exists &&
        FileStamp::of(path) == m_seen)
        return;
    m_path = path;
    readFile();
    m_changed = false;
}

void ParentSiteList::setActiveIndex(SiteIndex index)
{
    m_table->setSortColumn(index == SiteIndex::URL ? ParentSiteModel::URLColumn
                                                   : ParentSiteModel::TitleColumn);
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

ParentSiteList::FileRead ParentSiteList::readFrom(const QString &path)
{
    FileRead read;
    read.path = path;
    read.stamp = FileStamp::of(path);
    QFile file(path);
    if (!file.exists())
        return read;
    const auto fail = [&read](const QString &why) {
        read.failed = true;
        read.problem = why;
        read.records.reset();
        return read;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    file.close();
    QString why;
    read.records = SitesFile::readStore(bytes, &why);
    if (!read.records)
        return fail(why);
    // The order of a list just read: by title.
    read.rows = ParentSiteModel::Rows(*read.records, ParentSiteModel::TitleColumn);
    return read;
}

void ParentSiteList::readFile()
{
    take(readFrom(m_path));
}

void ParentSiteList::take(FileRead read)
{
    m_base = {};
    m_seen = read.stamp;
    if (read.failed) {
        setAside(read.problem);
        return;
    }
    if (!read.records)
        return;
    m_table->setRows(std::move(read.rows));
    m_base = std::move(*read.records);
}

void ParentSiteList::readUnsavedNote()
{
    QSettings notes(unsavedNotesFile(), QSettings::IniFormat);
    notes.beginGroup(unsavedGroup);
    const QString key = noteKey(m_path);
    if (!notes.contains(key))
        return;
    tell(notes.value(key).toString());
    notes.remove(key);
    notes.endGroup();
    notes.sync();
}

void ParentSiteList::setAside(const QString &reason)
{
    logEvent(QStringLiteral("Sites.cds not readable: ") + reason);
    m_table->setRecords(SiteRecordStore());
    const QString kept = DamagedFile::keepAside(m_path);
    if (!kept.isEmpty()) {
        m_writeBlocked = false;
        tell(QStringLiteral("The allowed sites could not be read from Sites.cds. The file was "
                            "kept as ") +
             QDir::toNativeSeparators(kept) +
             QStringLiteral(" and Wisplet goes on with an empty list."));
        return;
    }
    m_writeBlocked = true;
    tell(QStringLiteral("The allowed sites could not be read from Sites.cds, and the file "
                        "could not be moved aside. It is left as it is at ") +
         QDir::toNativeSeparators(m_path) +
         QStringLiteral("; Wisplet goes on with an empty list and will not save it."));
}

bool ParentSiteList::writeFile(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_writeBlocked)
        return fail(QStringLiteral("The allowed sites were not saved: Sites.cds could not be "
                                   "read and is kept as it is."));
    // Only this run's own changes go to the file as it is now, so what wisplet-admin or
    // another program wrote meanwhile is kept.
    // A file that is gone (its folder removed, a folder put in its place) takes the whole list:
    // applied to nothing, this run's changes alone would lose every record it did not touch.
    const SiteChanges changes = SiteChanges::between(
        QFileInfo(m_path).isFile() ? m_base : SiteRecordStore(), m_table->records());
    QString why;
    const auto written = Authority::isNeeded() ? writeThroughAuthority(changes, &why)
                                               : changes.applyToFile(m_path, &why);
    if (!written)
        return fail(QStringLiteral("Could not save the allowed sites to Sites.cds: ") + why);
    adopt(*written);
    // The table now holds what the file holds: one store for both.
    m_base = m_table->records();
    m_seen = FileStamp::of(m_path);
    m_changed = false;
    return true;
}

std::optional<SiteRecordStore> ParentSiteList::writeThroughAuthority(const SiteChanges &changes,
                                                                     QString *error)
{
    if (!changes.isEmpty()) {
        const ParentAccess *access = ParentAccess::main();
        QStringList fields{access ? access->confirmedPassword() : QString()};
        for (const SiteRecord &r : changes.removed())
            fields << QStringLiteral("-") << r.url << r.title;
        for (const SiteRecord &r : changes.added())
            fields << QStringLiteral("+") << r.url << r.title;
        const Authority::Reply reply = Authority::call(QStringLiteral("save-sites"), fields);
        if (!reply.ok()) {
            if (error)
                *error = reply.error;
            return std::nullopt;
        }
    }
    return SiteChanges::readFile(m_path, error);
}

void ParentSiteList::adopt(const SiteRecordStore &records)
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
        if (QAnyStringView::equal(m_table->text(r, ParentSiteModel::URLColumn), onCursor.url) &&
            QAnyStringView::equal(m_table->text(r, ParentSiteModel::TitleColumn), onCursor.title)) {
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
