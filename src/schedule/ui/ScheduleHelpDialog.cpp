#include "schedule/ui/ScheduleHelpDialog.h"

#include "parent/ui/PromptLook.h"
#include "platform/ui/FillBackground.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

ScheduleHelpDialog *fHelpSched = nullptr;

QStringList ScheduleHelpDialog::helpLines()
{
    return {QStringLiteral("On this screen you can prevent Wisplet from being used at "),
            QStringLiteral("specific times during the week. "),
            QString(),
            QStringLiteral("Select the block of time you want to set by dragging your "),
            QStringLiteral("mouse on the schedule, then click a button to Allow, "),
            QStringLiteral("or Disallow."),
            QString(),
            QStringLiteral("You may also double-click a time slot to change it. "),
            QString(),
            QStringLiteral("When time runs out, Wisplet will prompt you to enter a "),
            QStringLiteral("password to extend your time by up to 60 minutes. "),
            QString(),
            QString(),
            QString(),
            QString()};
}

ScheduleHelpDialog::ScheduleHelpDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fHelpSched"));
    setWindowTitle(QStringLiteral("How to Set the Schedule"));
    setFixedSize(424, 302);
    fillBackground(this, PromptLook::background());
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    setFont(verdana);

    Label1 = new QLabel(QStringLiteral("How to Set the Schedule"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    QFont heading = verdana;
    heading.setPixelSize(16);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label1->setGeometry(16, 10, 392, 24);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(QStringLiteral("How to Set the Schedule"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setPlainText(helpLines().join(QLatin1Char('\n')));
    RichEdit1->setStyleSheet(QStringLiteral("background-color: rgb(233, 218, 150);"));
    RichEdit1->setGeometry(16, 42, 392, 206);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("OK"));
    Button1->setDefault(true);
    Button1->setGeometry(172, 260, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
