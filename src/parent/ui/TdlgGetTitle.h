#pragma once

#include <QDialog>

class TdlgGetTitle : public QDialog {
    Q_OBJECT
public:
    explicit TdlgGetTitle(QWidget *parent = nullptr);
};

extern TdlgGetTitle *dlgGetTitle;
