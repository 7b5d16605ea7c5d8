#pragma once

#include "parent/Approval.h"
#include "parent/ui/PasswordDialog.h"

class QGroupBox;
class QRadioButton;

// "Approve Web Page": the password prompt with the kind of approval. A right password closes it
// with mrOk; approval() tells the kind chosen (rbOnce, rbAll or rbItem), which stays between
// showings.
class ApprovalDialog : public PasswordDialog {
    Q_OBJECT
public:
    explicit ApprovalDialog(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QRadioButton *rbAll;
    QRadioButton *rbItem;
    QRadioButton *rbOnce;
    QLabel *Label2;
    QLabel *Image1;

    // The kind of approval the radio buttons show.
    Approval approval() const;
};

extern ApprovalDialog *fApproveDlg;
