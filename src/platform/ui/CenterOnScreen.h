#pragma once

class QWidget;

// Places a window in the middle of its screen before it is shown, keeping its size.
void centerOnScreen(QWidget *window);

// The window a new dialog belongs to: the modal dialog on top, else the active window, else the
// last visible top-level window other than the dialog; null when there is none.
QWidget *ownerWindow(const QWidget *dialog);

// Makes the window belong to its owner (kept above it by the window manager, and raised over it
// without one) and places it in the middle of the owner, inside the owner's screen; without an
// owner, in the middle of its screen.
void centerOver(QWidget *window, QWidget *owner);
