#include "app/ui/PictureButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QImage drawFrame(QSvgRenderer &strip, PictureButton::Look look, qreal devicePixelRatio)
{
    const int side = qRound(PictureButton::pictureSize * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole strip is drawn shifted so that only the wanted frame falls on the image.
    strip.render(&p, QRectF(-int(look) * side, 0, 3.0 * side, side));
    p.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
} // namespace

PictureButton::PictureButton(const QString &stripFile, QWidget *parent)
    : QToolButton(parent)
    , m_stripFile(stripFile)
{
    setAutoRaise(true);
    // Tab reaches every picture, but a click on one must not take the keyboard away from the
    // address box.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

PictureButton::~PictureButton() = default;

PictureButton::Pictures PictureButton::drawPictures(const QString &stripFile,
                                                    qreal devicePixelRatio)
{
    QSvgRenderer strip(stripFile);
    Pictures pictures;
    for (int i = 0; i < 3; ++i)
        pictures[i] = drawFrame(strip, Look(i), devicePixelRatio);
    return pictures;
}

void PictureButton::setPicturesAhead(std::shared_future<QList<Pictures>> pictures, int index,
                                     qreal devicePixelRatio)
{
    m_ahead = std::move(pictures);
    m_aheadIndex = index;
    m_aheadRatio = devicePixelRatio;
}

QImage PictureButton::picture(Look look, qreal devicePixelRatio) const
{
    if (!m_strip)
        m_strip = std::make_unique<QSvgRenderer>(m_stripFile);
    return drawFrame(*m_strip, look, devicePixelRatio);
}

PictureButton::Look PictureButton::currentLook() const
{
    if (!isEnabled())
        return Disabled;
    return isDown() ? Pressed : Normal;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != m_cacheRatio) {
        const bool ahead = m_ahead.valid() && m_aheadRatio == ratio;
        for (int i = 0; i < 3; ++i)
            m_cache[i] = QPixmap::fromImage(ahead ? m_ahead.get().at(m_aheadIndex)[i]
                                                  : picture(Look(i), ratio));
        m_ahead = {};
        m_cacheRatio = ratio;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = currentLook();
    if (look == Normal && underMouse()) {
        // A soft glow under the pointer tells a child the picture can be pressed.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    const QPoint topLeft((width() - pictureSize) / 2, (height() - pictureSize) / 2);
    p.drawPixmap(topLeft, m_cache[look]);
    if (hasFocus()) {
        // The keyboard's place: a dark ring that shows on the toolbar's green.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 20, 20), 2, Qt::DashLine));
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the picture as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        event->accept();
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(event);
}

bool PictureButton::event(QEvent *event)
{
    // The hints are kept for screen readers, but the window does not show them.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolButton::event(event);
}
