#include "update/ui/DownloadProgressWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/ui/FillBackground.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <climits>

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

    m_titleLabel = new QLabel(QStringLiteral("Downloading Safe Site List from Pellwick"), this);
    m_titleLabel->setObjectName(QStringLiteral("lblTitle"));
    m_titleLabel->setAccessibleName(m_titleLabel->text());
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Download progress"));
    m_progressBar->setTextVisible(false);

    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("lblProgress"));
    m_progressLabel->setAccessibleName(QStringLiteral("Progress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPixelSize(11);
    system.setBold(false);
    m_progressLabel->setFont(system);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    m_statusLabel->setAccessibleName(QStringLiteral("Status"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setFont(verdana(13, false));

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { cancelDownload(); }); });

    resize(designWidth, designHeight);
    placeControls();
    initialise();
}

void DownloadProgressWindow::initialise()
{
    m_cancelRequested = false;
}

void DownloadProgressWindow::cancelDownload()
{
    m_cancelRequested = true;
    hide();
    emit cancelClicked();
}

void DownloadProgressWindow::setProgress(quint32 position, quint32 maximum)
{
    while (maximum > quint32(INT_MAX) || position > quint32(INT_MAX)) {
        maximum /= 2;
        position /= 2;
    }
    m_progressBar->setMaximum(int(maximum));
    m_progressBar->setValue(int(position));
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
    m_titleLabel->setGeometry(8, 16, w - 8 - (designWidth - 478), 19);
    m_progressBar->setGeometry(24, 40, w - 24 - (designWidth - 459), 13);
    // Anchored left, right and bottom.
    m_progressLabel->setGeometry(14, h - (designHeight - 72), w - 14 - (designWidth - 484), 18);
    m_statusLabel->setGeometry(8, h - (designHeight - 78), w - 8 - (designWidth - 478), 26);
    // Anchored top and right.
    m_cancelButton->setGeometry(w - (designWidth - 206), 127, 73, 23);
}
