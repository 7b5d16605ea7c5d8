#pragma once

#include <QString>

class ParentSiteList;

// What the settings window's Allowed Sites tab does to the parent's site list: add with the
// title check and the address normalisation, the two deletions, and sorting by a column with
// the column titles that show it.
class AllowedSitesEditor {
public:
    static const QString fieldTitle; // "cdsSitesTitle"
    static const QString fieldURL;   // "cdsSitesURL"

    explicit AllowedSitesEditor(ParentSiteList &list)
        : m_list(list)
    {}

    // btnAddClick with the two boxes' texts. False when the title is blank (the parent has been
    // told and the boxes keep their text); true when the boxes are to be emptied, whether or not
    // an address was given to add.
    bool add(const QString &title, const QString &address);
    // deleteCurrentSite: deletes the current site, without asking.
    void deleteCurrentSite();
    // Ctrl+Delete in the grid: asks once, deletes the current site only on OK; on an empty list
    // nothing is asked.
    void deleteCurrentSiteConfirmed();

    // sortByColumn: orders the list by the clicked column's field; false for another field.
    bool sortBy(const QString &fieldName);
    // The column titles: the fields' display labels until the first click.
    QString titleCaption() const { return m_titleCaption; }
    QString urlCaption() const { return m_urlCaption; }

    // The model's column of each field and back.
    static QString fieldOfColumn(int column);
    static int columnOfField(const QString &fieldName);

private:
    ParentSiteList &m_list;
    QString m_titleCaption = QStringLiteral("Title");
    QString m_urlCaption = QStringLiteral("Web Address");
};
