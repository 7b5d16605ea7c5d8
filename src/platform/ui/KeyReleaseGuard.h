#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Drops a key release whose press went to another window. Closing a window with a key press
// (Enter on a dialog's default button) hands the release to the window below, whose key-up
// handlers would act on a key the child never pressed there. Installed once on the
// application; it sees every key event before its receiver.
class KeyReleaseGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one guard of the program; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // The window each key's last press went to.
    QHash<int, QPointer<QWidget>> m_pressedIn;
};
