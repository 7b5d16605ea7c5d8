#pragma once

#include <QDialog>

class TfGetPass : public QDialog {
    Q_OBJECT
public:
    explicit TfGetPass(QWidget *parent = nullptr);
};

extern TfGetPass *fGetPass;
