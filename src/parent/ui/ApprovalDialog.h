#pragma once

#include "parent/ui/PasswordDialog.h"

class QGroupBox;
class QRadioButton;

// "Approve Web Page": the password prompt with the kind of approval. A right password closes it
// with mrOk for rbOnce, mrYes for rbAll, mrIgnore for rbItem; the choice stays between showings.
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

protected:
    int approvedResult() const override;
};

extern ApprovalDialog *fApproveDlg;
