#pragma once

class QSize;
class QWidget;

// A window laid out by a layout starts at its designed size and can be made no smaller, unless
// its contents need more (a wider font, a larger scale): then it starts at what they need.
void startAt(QWidget *window, const QSize &designed);
