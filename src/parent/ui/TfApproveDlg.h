#pragma once

#include <QDialog>

class TfApproveDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfApproveDlg(QWidget *parent = nullptr);
};

extern TfApproveDlg *fApproveDlg;
