#pragma once

#include "parent/ParentSiteModel.h"
#include "parent/SitesFile.h"
#include "platform/FileStamp.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>

class QAbstractItemModel;

// The data module holding the parent's site list and its file Sites.cds.
class ParentSiteList : public QObject {
    Q_OBJECT
public:
    // Sites.cds as read from disk, with its records in the list's order; made on any thread.
    struct FileRead {
        QString path;
        FileStamp stamp;
        // Whether the file is there but could not be read or its records not be taken, and why.
        bool failed = false;
        QString problem;
        std::optional<SiteRecordStore> records;
        ParentSiteModel::Rows rows; // sharing the records' texts
    };
    // Sites.cds of the current folder being read on a worker thread, for the list made next
    // (the program starts it before the engine, which keeps the window's thread busy meanwhile).
    class ReadAhead {
    public:
        ReadAhead() = default;
        static ReadAhead start();

    private:
        friend ParentSiteList;
        std::future<FileRead> m_read;
    };

    // Opens the list from Sites.cds in the current folder when it exists, else empty; from
    // what ahead read when that is the same file, unchanged since.
    explicit ParentSiteList(QObject *parent = nullptr, ReadAhead ahead = {});
    // The end-of-run fallback: writes the list when it changed during the run or the file does
    // not exist. Nobody can be shown a failure any more, so it goes to the system journal, and a
    // change that was lost is told at the next start (see takeMessages).
    ~ParentSiteList() override;

    enum class SiteIndex { Title, URL };

    static QString fileName() { return QStringLiteral("Sites.cds"); }

    // The table as a model: column 0 cdsSitesURL ("Web Address"), column 1 cdsSitesTitle
    // ("Title"); rows in the order of the active index. Editable in place.
    QAbstractItemModel *cdsSites() const;
    const ParentSiteModel &table() const { return *m_table; }

    int count() const;
    bool isEmpty() const { return count() == 0; }
    QString url(int row) const;
    QString title(int row) const;

    // The shared current record; -1 before the first, count() past the last. currentChanged
    // follows every move of the cursor and every change of the record under it.
    int current() const;
    void setCurrent(int row);
    QString currentURL() const;
    QString currentTitle() const;

    // Inserts a record and writes the table to Sites.cds at once. False when the write failed
    // (*error, optional, says why for the parent); the record stays in the table.
    bool addSite(const QString &address, const QString &title, QString *error = nullptr);
    // Writes the table when it changed since it was loaded or last written; false as addSite.
    bool saveChanges(QString *error = nullptr);
    // Inserts a record without writing the file.
    void insert(const QString &address, const QString &title);
    void deleteCurrent();
    // Loads Sites.cds if it exists (the start-up load).
    void load();

    // The order in which every view and scan sees the records.
    void setActiveIndex(SiteIndex index);
    SiteIndex activeIndex() const;
    // Places the cursor on the first record whose value in the active index's column equals text
    // or sorts after it; on the last record when none does.
    void findNearest(const QString &text);

    // Whether the table changed since it was loaded or last written.
    bool changed() const { return m_changed; }

    // When Sites.cds changed on disk since it was read (wisplet-admin, another window of the
    // family's program), takes the file's records with this run's unsaved changes on top.
    void reloadIfChangedOnDisk();

    // What the parent is to be told about the file since the last call, each once: a damaged
    // file kept aside (or left where it is), a change lost at the end of the last run.
    QStringList takeMessages();

    // Where a lost end-of-run save is noted for the next start: a per-user file, since the
    // data folder may be the very thing that could not be written.
    static QString unsavedNotesFile();

signals:
    void currentChanged(int row);

private:
    static FileRead readFrom(const QString &path);
    void readFile();
    void take(FileRead read);
    void setAside(const QString &reason);
    bool writeFile(QString *error);
    std::optional<SiteRecordStore> writeThroughAuthority(const class SiteChanges &changes,
                                                         QString *error);
    void readUnsavedNote();
    void tell(const QString &message);
    // Shows these records, keeping the cursor on the record it was on where that is still there.
    void adopt(const SiteRecordStore &records);

    ParentSiteModel *m_table;
    QString m_path;
    bool m_changed = false;
    // The records as the file held them when last read or written, and the file then: what
    // this run changed is the difference between them and the table. Until the table changes
    // they are the table's own records (the store is shared).
    SiteRecordStore m_base;
    FileStamp m_seen;
    // An unreadable file that could not be moved aside must never be overwritten.
    bool m_writeBlocked = false;
    QStringList m_messages;
    // The messages given during this run, so a second read of the same file says nothing new.
    QStringList m_told;
};
