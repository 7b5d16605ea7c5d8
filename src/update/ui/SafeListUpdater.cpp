#include "update/ui/SafeListUpdater.h"

#include "filter/SafeListFile.h"
#include "filter/ui/FilteredWindow.h"
#include "platform/ActivityLog.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/Installation.h"
#include "platform/NetworkState.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "update/Download.h"
#include "update/DownloadedList.h"
#include "update/ListLines.h"
#include "update/SafeListAge.h"
#include "update/SafeListRefresh.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>
#include <memory>

SafeListUpdater::SafeListUpdater(FilteredWindow &window)
    : m_window(window)
{
    SafeListRefresh::configure(m_downloader);
    // Beside the list, so the finished list is renamed into place on the same file system.
    DownloadSettings settings = m_downloader.settings();
    settings.spoolFileTemplate = listFile() + QStringLiteral(".XXXXXX");
    m_downloader.setSettings(settings);
    m_downloader.setProgressHandler([this](Download *download, quint32 progress, quint32 total,
                                           DownloadStatus status, const QString &statusText,
                                           const QString &elapsedTime, const QString &speed,
                                           const QString &estimatedTime) {
        handleDownloadProgress(download, progress, total, status, statusText, elapsedTime, speed,
                               estimatedTime);
    });
    m_downloader.setCompletionHandler([this](Download *download, QIODevice *stream, qint32 result) {
        handleDownloadComplete(download, stream, result);
    });
}

void SafeListUpdater::checkSafeListUpdate()
{
    // The question lets other events run, among them this window's next activation; that one
    // must not start a second check.
    if (m_window.updateChecked() || m_checking)
        return;
    // In the protected installation the daily update runs as root from a timer (wisplet-admin
    // update-safe-list --all); the child's account could not write the list anyway.
    if (Installation::isProtected()) {
        m_window.setUpdateChecked(true);
        return;
    }
    m_checking = true;
    const auto done = qScopeGuard([this] { m_checking = false; });
    if (!isOnline()) {
        // Closing the notice may activate the window again; once a window is enough.
        if (!m_offlineNoticeShown) {
            m_offlineNoticeShown = true;
            showMessage(QStringLiteral(
                "Sorry, cannot update Safe Site List. Please check internet connection."));
        }
        return;
    }
    if (SafeListAge::isOld(listFile(), Clock::instance().now()))
        startSafeListUpdate();
    m_window.setUpdateChecked(true);
}

bool SafeListUpdater::isOnline()
{
    // No waiting events are run first: the answer needs none here, and running them inside an
    // activation could free this very window, which a closed popup asks for with deleteLater.
    return NetworkState::instance().isOnline();
}

void SafeListUpdater::startSafeListUpdate()
{
    m_window.logEvent(QStringLiteral("start Download DWX SafeSite List"));
    if (Notices::instance().ask(
            QStringLiteral("OK to update the latest Safe Site List from Pellwick?"),
            QStringLiteral("Download Update File"),
            Notices::Buttons::YesNo) != Notices::Answer::Yes)
        return;
    if (!m_progressWindow && m_makeProgressWindow)
        m_progressWindow = m_makeProgressWindow();
    if (m_progressWindow) {
        m_progressWindow->setCancelRequested(false);
        m_progressWindow->progressBar()->setMinimum(0);
        m_progressWindow->progressBar()->setValue(0);
        m_progressWindow->progressBar()->setMaximum(100);
    }
    // Without a backup of this moment a failure could only bring back an older list, dated
    // today, so the current list stays and no download is made.
    m_backupMade = false;
    if (QFileInfo::exists(listFile())) {
        if (!copyListFile(listFile(), backupFile())) {
            showMessage(QStringLiteral(" Unable to download the dwxSafeSiteList at this time."));
            return;
        }
        m_backupMade = true;
    }
    m_window.setUpdateInProgress(true);
    m_downloader.start(Brand::safeListUrl());
    // Shown from the start, so Cancel is there even while the server has not answered yet.
    if (m_progressWindow && !m_downloader.transfers().isEmpty()) {
        centerOver(m_progressWindow, ownerWindow(m_progressWindow));
        m_progressWindow->show();
        if (!m_cancelConnection)
            m_cancelConnection =
                QObject::connect(m_progressWindow, &DownloadProgressWindow::cancelClicked,
                                 &m_downloader, [this] { cancelTransfers(); });
    }
}

void SafeListUpdater::cancelTransfers()
{
    const QList<Download *> running = m_downloader.transfers();
    for (Download *transfer : running)
        m_downloader.cancel(transfer);
}

bool SafeListUpdater::copyListFile(const QString &source, const QString &destination)
{
    if (!QFileInfo::exists(source))
        return true;
    // The destination is replaced in one step, never deleted first, so a failed copy leaves
    // it as it was.
    if (ListLines::copyFile(source, destination))
        return true;
    showMessage(QStringLiteral("An error occurred copying ") + source + QStringLiteral(" to ") +
                destination);
    return false;
}

void SafeListUpdater::safeListDownloadFailed()
{
    m_window.setUpdateInProgress(false);
    if (m_backupMade)
        copyListFile(backupFile(), listFile());
    if (Notices::instance().ask(QStringLiteral("Couldn't download safe list from DWX."),
                                QStringLiteral("Error"),
                                Notices::Buttons::RetryCancel) == Notices::Answer::Retry)
        startSafeListUpdate();
}

void SafeListUpdater::downloadFailed()
{
    if (ActivityLog *log = ActivityLog::current())
        log->updateResult(Clock::instance().now(), false,
                          QStringLiteral("Unable to download the safe site list."));
    safeListDownloadFailed();
    showMessage(QStringLiteral(" Unable to download the dwxSafeSiteList at this time."));
}

void SafeListUpdater::handleDownloadProgress(Download *download, quint32 progress, quint32 total,
                                             DownloadStatus status, const QString &,
                                             const QString &elapsedTime, const QString &speed,
                                             const QString &estimatedTime)
{
    const QString statusText = Downloader::statusText(status);
    if (DownloadProgressWindow *w = m_progressWindow) {
        if (!w->isVisible())
            centerOver(w, ownerWindow(w));
        if (progress != total)
            w->show();
        w->statusLabel()->setText(statusText);
        w->progressLabel()->setText(progressText(progress, estimatedTime));
        w->setProgress(progress, total);
    }
    m_window.logEvent(QStringLiteral("File Download Progress=") + QString::number(progress) +
                      QStringLiteral(" ElapsedTime=") + elapsedTime + QStringLiteral(" Speed=") +
                      speed + QStringLiteral(" EstimatedTime=") + estimatedTime +
                      QStringLiteral(" --- Status:") + statusText);
    if (m_progressWindow && m_progressWindow->cancelRequested())
        m_downloader.cancel(download);
}

void SafeListUpdater::handleDownloadComplete(Download *download, QIODevice *stream, qint32 result)
{
    m_window.logEvent(QStringLiteral("File Download Complete with result: ") +
                      Downloader::resultText(result));
    if (m_progressWindow)
        m_progressWindow->hide();
    if (result != 0) {
        if (download->bodyLimitReached())
            m_window.logEvent(QStringLiteral("Downloaded list refused: more than ") +
                              QString::number(SafeListRefresh::bodyLimitBytes) +
                              QStringLiteral(" bytes"));
        downloadFailed();
        return;
    }
    if (stream)
        m_window.logEvent(QStringLiteral("size of stream ") + QString::number(stream->size()));
    // No stream: the response announced an empty body, which is whole but no list.
    QString refusal = DownloadedList::responseRefusal(
        download->responseCode(), download->finalUrl(), !stream || download->bodyEndProven());
    std::unique_ptr<QTemporaryFile> body = download->takeSpoolFile();
    if (refusal.isEmpty() && (!stream || !body))
        refusal = QStringLiteral("empty body");
    if (!refusal.isEmpty()) {
        m_window.logEvent(QStringLiteral("Downloaded list refused: ") + refusal);
        downloadFailed();
        return;
    }
    // Reading, checking, writing and indexing grow with the list, so they run on a thread of
    // their own; the window goes on meanwhile and the update stays in progress.
    body->setAutoRemove(false);
    body->close();
    const QString bodyFile = QFileInfo(body->fileName()).absoluteFilePath();
    body.reset();
    const QString target = QFileInfo(listFile()).absoluteFilePath();
    QPointer<Downloader> context(&m_downloader);
    QThread *worker = QThread::create([bodyFile, target, context, this] {
        auto outcome = std::make_shared<DownloadedList::Outcome>(
            DownloadedList::checkAndSave(bodyFile, target));
        // Dropped when the window has gone in the meantime.
        QMetaObject::invokeMethod(
            context, [this, outcome] { applyCheckedList(*outcome); }, Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void SafeListUpdater::applyCheckedList(DownloadedList::Outcome &outcome)
{
    if (!outcome.refusal.isEmpty()) {
        m_window.logEvent(QStringLiteral("Downloaded list refused: ") + outcome.refusal);
        downloadFailed();
        return;
    }
    m_window.logEvent(QStringLiteral("size of downloaded data ") +
                      QString::number(outcome.lineCount));
    m_window.safeSites().assign(std::move(outcome.list));
    if (ActivityLog *log = ActivityLog::current())
        log->updateResult(Clock::instance().now(), outcome.saved,
                          outcome.saved
                              ? QString::number(outcome.lineCount) + QStringLiteral(" lines")
                              : QStringLiteral("Could not save the Pellwick safe site list."));
    if (!outcome.saved)
        showMessage(QStringLiteral("Could not save the Pellwick safe site list."));
    // Cleared even after a failed save: the old file is whole and may be loaded again.
    m_window.setUpdateInProgress(false);
}

void SafeListUpdater::ageListFile()
{
    setFileDate(listFile(), Clock::instance().now().addDays(-1000));
}

void SafeListUpdater::testDownload()
{
    startSafeListUpdate();
}

void SafeListUpdater::setFileDate(const QString &fileName, const QDateTime &when)
{
    if (!FileTimes::setLastModified(fileName, when))
        throw Failure(QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\"."));
}

QString SafeListUpdater::progressText(quint32 progress, const QString &estimatedTime)
{
    quint32 kilobytes = progress / 1000;
    const quint32 rest = progress % 1000;
    if (rest > 500 || (rest == 500 && kilobytes % 2 == 1))
        ++kilobytes;
    return QString::number(kilobytes) + QStringLiteral(" KB loaded ") +
           QStringLiteral(" Time Left ") + estimatedTime;
}
