#include "platform/ui/KeyReleaseGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void KeyReleaseGuard::install()
{
    static QPointer<KeyReleaseGuard> guard;
    if (guard || !qApp)
        return;
    guard = new KeyReleaseGuard(qApp);
    qApp->installEventFilter(guard);
}

bool KeyReleaseGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (type == QEvent::KeyPress) {
        m_pressedIn.insert(key->key(), window);
        return false;
    }
    const auto pressed = m_pressedIn.constFind(key->key());
    // Auto-repeated releases come between presses of the same window.
    return pressed == m_pressedIn.constEnd() || pressed.value() != window;
}
