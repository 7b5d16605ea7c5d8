#include "platform/ui/FontsAhead.h"

#include <QFontDatabase>
#include <QFontMetrics>

FontsAhead::FontsAhead(QList<QFont> fonts)
{
    m_thread = std::thread([fonts = std::move(fonts)] {
        QFontDatabase::families();
        // Measuring a text makes Qt choose each font's family (the stand-in of a missing one is
        // kept for every thread) and read its file.
        for (const QFont &font : fonts)
            (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("Wisplet"));
    });
}

FontsAhead::~FontsAhead()
{
    m_thread.join();
}
