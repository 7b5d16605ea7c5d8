#include "schedule/AllowedSitesEditor.h"

#include "parent/SiteAddress.h"
#include "parent/ParentSiteList.h"
#include "platform/Notices.h"
#include "platform/Text.h"

const QString AllowedSitesEditor::fieldTitle = QStringLiteral("cdsSitesTitle");
const QString AllowedSitesEditor::fieldURL = QStringLiteral("cdsSitesURL");

bool AllowedSitesEditor::add(const QString &title, const QString &address)
{
    const QString t = Text::trim(title);
    const QString a = Text::trim(address);
    if (t.isEmpty()) {
        showMessage(QStringLiteral("Title cannot be left blank"));
        return false;
    }
    if (!a.isEmpty())
        m_list.insert(addHttpPrefix(a), t);
    return true;
}

void AllowedSitesEditor::deleteCurrentSite()
{
    if (!m_list.isEmpty())
        m_list.deleteCurrent();
}

void AllowedSitesEditor::deleteCurrentSiteConfirmed()
{
    if (m_list.isEmpty())
        return;
    if (Notices::instance().ask(QStringLiteral("Delete record?"), QString(),
                                Notices::Buttons::OkCancel) != Notices::Answer::Ok)
        return;
    // The question may have taken long enough for the list to change under it.
    if (!m_list.isEmpty())
        m_list.deleteCurrent();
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
