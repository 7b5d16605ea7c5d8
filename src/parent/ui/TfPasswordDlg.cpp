#include "parent/ui/TfPasswordDlg.h"

TfPasswordDlg *fPasswordDlg = nullptr;

TfPasswordDlg::TfPasswordDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPasswordDlg"));
    setWindowTitle(QStringLiteral("Safety Check"));
}
