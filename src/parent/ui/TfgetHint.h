#pragma once

#include <QDialog>

class TfgetHint : public QDialog {
    Q_OBJECT
public:
    explicit TfgetHint(QWidget *parent = nullptr);
};

extern TfgetHint *fGetHint;
