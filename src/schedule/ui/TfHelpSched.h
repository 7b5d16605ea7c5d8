#pragma once

#include <QDialog>

class TfHelpSched : public QDialog {
    Q_OBJECT
public:
    explicit TfHelpSched(QWidget *parent = nullptr);
};

extern TfHelpSched *fHelpSched;
