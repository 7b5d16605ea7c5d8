#include "schedule/ui/ScheduleHelpDialog.h"

#include "parent/ui/PromptLook.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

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
    fillBackground(this, PromptLook::background());
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    setFont(verdana);

    m_headingLabel = new QLabel(QStringLiteral("How to Set the Schedule"), this);
    m_headingLabel->setObjectName(QStringLiteral("Label1"));
    m_headingLabel->setAccessibleName(m_headingLabel->text());
    QFont heading = verdana;
    heading.setPixelSize(16);
    heading.setBold(true);
    m_headingLabel->setFont(heading);
    setTextColour(m_headingLabel, PromptLook::heading());

    m_helpText = new QTextEdit(this);
    m_helpText->setObjectName(QStringLiteral("RichEdit1"));
    m_helpText->setAccessibleName(QStringLiteral("How to Set the Schedule"));
    m_helpText->setReadOnly(true);
    m_helpText->setAcceptRichText(false);
    m_helpText->setPlainText(helpLines().join(QLatin1Char('\n')));
    QPalette note = m_helpText->palette();
    setReadableColours(note, PromptLook::noteColour());
    note.setColor(QPalette::Base, PromptLook::noteColour());
    m_helpText->setPalette(note);
    m_helpText->setMinimumSize(392, 206);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setAccessibleName(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    m_okButton->setMinimumSize(80, 28);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 14);
    column->setSpacing(8);
    column->addWidget(m_headingLabel);
    column->addWidget(m_helpText, 1);
    column->addSpacing(4);
    column->addWidget(m_okButton, 0, Qt::AlignHCenter);
    startAt(this, QSize(424, 302));
}
