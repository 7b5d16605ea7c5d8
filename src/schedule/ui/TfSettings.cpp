#include "schedule/ui/TfSettings.h"

#include <QTimer>

TfSettings *fSettings = nullptr;

TfSettings::TfSettings(QWidget *parent) : QDialog(parent), timerSched(new QTimer(this))
{
    setObjectName(QStringLiteral("fSettings"));
    setWindowTitle(QStringLiteral("Wisplet Settings"));
    timerSched->setObjectName(QStringLiteral("timerSched"));
    timerSched->setInterval(30000);
    connect(timerSched, &QTimer::timeout, this, [this] {
        CheckSchedule();
        UpdateExtensionDisplay();
    });
    timerSched->start();
}

// Placeholders until the schedule is built.
void TfSettings::CheckSchedule() {}
void TfSettings::UpdateExtensionDisplay() {}
