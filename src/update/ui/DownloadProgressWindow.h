#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The one progress window of the safe list update, shared by every browser window. Modeless;
// its Cancel button records the wish, hides the window and tells the running updates at once
// (cancelClicked), so a transfer that is waiting for a silent server stops too.
class DownloadProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit DownloadProgressWindow(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    bool cancelRequested() const { return m_cancelRequested; }
    void setCancelRequested(bool value) { m_cancelRequested = value; }

    void initialise();
    void cancelDownload();

    // The bar's range and position from a report's byte counts, which may exceed an int.
    void setProgress(quint32 position, quint32 maximum);

signals:
    void cancelClicked();

private:
    QLabel *m_titleLabel;
    QProgressBar *m_progressBar;
    QLabel *m_progressLabel;
    QLabel *m_statusLabel;
    QPushButton *m_cancelButton;
    bool m_cancelRequested = false;
};
