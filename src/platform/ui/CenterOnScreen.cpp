#include "platform/ui/CenterOnScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void centerOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

QWidget *ownerWindow(const QWidget *dialog)
{
    const auto usable = [dialog](QWidget *w) {
        return w && w->isVisible() && w->window() != dialog;
    };
    if (QWidget *modal = QApplication::activeModalWidget(); usable(modal))
        return modal->window();
    if (QWidget *active = QApplication::activeWindow(); usable(active))
        return active->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (usable(*it) && !(*it)->windowFlags().testFlag(Qt::ToolTip) &&
            (*it)->windowType() != Qt::Popup && (*it)->windowType() != Qt::Desktop)
            return *it;
    return nullptr;
}

void centerOver(QWidget *window, QWidget *owner)
{
    if (!owner || owner == window) {
        centerOnScreen(window);
        return;
    }
    owner = owner->window();
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(owner->windowHandle());
    const QRect over = owner->frameGeometry();
    const QSize size = window->frameGeometry().size();
    QPoint at(over.center().x() - size.width() / 2, over.center().y() - size.height() / 2);
    if (QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - size.width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
    }
    window->move(at);
}
