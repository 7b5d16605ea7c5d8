#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// "Unknown Web Page": tells the child that a page is not known and lets an adult approve it.
// Closes with the result of the approval dialog (mrOk, mrYes, mrIgnore) or with mrCancel.
// The asker creates one for each question and sets lblURL before showing it.
class UnknownPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnknownPageDialog(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *lblWarning;
    QFrame *Panel1;
    QLabel *lblURL;
    QLabel *Label2;
    QTextEdit *RichEdit1;
    QPushButton *btnApprove;
    QPushButton *btnCancel;

    void btnApproveClick();
};

extern UnknownPageDialog *fParentPass;
