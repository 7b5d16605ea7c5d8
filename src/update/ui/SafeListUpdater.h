#pragma once

#include "update/DownloadedList.h"
#include "update/Downloader.h"

#include <QDateTime>
#include <QString>
#include <functional>

class FilteredWindow;
class QIODevice;
class Download;
class DownloadProgressWindow;

// Keeps a browser window's copy of the maker's safe site list fresh, at most once a day: the
// check at activation, the question, the backup, the download by the window's own component
// with the shared progress window, and the replacement or the restore.
class SafeListUpdater {
public:
    explicit SafeListUpdater(FilteredWindow &window);

    // The progress window shared by every window's update.
    void setProgressWindow(DownloadProgressWindow *window) { m_progressWindow = window; }
    // The same, made by makeWindow when an update first needs it (nearly no run does).
    void setProgressWindowMaker(std::function<DownloadProgressWindow *()> makeWindow)
    {
        m_makeProgressWindow = std::move(makeWindow);
    }

    // The window's download component, configured for the list.
    Downloader &downloader() { return m_downloader; }
    const Downloader &downloader() const { return m_downloader; }

    void checkSafeListUpdate();
    bool isOnline();
    void startSafeListUpdate();
    // Copies a list file as lines of text; false (and the user told) when source exists and
    // could not be copied. Nothing to copy is no failure.
    bool copyListFile(const QString &source, const QString &destination);
    void safeListDownloadFailed();
    void handleDownloadProgress(Download *download, quint32 progress, quint32 total,
                                DownloadStatus status, const QString &statusText,
                                const QString &elapsedTime, const QString &speed,
                                const QString &estimatedTime);
    void handleDownloadComplete(Download *download, QIODevice *stream, qint32 result);

    // The hidden maintenance buttons.
    void ageListFile();
    void testDownload();

    // Sets the last-modified time of an existing file; throws Failure when it cannot be opened.
    static void setFileDate(const QString &fileName, const QDateTime &when);
    // The progress label: kilobytes loaded (halves to even) and the time left.
    static QString progressText(quint32 progress, const QString &estimatedTime);

    static QString listFile() { return QStringLiteral("DWXSafeSites.txt"); }
    static QString backupFile() { return QStringLiteral("DWXSafeSites.txt.bak"); }

private:
    void downloadFailed();
    void cancelTransfers();
    void applyCheckedList(DownloadedList::Outcome &outcome);

    FilteredWindow &m_window;
    DownloadProgressWindow *m_progressWindow = nullptr;
    std::function<DownloadProgressWindow *()> m_makeProgressWindow;
    bool m_offlineNoticeShown = false;
    bool m_checking = false;
    // This update made DWXSafeSites.txt.bak, so a failure may restore it: an older backup is
    // never copied back over a newer list.
    bool m_backupMade = false;
    QMetaObject::Connection m_cancelConnection;

    Downloader m_downloader;
};
