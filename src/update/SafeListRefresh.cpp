#include "update/SafeListRefresh.h"

#include "platform/AtomicFile.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "update/Download.h"
#include "update/DownloadedList.h"
#include "update/Downloader.h"
#include "update/ListLines.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace SafeListRefresh {

namespace {
const QString listName = QStringLiteral("DWXSafeSites.txt");
const QString backupName = QStringLiteral("DWXSafeSites.txt.bak");
const QString statusName = QStringLiteral("update-status");

// Copies the lines of one file onto another in one step; true when there was nothing to copy.
bool copyLines(const QString &source, const QString &destination)
{
    if (!QFileInfo::exists(source))
        return true;
    return ListLines::copyFile(source, destination);
}
} // namespace

void configure(Downloader &d)
{
    DownloadSettings s;
    s.method = DownloadSettings::Method::Get;
    s.headerLines = {QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    s.userAgent = QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Win32)");
    s.noCache = true;
    s.timeOutMs = stallTimeOutMs;
    s.bodyLimit = bodyLimitBytes;
    d.setSettings(s);
}

std::optional<QList<QByteArray>> download(QString *why)
{
    Downloader downloader;
    configure(downloader);
    QEventLoop loop;
    std::optional<QList<QByteArray>> lines;
    bool done = false;
    downloader.setCompletionHandler([&](Download *transfer, QIODevice *stream, qint32 result) {
        done = true;
        loop.quit();
        if (result != 0) {
            *why = Downloader::resultText(result);
            return;
        }
        QByteArray content;
        if (stream) {
            stream->seek(0);
            content = stream->readAll();
        }
        const QString refusal =
            DownloadedList::refusal(transfer->responseCode(), transfer->finalUrl(), stream, content,
                                    !stream || transfer->bodyEndProven());
        if (!refusal.isEmpty()) {
            *why = refusal;
            return;
        }
        lines = ListLines::split(DownloadedList::withoutByteOrderMark(std::move(content)));
    });
    downloader.start(Brand::safeListUrl());
    if (!done)
        loop.exec();
    return lines;
}

Result apply(const QString &folder, const std::optional<QList<QByteArray>> &lines,
             const QString &downloadError)
{
    const QDir d(folder);
    const QString list = d.filePath(listName);
    const QString backup = d.filePath(backupName);
    Result r;
    // Only a backup made now is brought back: an older one would replace a newer list.
    const bool hadList = QFileInfo::exists(list);
    if (!copyLines(list, backup)) {
        r.message = QStringLiteral("An error occurred copying ") + listName +
                    QStringLiteral(" to ") + backupName +
                    QStringLiteral("; the list was left as it was");
    } else if (lines) {
        r.ok = ListLines::writeFile(list, *lines);
        r.message = r.ok ? QStringLiteral("updated, %1 lines").arg(lines->size())
                         : QStringLiteral("Could not save the Pellwick safe site list.");
    } else {
        const bool restored = !hadList || copyLines(backup, list);
        r.message = QStringLiteral("Couldn't download safe list from DWX.: ") + downloadError +
                    (restored ? QString()
                              : QStringLiteral(" (An error occurred copying ") + backupName +
                                    QStringLiteral(" to ") + listName + QStringLiteral(")"));
    }
    const QByteArray line =
        Clock::instance().now().toString(Qt::ISODate).toUtf8() + ' ' + r.message.toUtf8() + '\n';
    AtomicFile::write(d.filePath(statusName), line);
    return r;
}

QStringList writtenFiles()
{
    return {listName, backupName, statusName};
}

QString lastResult(const QString &folder)
{
    QFile f(QDir(folder).filePath(statusName));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("never");
    return QString::fromUtf8(f.readLine(4096)).trimmed();
}

} // namespace SafeListRefresh
