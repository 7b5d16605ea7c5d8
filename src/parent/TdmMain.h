#pragma once

#include <QObject>
#include <QString>

class QAbstractItemModel;

// The data module holding the parent's site list and its file Sites.cds.
class TdmMain : public QObject {
    Q_OBJECT
public:
    explicit TdmMain(QObject *parent = nullptr);
    ~TdmMain() override;

    enum class SiteIndex { Title, URL };

    // The table as a model: column 0 cdsSitesURL ("Web Address"), column 1 cdsSitesTitle
    // ("Title"); rows in the order of the active index.
    QAbstractItemModel *cdsSites() const;

    int count() const;
    bool isEmpty() const { return count() == 0; }
    QString url(int row) const;
    QString title(int row) const;

    // The shared current record; -1 before the first, count() past the last.
    int current() const;
    void setCurrent(int row);
    QString currentURL() const;
    QString currentTitle() const;

    // Inserts a record and writes the whole table to Sites.cds at once.
    void AddSite(const QString &address, const QString &title);
    // Inserts a record without writing the file.
    void Insert(const QString &address, const QString &title);
    void DeleteCurrent();
    // Loads Sites.cds if it exists (the start-up load).
    void Load();

    // The order in which every view and scan sees the records.
    void setActiveIndex(SiteIndex index);
    SiteIndex activeIndex() const;
    // Places the cursor on the first record whose value in the active index's column equals text
    // or sorts after it.
    void FindNearest(const QString &text);

signals:
    void currentChanged(int row);
};

extern TdmMain *dmMain;
