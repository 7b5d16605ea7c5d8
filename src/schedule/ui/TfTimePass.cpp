#include "schedule/ui/TfTimePass.h"

TfTimePass *fTimePass = nullptr;

TfTimePass::TfTimePass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fTimePass"));
    setWindowTitle(QStringLiteral("Time is Up!"));
}
