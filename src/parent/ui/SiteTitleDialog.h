#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Enter Title": the title of a site the parent adds; OK only with a title that is not blank.
class SiteTitleDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteTitleDialog(QWidget *parent = nullptr);

    QFrame *Bevel1;
    QLabel *Label1;
    QLineEdit *edTitle;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void clearTitle();
    void confirmTitle();

protected:
    void showEvent(QShowEvent *event) override;
};

extern SiteTitleDialog *dlgGetTitle;
