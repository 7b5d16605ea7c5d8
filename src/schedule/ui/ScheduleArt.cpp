#include "schedule/ui/ScheduleArt.h"

#include <QPainter>
#include <QSvgRenderer>

namespace ScheduleArt {

QPixmap pixmap(const QString &name, QSize size)
{
    QSvgRenderer renderer(QStringLiteral(":/schedule/") + name + QStringLiteral(".svg"));
    if (!renderer.isValid())
        return {};
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    renderer.render(&painter);
    return p;
}

} // namespace ScheduleArt
