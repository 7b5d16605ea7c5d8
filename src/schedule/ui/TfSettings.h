#pragma once

#include <QDialog>

class QTimer;

// The parent's settings window; it owns the schedule and its enforcement timer.
class TfSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfSettings(QWidget *parent = nullptr);

    // The enforcement step, run on every tick and at each activation of the main window.
    void CheckSchedule();
    void UpdateExtensionDisplay();

    QTimer *timerSched;
};

extern TfSettings *fSettings;
