#include "parent/ui/TfGetPass.h"

TfGetPass *fGetPass = nullptr;

TfGetPass::TfGetPass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fGetPass"));
    setWindowTitle(QStringLiteral("Set Wisplet Password"));
}
