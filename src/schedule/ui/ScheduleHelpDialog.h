#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

// "How to Set the Schedule": a borderless help window on top of the others, opened modally by
// the settings window's Help button; its OK button closes it.
class ScheduleHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScheduleHelpDialog(QWidget *parent = nullptr);

    QLabel *headingLabel() const { return m_headingLabel; }
    QTextEdit *helpText() const { return m_helpText; }
    QPushButton *okButton() const { return m_okButton; }

    // The text of m_helpText, line by line, blanks at line ends included.
    static QStringList helpLines();

private:
    QLabel *m_headingLabel;
    QTextEdit *m_helpText;
    QPushButton *m_okButton;
};
