#include "schedule/ui/TfHelpSched.h"

TfHelpSched *fHelpSched = nullptr;

TfHelpSched::TfHelpSched(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fHelpSched"));
    setWindowTitle(QStringLiteral("How to Set the Schedule"));
}
