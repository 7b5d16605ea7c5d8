#include "platform/ui/StartSize.h"

#include <QLayout>
#include <QWidget>

void startAt(QWidget *window, const QSize &designed)
{
    QSize size = designed;
    if (QLayout *layout = window->layout()) {
        layout->activate();
        size = size.expandedTo(layout->totalMinimumSize());
        // Wrapped texts need their height at the width they get.
        if (layout->hasHeightForWidth())
            size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
    }
    window->setMinimumSize(size);
    window->resize(size);
}
