#pragma once

#include <QDateTime>
#include <QDialog>
#include <memory>
#include <vector>

#include "schedule/TimeUpPrompt.h"

class PageHold;
class QComboBox;
class QTimer;
class LinkButton;
class QLabel;
class QLineEdit;
class QPushButton;
class SecurityQuestionDialog;

// "Time is Up!": shown by the schedule check when the hour is disallowed. The parent grants
// more minutes with the password (OK, m_allowedUntil set), or Exit closes it with Cancel and the
// program ends.
class TimeUpDialog : public QDialog, public TimeUpPrompt {
    Q_OBJECT
public:
    explicit TimeUpDialog(QWidget *parent = nullptr);
    ~TimeUpDialog() override;

    // TimeUpPrompt: reset, centred, shown modally; the granted end after OK.
    std::optional<QDateTime> askForMoreTime() override;

    // Minutes box back to "15", password box emptied.
    void resetPrompt();
    // Grants Minutes from now when the password box holds the parent password.
    void tryExtend(int minutes);
    void continueWithExtraTime();

    // A prompt nobody answers for this long closes as Exit does, and the program ends.
    static constexpr int unansweredLimitSecs = 2 * 60;

    // The forgotten-password window the link opens (created after this one).
    void setSecurityQuestionDialog(SecurityQuestionDialog *dialog)
    {
        m_securityQuestionDialog = dialog;
    }

    // The end of the granted time, read by the check after OK.
    QDateTime allowedUntil() const { return m_allowedUntil; }
    void setAllowedUntil(const QDateTime &value) { m_allowedUntil = value; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QLabel *warningLabel() const { return m_warningLabel; }
    QLabel *closingLabel() const { return m_closingLabel; }
    QLabel *moreTimeLabel() const { return m_moreTimeLabel; }
    QLabel *extendLabel() const { return m_extendLabel; }
    QComboBox *minutesBox() const { return m_minutesBox; }
    QLabel *minutesLabel() const { return m_minutesLabel; }
    QLabel *actionLabel() const { return m_actionLabel; }
    QLineEdit *passwordBox() const { return m_passwordBox; }
    LinkButton *forgotPasswordLink() const { return m_forgotPasswordLink; }
    QPushButton *continueButton() const { return m_continueButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Closing with OK (a grant) brings every page back; any other end keeps them held, as the
    // program is ending.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeIfUnanswered();

    SecurityQuestionDialog *m_securityQuestionDialog = nullptr;
    QDateTime m_allowedUntil;
    // Reset by each key typed in the prompt: someone is answering.
    QDateTime m_lastAnswerAt;
    QTimer *m_unansweredTimer;
    // Every page, held while the prompt waits: nothing plays, moves or shows behind it.
    std::vector<std::unique_ptr<PageHold>> m_pageHolds;
    QLabel *m_pictureLabel;
    QLabel *m_warningLabel;
    QLabel *m_closingLabel;
    QLabel *m_moreTimeLabel;
    QLabel *m_extendLabel;
    QComboBox *m_minutesBox;
    QLabel *m_minutesLabel;
    QLabel *m_actionLabel;
    QLineEdit *m_passwordBox;
    LinkButton *m_forgotPasswordLink;
    QPushButton *m_continueButton;
    QPushButton *m_cancelButton;
};
