#pragma once

#include "parent/ui/TfPasswordDlg.h"

class QGroupBox;
class QRadioButton;

// "Approve Web Page": the password prompt with the kind of approval. A right password closes it
// with mrOk for rbOnce, mrYes for rbAll, mrIgnore for rbItem; the choice stays between showings.
class TfApproveDlg : public TfPasswordDlg {
    Q_OBJECT
public:
    explicit TfApproveDlg(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QRadioButton *rbAll;
    QRadioButton *rbItem;
    QRadioButton *rbOnce;
    QLabel *Label2;
    QLabel *Image1;

protected:
    int approvedResult() const override;
};

extern TfApproveDlg *fApproveDlg;
