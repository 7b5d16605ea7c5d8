#pragma once

#include <QDialog>

class TfPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfPasswordDlg(QWidget *parent = nullptr);
};

extern TfPasswordDlg *fPasswordDlg;
