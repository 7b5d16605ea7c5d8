#include "schedule/ui/ScheduleArt.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource lives in a static library, so it must be registered by hand, outside any namespace.
static void registerScheduleResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(schedule);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ScheduleArt {

QPixmap pixmap(const QString &name, QSize size)
{
    registerScheduleResource();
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
