#include "update/ui/DownloadProgressWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/ui/FillBackground.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <climits>

DownloadProgressWindow *fDownloadProgress = nullptr;

namespace {
// The client area the positions below were laid out in.
constexpr int designWidth = 484;
constexpr int designHeight = 156;

QFont verdana(int pixels, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

DownloadProgressWindow::DownloadProgressWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fDownloadProgress"));
    setWindowTitle(QStringLiteral("Update Safe Site List"));
    setAccessibleName(windowTitle());
    setFont(verdana(16, true));
    fillBackground(this, QColor(220, 239, 59));

    lblTitle = new QLabel(QStringLiteral("Downloading Safe Site List from Pellwick"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAccessibleName(lblTitle->text());
    lblTitle->setAlignment(Qt::AlignCenter);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Download progress"));
    ProgressBar->setTextVisible(false);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAccessibleName(QStringLiteral("Progress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPixelSize(11);
    system.setBold(false);
    lblProgress->setFont(system);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAccessibleName(QStringLiteral("Status"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setFont(verdana(13, false));

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { cancelDownload(); }); });

    resize(designWidth, designHeight);
    placeControls();
    initialise();
}

void DownloadProgressWindow::initialise()
{
    cancelRequested = false;
}

void DownloadProgressWindow::cancelDownload()
{
    cancelRequested = true;
    hide();
}

void DownloadProgressWindow::setProgress(quint32 position, quint32 maximum)
{
    while (maximum > quint32(INT_MAX) || position > quint32(INT_MAX)) {
        maximum /= 2;
        position /= 2;
    }
    ProgressBar->setMaximum(int(maximum));
    ProgressBar->setValue(int(position));
}

void DownloadProgressWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void DownloadProgressWindow::placeControls()
{
    const int w = width();
    const int h = height();
    // Anchored left, top and right.
    lblTitle->setGeometry(8, 16, w - 8 - (designWidth - 478), 19);
    ProgressBar->setGeometry(24, 40, w - 24 - (designWidth - 459), 13);
    // Anchored left, right and bottom.
    lblProgress->setGeometry(14, h - (designHeight - 72), w - 14 - (designWidth - 484), 18);
    lblStatus->setGeometry(8, h - (designHeight - 78), w - 8 - (designWidth - 478), 26);
    // Anchored top and right.
    btnCancel->setGeometry(w - (designWidth - 206), 127, 73, 23);
}
