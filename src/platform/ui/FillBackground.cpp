#include "platform/ui/FillBackground.h"

#include <QPalette>
#include <QWidget>
#include <cmath>

namespace Contrast {

double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(const QColor &ground)
{
    return ratio(ground, Qt::black) >= ratio(ground, Qt::white) ? QColor(Qt::black)
                                                                : QColor(Qt::white);
}

} // namespace Contrast

void setReadableColours(QPalette &pal, const QColor &ground)
{
    const QColor text = Contrast::textOn(ground);
    const bool light = text == QColor(Qt::black);
    // Boxes and buttons inside keep a ground of their own of the same lightness as ours, so
    // their text reads too.
    const QColor base = light ? QColor(Qt::white) : QColor(30, 30, 30);
    const QColor button = light ? ground.lighter(110) : ground.darker(120);
    const QColor link = light ? QColor(0, 0, 238) : QColor(140, 180, 255);
    const QColor visited = light ? QColor(85, 26, 139) : QColor(200, 160, 255);
    // Disabled text stays readable enough to tell what it is, but looks off.
    const QColor disabled = light ? QColor(90, 90, 90) : QColor(170, 170, 170);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor fore = group == QPalette::Disabled ? disabled : text;
        pal.setColor(group, QPalette::Window, ground);
        pal.setColor(group, QPalette::WindowText, fore);
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::AlternateBase, base.darker(105));
        pal.setColor(group, QPalette::Text, fore);
        pal.setColor(group, QPalette::PlaceholderText, disabled);
        pal.setColor(group, QPalette::Button, button);
        pal.setColor(group, QPalette::ButtonText, fore);
        pal.setColor(group, QPalette::Link, link);
        pal.setColor(group, QPalette::LinkVisited, visited);
        pal.setColor(group, QPalette::ToolTipBase, base);
        pal.setColor(group, QPalette::ToolTipText, text);
        pal.setColor(group, QPalette::Light, button.lighter(150));
        pal.setColor(group, QPalette::Midlight, button.lighter(120));
        pal.setColor(group, QPalette::Mid, button.darker(130));
        pal.setColor(group, QPalette::Dark, button.darker(200));
        pal.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        pal.setColor(group, QPalette::BrightText, light ? QColor(Qt::white) : QColor(Qt::black));
    }
    pal.setColor(QPalette::Active, QPalette::Highlight,
                 light ? QColor(0, 90, 200) : QColor(80, 150, 255));
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 light ? QColor(0, 90, 200) : QColor(80, 150, 255));
    pal.setColor(QPalette::Active, QPalette::HighlightedText,
                 light ? QColor(Qt::white) : QColor(Qt::black));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 light ? QColor(Qt::white) : QColor(Qt::black));
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    setReadableColours(pal, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, colour);
        pal.setColor(group, QPalette::Text, colour);
        pal.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(pal);
}
