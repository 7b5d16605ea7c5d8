#pragma once

#include <QDialog>

// A dialog that only its own buttons close: it has no title-bar buttons, and Esc or a close
// request from the window manager does nothing.
class ButtonsOnlyDialog : public QDialog {
    Q_OBJECT
public:
    explicit ButtonsOnlyDialog(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
