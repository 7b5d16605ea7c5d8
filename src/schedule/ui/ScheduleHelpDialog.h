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

    QLabel *Label1;
    QTextEdit *RichEdit1;
    QPushButton *Button1;

    // The text of RichEdit1, line by line, blanks at line ends included.
    static QStringList helpLines();
};

extern ScheduleHelpDialog *fHelpSched;
