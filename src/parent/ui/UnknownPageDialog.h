#pragma once

#include "parent/Approval.h"

#include <QDialog>

class ApprovalDialog;
class QFrame;
class QLabel;
class QPushButton;

// "Unknown Web Page": tells the child that a page is not known and lets an adult approve it.
// Closes with mrOk once an adult approved the page (approval() says how) or with mrCancel.
// The asker creates one for each question and sets m_addressLabel before showing it.
class UnknownPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnknownPageDialog(QWidget *parent = nullptr);

    QLabel *pictureLabel() const { return m_pictureLabel; }
    QLabel *warningLabel() const { return m_warningLabel; }
    QFrame *addressPanel() const { return m_addressPanel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *passwordNeededLabel() const { return m_passwordNeededLabel; }
    QLabel *explanationText() const { return m_explanationText; }
    QPushButton *approveButton() const { return m_approveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *askLaterButton() const { return m_askLaterButton; }
    // Closed with "Ask later": refused now, kept as a request for a parent.
    bool askedLater() const { return m_askedLater; }

    // The approval dialog that Approve It opens.
    void setApprovalDialog(ApprovalDialog *dialog) { m_approvalDialog = dialog; }
    void askForApproval();
    // What was approved; Refused until the approval dialog closes with a right password.
    Approval approval() const { return m_approval; }

private:
    ApprovalDialog *m_approvalDialog = nullptr;
    Approval m_approval = Approval::Refused;
    bool m_askedLater = false;

    QLabel *m_pictureLabel;
    QLabel *m_warningLabel;
    QFrame *m_addressPanel;
    QLabel *m_addressLabel;
    QLabel *m_passwordNeededLabel;
    QLabel *m_explanationText;
    QPushButton *m_approveButton;
    QPushButton *m_cancelButton;
    QPushButton *m_askLaterButton;
};
