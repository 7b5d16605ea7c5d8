#pragma once

#include "parent/ui/ButtonsOnlyDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The set-password dialog: the new password twice, the security question and its answer. OK
// closes it only when both passwords agree exactly; it trims nothing.
class SetPasswordDialog : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit SetPasswordDialog(QWidget *parent = nullptr);

    QLabel *StaticText1;
    QLabel *Image1;
    QFrame *pnlPasswords;
    QLineEdit *edPassword;
    QLineEdit *edPassword2;
    QPlainTextEdit *Memo2;
    QFrame *pnlQandA;
    QLineEdit *edHintQ;
    QLineEdit *edHintA;
    QPlainTextEdit *Memo1;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void clearFields();
    void savePassword();
};

extern SetPasswordDialog *fGetPass;
