#pragma once

#include "parent/ui/ButtonsOnlyDialog.h"

#include <optional>

class ParentAccess;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Security Check": shows the security question and takes the answer. The answer is checked
// against the store it is given (m_access); on the right one the dialog closes with mrOk and holds
// the password for its caller.
class SecurityQuestionDialog : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit SecurityQuestionDialog(QWidget *parent = nullptr);

    QLabel *headingLabel() const { return m_headingLabel; }
    QLabel *subHeadingLabel() const { return m_subHeadingLabel; }
    QFrame *questionPanel() const { return m_questionPanel; }
    QLabel *questionCaption() const { return m_questionCaption; }
    QLabel *questionLabel() const { return m_questionLabel; }
    QLineEdit *answerBox() const { return m_answerBox; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // Where the expected answer lives (sealed in the stored values); set before each showing.
    const ParentAccess *access() const { return m_access; }
    void setAccess(const ParentAccess *value) { m_access = value; }

    void clearFields();
    void checkAnswer();
    // The password the right answer opened, after an OK.
    const std::optional<QString> &revealedPassword() const { return m_revealed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_revealed;

    QLabel *m_headingLabel;
    QLabel *m_subHeadingLabel;
    QFrame *m_questionPanel;
    QLabel *m_questionCaption;
    QLabel *m_questionLabel;
    QLineEdit *m_answerBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    const ParentAccess *m_access = nullptr;
};
