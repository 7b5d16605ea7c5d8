#include "update/ui/DownloadProgressWindow.h"

#include "platform/HandlerGuard.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <climits>

namespace {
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
    m_titleLabel->setWordWrap(true);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Download progress"));
    m_progressBar->setTextVisible(false);

    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("lblProgress"));
    // A screen reader reads the label's changing text as its name; what it is, is its description.
    m_progressLabel->setAccessibleDescription(QStringLiteral("Progress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPixelSize(11);
    system.setBold(false);
    m_progressLabel->setFont(system);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    m_statusLabel->setAccessibleDescription(QStringLiteral("Status"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setFont(verdana(13, false));

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { cancelDownload(); }); });

    m_progressBar->setFixedHeight(13);
    m_cancelButton->setMinimumSize(73, 23);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 6, 6);
    column->setSpacing(5);
    column->addWidget(m_titleLabel);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 19, 0);
    bar->addWidget(m_progressBar);
    column->addLayout(bar);
    column->addStretch(1);
    column->addWidget(m_progressLabel);
    column->addWidget(m_statusLabel);
    column->addSpacing(4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    startAt(this, QSize(484, 156));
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
