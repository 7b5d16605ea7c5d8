#pragma once

#include "parent/ui/ButtonsOnlyDialog.h"

#include <optional>

class ParentAccess;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Security Check": shows the security question and takes the answer. The answer is checked
// against the store it is given (FAccess); on the right one the dialog closes with mrOk and holds
// the password for its caller.
class SecurityQuestionDialog : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit SecurityQuestionDialog(QWidget *parent = nullptr);

    QLabel *Label2;
    QLabel *Label3;
    QFrame *Panel2;
    QLabel *Label1;
    QLabel *lblQuestion;
    QLineEdit *edHintA;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Where the expected answer lives (sealed in the stored values); set before each showing.
    const ParentAccess *FAccess = nullptr;

    void clearFields();
    void checkAnswer();
    // The password the right answer opened, after an OK.
    const std::optional<QString> &revealedPassword() const { return m_revealed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_revealed;
};

extern SecurityQuestionDialog *fGetHint;
