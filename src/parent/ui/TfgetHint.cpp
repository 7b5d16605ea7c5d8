#include "parent/ui/TfgetHint.h"

TfgetHint *fGetHint = nullptr;

TfgetHint::TfgetHint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fGetHint"));
    setWindowTitle(QStringLiteral("Security Check"));
}
