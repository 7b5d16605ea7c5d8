#pragma once

// The keyboard order of a window: the objectNames of the controls Tab reaches, from first.
#include <QStringList>
#include <QWidget>

inline QStringList tabOrder(QWidget *window, const QString &first)
{
    QStringList names;
    QWidget *start = window->findChild<QWidget *>(first);
    QWidget *w = start;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            names.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w && w != start);
    return names;
}
