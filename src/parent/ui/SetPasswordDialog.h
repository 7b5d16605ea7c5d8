#pragma once

#include "parent/ui/ButtonsOnlyDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The set-password dialog: the new password twice, the security question and its answer. OK
// closes it only when both passwords agree exactly; it trims nothing.
class SetPasswordDialog : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit SetPasswordDialog(QWidget *parent = nullptr);

    QLabel *headingLabel() const { return m_headingLabel; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QFrame *passwordPanel() const { return m_passwordPanel; }
    QLineEdit *passwordBox() const { return m_passwordBox; }
    QLineEdit *passwordAgainBox() const { return m_passwordAgainBox; }
    QLabel *passwordNoteBox() const { return m_passwordNoteBox; }
    QFrame *questionPanel() const { return m_questionPanel; }
    QLineEdit *questionBox() const { return m_questionBox; }
    QLineEdit *answerBox() const { return m_answerBox; }
    QLabel *questionNoteBox() const { return m_questionNoteBox; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void clearFields();
    void savePassword();

private:
    QLabel *m_headingLabel;
    QLabel *m_pictureLabel;
    QFrame *m_passwordPanel;
    QLineEdit *m_passwordBox;
    QLineEdit *m_passwordAgainBox;
    QLabel *m_passwordNoteBox;
    QFrame *m_questionPanel;
    QLineEdit *m_questionBox;
    QLineEdit *m_answerBox;
    QLabel *m_questionNoteBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
