#pragma once

class QColor;
class QWidget;

// Paints a window or panel in one colour behind its controls; the boxes inside keep their own.
void fillBackground(QWidget *widget, const QColor &colour);
