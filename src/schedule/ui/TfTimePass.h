#pragma once

#include <QDialog>

class TfTimePass : public QDialog {
    Q_OBJECT
public:
    explicit TfTimePass(QWidget *parent = nullptr);
};

extern TfTimePass *fTimePass;
