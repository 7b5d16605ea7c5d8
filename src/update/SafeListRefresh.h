#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Downloader;

// The daily safe list update without windows, as root runs it for the protected installation
// (wisplet-admin update-safe-list): one download checked as the browser's updater checks it,
// then in each data folder the backup, and the new list or the backup restored.
namespace SafeListRefresh {

struct Result {
    bool ok = false;
    QString message;
};

// A transfer that receives nothing for this long fails as timed out.
constexpr int stallTimeOutMs = 60 * 1000;
// A list body past this size is refused: the real list is far smaller, and a body that never
// ends must not fill the memory or the disk.
constexpr qint64 bodyLimitBytes = 64 * 1024 * 1024;

// The download component set up as the browser's updater sets up its own.
void configure(Downloader &downloader);

// The list from the maker's server, or nullopt with *why (the result text, or why the body may
// not replace the list). Runs an event loop until the transfer ends.
std::optional<QList<QByteArray>> download(QString *why);

// In folder: DWXSafeSites.txt is copied to DWXSafeSites.txt.bak, then replaced by lines, or,
// without lines, rewritten from the backup. When the backup cannot be made the list stays as it
// is, since a failure could otherwise only bring back an older one. The outcome is also kept in the
// folder's "update-status" for wisplet-admin status.
Result apply(const QString &folder, const std::optional<QList<QByteArray>> &lines,
             const QString &downloadError);

// The files apply writes in a folder.
QStringList writtenFiles();

// The last outcome kept in the folder, or "never".
QString lastResult(const QString &folder);

} // namespace SafeListRefresh
