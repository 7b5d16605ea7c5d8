#pragma once

#include <QDialog>

class ClickLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// "Safety Check": asks for the parent password. Closes with mrOk only for the right password;
// a wrong one shows a message and the dialog waits for another try.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *edPassword;
    ClickLabel *lblForgot;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void confirmPassword();
    void remindPassword();

protected:
    void showEvent(QShowEvent *event) override;
};

extern PasswordDialog *fPasswordDlg;
