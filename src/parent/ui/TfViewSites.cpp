#include "parent/ui/TfViewSites.h"

TfViewSites *fViewSites = nullptr;

TfViewSites::TfViewSites(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fViewSites"));
    setWindowTitle(QStringLiteral("View Allowed Sites"));
}
