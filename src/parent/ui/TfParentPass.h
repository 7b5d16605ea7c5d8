#pragma once

#include <QDialog>

class TfParentPass : public QDialog {
    Q_OBJECT
public:
    explicit TfParentPass(QWidget *parent = nullptr);
};

extern TfParentPass *fParentPass;
