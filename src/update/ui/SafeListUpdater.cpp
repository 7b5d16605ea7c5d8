#include "update/ui/SafeListUpdater.h"

#include "filter/SafeListFile.h"
#include "filter/ui/FilteredWindow.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/NetworkState.h"
#include "platform/Notices.h"
#include "platform/ui/CenterOnScreen.h"
#include "update/DownloadedList.h"
#include "update/ListLines.h"
#include "update/SafeListAge.h"
#include "update/Download.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

SafeListUpdater::SafeListUpdater(FilteredWindow &window)
    : m_window(window)
{
    ListDownloader.TimeOut = 0;
    ListDownloader.Codepage = Downloader::TCodePageOption::Ansi;
    ListDownloader.Method = Downloader::TBindVerbOption::Get;
    ListDownloader.Options = Downloader::Asynchronous | Downloader::AsyncStorage |
                             Downloader::NoWriteCache | Downloader::Pragma_No_Cache;
    ListDownloader.UrlEncode = {};
    ListDownloader.Security = {};
    ListDownloader.Range = {};
    ListDownloader.AdditionalHeader = {
        QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    ListDownloader.UserAgent = QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Win32)");
    ListDownloader.OnProgress = [this](Download *Sender, quint32 ulProgress,
                                       quint32 ulProgressMax, quint32 ulStatusCode,
                                       const QString &szStatusText, const QString &ElapsedTime,
                                       const QString &Speed, const QString &EstimatedTime) {
        handleDownloadProgress(Sender, ulProgress, ulProgressMax, ulStatusCode, szStatusText,
                               ElapsedTime, Speed, EstimatedTime);
    };
    ListDownloader.OnComplete = [this](Download *Sender, QIODevice *Stream, qint32 Result) {
        handleDownloadComplete(Sender, Stream, Result);
    };
}

void SafeListUpdater::checkSafeListUpdate()
{
    // The question lets other events run, among them this window's next activation; that one
    // must not start a second check.
    if (m_window.updateChecked || m_checking)
        return;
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
    m_window.updateChecked = true;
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
    if (fDownloadProgress) {
        fDownloadProgress->cancelRequested = false;
        fDownloadProgress->ProgressBar->setMinimum(0);
        fDownloadProgress->ProgressBar->setValue(0);
        fDownloadProgress->ProgressBar->setMaximum(100);
    }
    m_window.updateInProgress = true;
    copyListFile(listFile(), backupFile());
    ListDownloader.start(Brand::safeListUrl());
}

void SafeListUpdater::copyListFile(const QString &Source, const QString &Destination)
{
    if (!QFileInfo::exists(Source))
        return;
    // The destination is replaced in one step, never deleted first, so a failed copy leaves
    // it as it was.
    QList<QByteArray> lines;
    if (!ListLines::readFile(Source, lines) || !ListLines::writeFile(Destination, lines))
        showMessage(QStringLiteral("An error occurred copying ") + Source + QStringLiteral(" to ") +
                    Destination);
}

void SafeListUpdater::safeListDownloadFailed()
{
    m_window.updateInProgress = false;
    copyListFile(backupFile(), listFile());
    if (Notices::instance().ask(QStringLiteral("Couldn't download safe list from DWX."),
                                QStringLiteral("Error"),
                                Notices::Buttons::RetryCancel) == Notices::Answer::Retry)
        startSafeListUpdate();
}

void SafeListUpdater::downloadFailed()
{
    safeListDownloadFailed();
    showMessage(QStringLiteral(" Unable to download the dwxSafeSiteList at this time."));
}

void SafeListUpdater::handleDownloadProgress(Download *Sender, quint32 ulProgress,
                                             quint32 ulProgressMax, quint32 ulStatusCode,
                                             const QString &, const QString &ElapsedTime,
                                             const QString &Speed, const QString &EstimatedTime)
{
    const QString status = Downloader::statusText(ulStatusCode);
    if (DownloadProgressWindow *w = fDownloadProgress) {
        centerOnScreen(w);
        if (ulProgress != ulProgressMax)
            w->show();
        w->lblStatus->setText(status);
        w->lblProgress->setText(progressText(ulProgress, EstimatedTime));
        w->setProgress(ulProgress, ulProgressMax);
    }
    m_window.logEvent(QStringLiteral("File Download Progress=") + QString::number(ulProgress) +
                      QStringLiteral(" ElapsedTime=") + ElapsedTime + QStringLiteral(" Speed=") +
                      Speed + QStringLiteral(" EstimatedTime=") + EstimatedTime +
                      QStringLiteral(" --- Status:") + status);
    if (fDownloadProgress && fDownloadProgress->cancelRequested)
        ListDownloader.cancel(Sender);
}

void SafeListUpdater::handleDownloadComplete(Download *Sender, QIODevice *Stream, qint32 Result)
{
    m_window.logEvent(QStringLiteral("File Download Complete with result: ") +
                      Downloader::resultText(Result));
    if (fDownloadProgress)
        fDownloadProgress->hide();
    if (Result != 0) {
        downloadFailed();
        return;
    }
    QByteArray content;
    if (Stream) {
        m_window.logEvent(QStringLiteral("size of stream ") + QString::number(Stream->size()));
        const qint64 position = Stream->pos();
        Stream->seek(0);
        content = Stream->readAll();
        Stream->seek(position);
    }
    const QList<QByteArray> lines = ListLines::split(content);
    if (Stream)
        m_window.logEvent(QStringLiteral("size of downloaded data ") +
                          QString::number(lines.size()));
    const QString refusal =
        DownloadedList::refusal(Sender->responseCode(), Sender->finalUrl(), Stream, content);
    if (!refusal.isEmpty()) {
        m_window.logEvent(QStringLiteral("Downloaded list refused: ") + refusal);
        downloadFailed();
        return;
    }
    // The same reading as the list file's, so the list in memory is what a load would give.
    m_window.FSafeSites.assign(SafeListFile::parse(ListLines::join(lines)));
    if (!ListLines::writeFile(listFile(), lines))
        showMessage(QStringLiteral("Could not save the Pellwick safe site list."));
    // Cleared even after a failed save: the old file is whole and may be loaded again.
    m_window.updateInProgress = false;
}

void SafeListUpdater::ageListFile()
{
    setFileDate(listFile(), Clock::instance().now().addDays(-1000));
}

void SafeListUpdater::testDownload()
{
    startSafeListUpdate();
}

void SafeListUpdater::setFileDate(const QString &FileName, const QDateTime &When)
{
    if (!FileTimes::setLastModified(FileName, When))
        throw Failure(QStringLiteral("Cannot open file \"") + FileName + QStringLiteral("\"."));
}

QString SafeListUpdater::progressText(quint32 ulProgress, const QString &EstimatedTime)
{
    quint32 kilobytes = ulProgress / 1000;
    const quint32 rest = ulProgress % 1000;
    if (rest > 500 || (rest == 500 && kilobytes % 2 == 1))
        ++kilobytes;
    return QString::number(kilobytes) + QStringLiteral(" KB loaded ") +
           QStringLiteral(" Time Left ") + EstimatedTime;
}
