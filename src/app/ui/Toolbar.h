#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;
class TfMain;

// The child's toolbar strip pnlToolbar of a browser window: picture buttons, the logo and the
// address box, with their handlers.
class Toolbar : public QFrame {
    Q_OBJECT
public:
    Toolbar(TfMain &window, QWidget *parent);

    // The search prompt that the program puts into the address box and recognises in it.
    static QString searchPrompt();
    // The box's text when the window is created; not recognised as the prompt.
    static QString initialText();

    QLabel *Image1;
    QToolButton *sbtnBack;
    QToolButton *sbtnCancel;
    QToolButton *sbtnForward;
    QToolButton *sbtnHome;
    QToolButton *sbtnFaves;
    QLineEdit *edURL;
    QToolButton *sbtnSearch;
    QToolButton *sbtnPrint;
    QToolButton *sbtnConfig;

    void sbtnBackClick();
    void sbtnForwardClick();
    void sbtnCancelClick();
    void sbtnHomeClick();
    void Image1Click();
    void sbtnFavesClick();
    void Print1Click();
    void sbtnConfigClick();
    void bbSrchClick();
    void wb1CommandStateChange(int command, bool enable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edURLKeyPress();
    void edURLKeyUp(int key);

    TfMain &m_window;
};
