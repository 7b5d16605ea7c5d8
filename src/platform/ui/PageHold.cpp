#include "platform/ui/PageHold.h"

#include "platform/ui/WebView.h"

#include <QApplication>
#include <QLayout>

PageHold::PageHold(WebView *view)
    : m_view(view)
{
    QWebEnginePage *page = view->page();
    m_wasMuted = page->isAudioMuted();
    page->setAudioMuted(true);
    page->triggerAction(QWebEnginePage::Stop);

    m_cover = new QWidget(view->parentWidget());
    m_cover->setObjectName(QStringLiteral("pnlPageCover"));
    m_cover->setAccessibleName(QStringLiteral("Page hidden"));
    m_cover->setAutoFillBackground(true);
    QPalette palette = m_cover->palette();
    palette.setColor(QPalette::Window, QColor(253, 235, 149));
    m_cover->setPalette(palette);
    QLayout *layout = view->parentWidget() ? view->parentWidget()->layout() : nullptr;
    if (layout && layout->indexOf(view) >= 0) {
        delete layout->replaceWidget(view, m_cover);
    } else {
        m_cover->setGeometry(view->geometry());
        m_cover->raise();
    }
    // Shown or hidden as the view was, whether or not its window is on screen now.
    m_wasShown = !view->isHidden();
    m_cover->setVisible(m_wasShown);
    // Only a page out of sight may be frozen.
    view->hide();
    page->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

PageHold::~PageHold()
{
    if (m_kept || !m_view)
        return;
    QWebEnginePage *page = m_view->page();
    page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    if (m_cover) {
        QLayout *layout = m_cover->parentWidget() ? m_cover->parentWidget()->layout() : nullptr;
        if (layout && layout->indexOf(m_cover) >= 0)
            delete layout->replaceWidget(m_cover, m_view);
        delete m_cover.data();
    }
    m_view->setVisible(m_wasShown);
    page->setAudioMuted(m_wasMuted);
    // What ran while the page was frozen (a video's time, a game's clock) is best started anew.
    page->triggerAction(QWebEnginePage::Reload);
}

std::vector<std::unique_ptr<PageHold>> PageHold::holdAll()
{
    std::vector<std::unique_ptr<PageHold>> holds;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        for (WebView *view : window->findChildren<WebView *>())
            holds.push_back(std::make_unique<PageHold>(view));
    return holds;
}
