#pragma once

#include <QDialog>

class LinkButton;
class QLabel;
class QLineEdit;
class QPushButton;
class SecurityQuestionDialog;

// "Safety Check": asks for the parent password. Closes with mrOk only for the right password;
// a wrong one shows a message and the dialog waits for another try.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);

    QLabel *promptLabel() const { return m_promptLabel; }
    QLineEdit *passwordBox() const { return m_passwordBox; }
    LinkButton *forgotPasswordLink() const { return m_forgotPasswordLink; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void confirmPassword();
    void remindPassword();

    // The forgotten-password window the link opens (created after this one).
    void setSecurityQuestionDialog(SecurityQuestionDialog *dialog)
    {
        m_securityQuestionDialog = dialog;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    SecurityQuestionDialog *m_securityQuestionDialog = nullptr;
    QLabel *m_promptLabel;
    QLineEdit *m_passwordBox;
    LinkButton *m_forgotPasswordLink;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
