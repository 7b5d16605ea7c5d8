#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The debug window: shows the trace lines while it is open.
class TraceWindow : public QDialog {
    Q_OBJECT
public:
    explicit TraceWindow(QWidget *parent = nullptr);
    ~TraceWindow() override;

    QListWidget *lbEventLog;
    QPushButton *Button1;

    void clearTrace();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

extern TraceWindow *fDebugWindow;
