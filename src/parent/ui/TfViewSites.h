#pragma once

#include <QDialog>

class TfViewSites : public QDialog {
    Q_OBJECT
public:
    explicit TfViewSites(QWidget *parent = nullptr);
};

extern TfViewSites *fViewSites;
