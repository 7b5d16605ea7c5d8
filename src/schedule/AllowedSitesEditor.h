#pragma once

#include <QString>

class ParentSiteList;

// What the settings window's Allowed Sites tab does to the parent's site list: add with the
// title check and the address normalisation, deletion, and sorting by a column with the column
// titles that show it. It changes the list only; the window saves it and tells the parent.
class AllowedSitesEditor {
public:
    static const QString fieldTitle; // "cdsSitesTitle"
    static const QString fieldURL;   // "cdsSitesURL"

    explicit AllowedSitesEditor(ParentSiteList &list)
        : m_list(list)
    {}

    enum class AddResult { Added, NoAddress, TitleBlank, TitleTooLong, AddressTooLong };

    // btnAddClick with the two boxes' texts: Added, or NoAddress when only a title was given
    // (nothing added, and the boxes are emptied all the same); otherwise nothing is added and
    // the boxes keep their text. A text the file would have to cut is refused, since a cut
    // address would cover other sites than the one meant.
    AddResult add(const QString &title, const QString &address);
    // Whether the boxes are emptied after that result.
    static bool emptiesBoxes(AddResult result);
    // What the parent is told (nothing for Added and NoAddress).
    static QString message(AddResult result);
    // deleteCurrentSite: deletes the current site, without asking; false on an empty list.
    bool deleteCurrentSite();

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
