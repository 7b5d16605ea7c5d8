#pragma once

#include "parent/Approval.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// "Unknown Web Page": tells the child that a page is not known and lets an adult approve it.
// Closes with mrOk once an adult approved the page (approval() says how) or with mrCancel.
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

    void askForApproval();
    // What was approved; Refused until the approval dialog closes with a right password.
    Approval approval() const { return m_approval; }

private:
    Approval m_approval = Approval::Refused;
};

extern UnknownPageDialog *fParentPass;
