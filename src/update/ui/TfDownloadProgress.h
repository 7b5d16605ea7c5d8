#pragma once

#include <QDialog>

class TfDownloadProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfDownloadProgress(QWidget *parent = nullptr);
};

extern TfDownloadProgress *fDownloadProgress;
