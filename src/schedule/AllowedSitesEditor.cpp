#include "schedule/AllowedSitesEditor.h"

#include "parent/ParentSiteList.h"
#include "parent/SiteAddress.h"
#include "parent/SitesFile.h"
#include "platform/Text.h"

const QString AllowedSitesEditor::fieldTitle = QStringLiteral("cdsSitesTitle");
const QString AllowedSitesEditor::fieldURL = QStringLiteral("cdsSitesURL");

AllowedSitesEditor::AddResult AllowedSitesEditor::add(const QString &title, const QString &address)
{
    const QString t = Text::trim(title);
    const QString a = Text::trim(address);
    if (t.isEmpty())
        return AddResult::TitleBlank;
    if (a.isEmpty())
        return AddResult::NoAddress;
    const QString url = storedForm(a);
    if (!SitesFile::fits(t))
        return AddResult::TitleTooLong;
    if (!SitesFile::fits(url))
        return AddResult::AddressTooLong;
    m_list.insert(url, t);
    return AddResult::Added;
}

bool AllowedSitesEditor::emptiesBoxes(AddResult result)
{
    return result == AddResult::Added || result == AddResult::NoAddress;
}

QString AllowedSitesEditor::message(AddResult result)
{
    switch (result) {
    case AddResult::Added:
    case AddResult::NoAddress:
        break;
    case AddResult::TitleBlank:
        return QStringLiteral("Title cannot be left blank");
    case AddResult::TitleTooLong:
        return QStringLiteral("The title can be at most 255 characters long.");
    case AddResult::AddressTooLong:
        return QStringLiteral("The web address can be at most 255 characters long.");
    }
    return {};
}

bool AllowedSitesEditor::deleteCurrentSite()
{
    if (m_list.isEmpty())
        return false;
    m_list.deleteCurrent();
    return true;
}

bool AllowedSitesEditor::sortBy(const QString &fieldName)
{
    if (fieldName == fieldTitle) {
        m_list.setActiveIndex(ParentSiteList::SiteIndex::Title);
        m_titleCaption = QStringLiteral("^ Title ^");
        m_urlCaption = QStringLiteral("Web Address");
        return true;
    }
    if (fieldName == fieldURL) {
        m_list.setActiveIndex(ParentSiteList::SiteIndex::URL);
        m_urlCaption = QStringLiteral("^ Web Address ^");
        m_titleCaption = QStringLiteral("Title");
        return true;
    }
    return false;
}

QString AllowedSitesEditor::fieldOfColumn(int column)
{
    switch (column) {
    case 0:
        return fieldURL;
    case 1:
        return fieldTitle;
    default:
        return {};
    }
}

int AllowedSitesEditor::columnOfField(const QString &fieldName)
{
    if (fieldName == fieldURL)
        return 0;
    if (fieldName == fieldTitle)
        return 1;
    return -1;
}
