#pragma once

#include "parent/Approval.h"
#include "parent/ui/PasswordDialog.h"

class QGroupBox;
class QRadioButton;

// "Approve Web Page": the password prompt with the kind of approval. A right password closes it
// with mrOk; approval() tells the kind chosen (m_siteForThisRunChoice, m_siteAlwaysChoice or
// m_thisPageChoice), which stays between showings.
class ApprovalDialog : public PasswordDialog {
    Q_OBJECT
public:
    explicit ApprovalDialog(QWidget *parent = nullptr);

    QGroupBox *approvalKindBox() const { return m_approvalKindBox; }
    QRadioButton *siteAlwaysChoice() const { return m_siteAlwaysChoice; }
    QRadioButton *thisPageChoice() const { return m_thisPageChoice; }
    QRadioButton *siteForThisRunChoice() const { return m_siteForThisRunChoice; }
    QLabel *untilClosedNote() const { return m_untilClosedNote; }
    QLabel *pictureLabel() const { return m_pictureLabel; }

    // The kind of approval the radio buttons show.
    Approval approval() const;

private:
    QGroupBox *m_approvalKindBox;
    QRadioButton *m_siteAlwaysChoice;
    QRadioButton *m_thisPageChoice;
    QRadioButton *m_siteForThisRunChoice;
    QLabel *m_untilClosedNote;
    QLabel *m_pictureLabel;
};
