#include "parent/ui/TdlgGetTitle.h"

TdlgGetTitle *dlgGetTitle = nullptr;

TdlgGetTitle::TdlgGetTitle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgGetTitle"));
    setWindowTitle(QStringLiteral("Enter Title"));
}
