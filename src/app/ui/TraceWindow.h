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

    QListWidget *traceList() const { return m_traceList; }
    QPushButton *clearButton() const { return m_clearButton; }

    void clearTrace();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QListWidget *m_traceList;
    QPushButton *m_clearButton;
};
