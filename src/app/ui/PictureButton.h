#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QToolButton>
#include <array>
#include <future>
#include <memory>

class QSvgRenderer;

// A flat toolbar button that shows one of three pictures of its strip: normal, disabled and
// pressed. The strip is an SVG of three square frames side by side, drawn at the screen's pixel
// density so it stays sharp on high-density screens.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    enum Look { Normal = 0, Disabled = 1, Pressed = 2 };
    // The frames of a strip, by look.
    using Pictures = std::array<QImage, 3>;

    PictureButton(const QString &stripFile, QWidget *parent);
    ~PictureButton() override;

    // Side of one frame in device-independent pixels.
    static constexpr int pictureSize = 45;

    // Every frame of a strip at a pixel density; may run on any thread.
    static Pictures drawPictures(const QString &stripFile, qreal devicePixelRatio);
    // Frames drawn ahead for a pixel density (pictures[index] are this button's), shown at the
    // first painting at that density instead of being drawn then.
    void setPicturesAhead(std::shared_future<QList<Pictures>> pictures, int index,
                          qreal devicePixelRatio);

    QString stripFile() const { return m_stripFile; }
    // The frame shown for a look, at a pixel density.
    QImage picture(Look look, qreal devicePixelRatio) const;
    // The look the button shows now.
    Look currentLook() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_stripFile;
    // Read at the first picture drawn here, not the window's creation.
    mutable std::unique_ptr<QSvgRenderer> m_strip;
    mutable QPixmap m_cache[3];
    mutable qreal m_cacheRatio = 0;
    std::shared_future<QList<Pictures>> m_ahead;
    int m_aheadIndex = 0;
    qreal m_aheadRatio = 0;
};
