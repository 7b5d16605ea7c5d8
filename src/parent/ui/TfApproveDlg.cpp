#include "parent/ui/TfApproveDlg.h"

TfApproveDlg *fApproveDlg = nullptr;

TfApproveDlg::TfApproveDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fApproveDlg"));
    setWindowTitle(QStringLiteral("Approve Web Page"));
}
