#pragma once

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Time is Up!": shown by the schedule check when the hour is disallowed. The parent grants
// more minutes with the password (OK, AllowedUntil set), or Exit closes it with Cancel and the
// program ends.
class TimeUpDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeUpDialog(QWidget *parent = nullptr);

    // Minutes box back to "15", password box emptied.
    void resetPrompt();
    // Grants Minutes from now when the password box holds the parent password.
    void tryExtend(int Minutes);
    void continueWithExtraTime();

    // The end of the granted time, read by the check after OK.
    QDateTime AllowedUntil;

    QLabel *Image1;
    QLabel *lblWarning;
    QLabel *Label3;
    QLabel *Label2;
    QLabel *Label4;
    QComboBox *cbTime;
    QLabel *Label1;
    QLabel *lblAction;
    QLineEdit *edPassword;
    QLabel *lblForgot;
    QPushButton *btnContinue;
    QPushButton *bbtnCancel;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TimeUpDialog *fTimePass;
