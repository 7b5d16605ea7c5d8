#include "parent/ui/TfParentPass.h"

TfParentPass *fParentPass = nullptr;

TfParentPass::TfParentPass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fParentPass"));
    setWindowTitle(QStringLiteral("Unknown Web Page"));
}
