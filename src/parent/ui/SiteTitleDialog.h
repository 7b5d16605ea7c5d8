#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Enter Title": the title of a site the parent adds; OK only with a title that is not blank.
class SiteTitleDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteTitleDialog(QWidget *parent = nullptr);

    QFrame *bevel() const { return m_bevel; }
    QLabel *promptLabel() const { return m_promptLabel; }
    QLineEdit *titleBox() const { return m_titleBox; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void clearTitle();
    void confirmTitle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *m_bevel;
    QLabel *m_promptLabel;
    QLineEdit *m_titleBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
