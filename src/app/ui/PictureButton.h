#pragma once

#include <QPixmap>
#include <QSvgRenderer>
#include <QToolButton>

// A flat toolbar button that shows one of three pictures of its strip: normal, disabled and
// pressed. The strip is an SVG of three square frames side by side, drawn at the screen's pixel
// density so it stays sharp on high-density screens.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    enum Look { Normal = 0, Disabled = 1, Pressed = 2 };

    PictureButton(const QString &stripFile, QWidget *parent);

    // Side of one frame in device-independent pixels.
    static constexpr int pictureSize = 45;

    // The frame shown for a look, at a pixel density.
    QImage picture(Look look, qreal devicePixelRatio) const;
    // The look the button shows now.
    Look currentLook() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    mutable QSvgRenderer m_strip;
    mutable QPixmap m_cache[3];
    mutable qreal m_cacheRatio = 0;
};
