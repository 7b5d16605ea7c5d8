#pragma once

class QWidget;

// Places a window in the middle of its screen before it is shown, keeping its size.
void centerOnScreen(QWidget *window);
