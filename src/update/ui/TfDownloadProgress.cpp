#include "update/ui/TfDownloadProgress.h"

TfDownloadProgress *fDownloadProgress = nullptr;

TfDownloadProgress::TfDownloadProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fDownloadProgress"));
    setWindowTitle(QStringLiteral("Update Safe Site List"));
}
