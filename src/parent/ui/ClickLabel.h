#pragma once

#include <QLabel>

// A label that acts on a click, drawn as a link ("Click here if you forgot your password").
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
