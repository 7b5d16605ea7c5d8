#pragma once

#include <QAbstractButton>

// A button drawn as a link ("Click here if you forgot your password"): Tab reaches it, Space and
// Enter press it, and a screen reader hears a button with a press action.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void setAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
