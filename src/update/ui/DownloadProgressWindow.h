#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The one progress window of the safe list update, shared by every browser window. Modeless;
// its Cancel button only records the wish and hides the window, and the update acts on it at
// its next progress report.
class DownloadProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit DownloadProgressWindow(QWidget *parent = nullptr);

    QLabel *lblTitle;
    QProgressBar *ProgressBar;
    QLabel *lblProgress;
    QLabel *lblStatus;
    QPushButton *btnCancel;

    bool cancelRequested = false;

    void initialise();
    void cancelDownload();

    // The bar's range and position from a report's byte counts, which may exceed an int.
    void setProgress(quint32 position, quint32 maximum);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();
};

extern DownloadProgressWindow *fDownloadProgress;
