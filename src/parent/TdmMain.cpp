#include "parent/TdmMain.h"

#include "parent/SiteTable.h"
#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "platform/Notices.h"
#include "platform/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TdmMain *dmMain = nullptr;

TdmMain::TdmMain(QObject *parent)
    : QObject(parent)
    , m_table(new SiteTable(this))
{
    setObjectName(QStringLiteral("dmMain"));
    m_table->setObjectName(QStringLiteral("cdsSites"));
    connect(m_table, &SiteTable::currentChanged, this, &TdmMain::currentChanged);
    connect(m_table, &SiteTable::modified, this, [this] { m_changed = true; });
    m_path = QDir::current().absoluteFilePath(fileName());
    readFile();
    m_changed = false;
}

TdmMain::~TdmMain()
{
    if (!m_changed && QFileInfo::exists(m_path))
        return;
    try {
        writeFile();
    } catch (const Failure &f) {
        ShowMessage(f.message());
    }
}

QAbstractItemModel *TdmMain::cdsSites() const
{
    return m_table;
}

int TdmMain::count() const
{
    return m_table->rowCount();
}

QString TdmMain::url(int row) const
{
    return row >= 0 && row < count() ? m_table->at(row).url : QString();
}

QString TdmMain::title(int row) const
{
    return row >= 0 && row < count() ? m_table->at(row).title : QString();
}

int TdmMain::current() const
{
    return m_table->current();
}

void TdmMain::setCurrent(int row)
{
    m_table->setCurrent(row);
}

QString TdmMain::currentURL() const
{
    return url(current());
}

QString TdmMain::currentTitle() const
{
    return title(current());
}

void TdmMain::AddSite(const QString &address, const QString &title)
{
    Insert(address, title);
    writeFile();
}

void TdmMain::Insert(const QString &address, const QString &title)
{
    m_table->insert({address, title});
}

void TdmMain::DeleteCurrent()
{
    const int row = current();
    if (row >= 0 && row < count())
        m_table->remove(row);
}

void TdmMain::Load()
{
    m_path = QDir::current().absoluteFilePath(fileName());
    readFile();
    m_changed = false;
}

void TdmMain::setActiveIndex(SiteIndex index)
{
    m_table->setSortColumn(index == SiteIndex::URL ? SiteTable::URLColumn : SiteTable::TitleColumn);
}

TdmMain::SiteIndex TdmMain::activeIndex() const
{
    return m_table->sortColumn() == SiteTable::URLColumn ? SiteIndex::URL : SiteIndex::Title;
}

void TdmMain::FindNearest(const QString &text)
{
    if (isEmpty())
        return;
    setCurrent(std::min(m_table->lowerBound(text), count() - 1));
}

void TdmMain::readFile()
{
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
}

void TdmMain::setAside(const QString &reason)
{
    LogEvent(QStringLiteral("Sites.cds not readable: ") + reason);
    m_table->setRecords({});
    const QString bad = m_path + QStringLiteral(".bad");
    QFile::remove(bad);
    if (QFile::rename(m_path, bad)) {
        ShowMessage(
            QStringLiteral("The allowed sites could not be read from Sites.cds. The file was "
                           "kept as ") +
            QDir::toNativeSeparators(bad) +
            QStringLiteral(" and Wisplet goes on with an empty list."));
        return;
    }
    m_writeBlocked = true;
    ShowMessage(QStringLiteral("The allowed sites could not be read from Sites.cds, and the file "
                               "could not be moved aside. It is left as it is at ") +
                QDir::toNativeSeparators(m_path) +
                QStringLiteral("; Wisplet goes on with an empty list and will not save it."));
}

void TdmMain::writeFile()
{
    if (m_writeBlocked)
        throw Failure(QStringLiteral("The allowed sites were not saved: Sites.cds could not be "
                                     "read and is kept as it is."));
    QString why;
    if (!AtomicFile::write(m_path, SitesFile::write(m_table->records()), &why))
        throw Failure(QStringLiteral("Could not save the allowed sites to Sites.cds: ") + why);
    m_changed = false;
}
