#pragma once

#include "filter/SiteList.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Whether what a completed download brought may replace the safe site list. Anything that is
// not plainly a whole list (a captive portal's login page, an error page, a list cut off in
// transit, nothing at all) would otherwise open or close the whole web for the child.
namespace DownloadedList {

// Why the response cannot bring the list, or an empty text when it can: the final status must
// be 2xx, the list must come over https, and the transport must have proven the body's end
// (endProven: a length that was met, or a chunked body's last chunk).
QString responseRefusal(quint32 status, const QUrl &source, bool endProven);

// Why the body (with any leading byte order mark already taken off) cannot be the list, or an
// empty text: every non-blank line must be a site address (a protocol and a host) or
// about:blank, and the text must end with a line break (or a NUL, which ends it), since a line
// cut short can cover far more than it meant to: "http://video.example:31299/" for a path under it.
QString bodyRefusal(const QByteArray &body);

// Both, for a body in memory; hasBody is false when the transfer gave no data stream.
QString refusal(quint32 status, const QUrl &source, bool hasBody, const QByteArray &body,
                bool endProven = true);

// The body without a leading UTF-8 byte order mark, which an editor may have put there.
QByteArray withoutByteOrderMark(QByteArray body);

// What became of a body that the transport delivered whole.
struct Outcome {
    QString refusal;         // empty: the body is the new list
    qint64 bodySize = 0;     // bytes received
    qsizetype lineCount = 0; // lines of the new list
    bool saved = false;      // listFile now holds the new list
    SiteList list;           // the new list, read as the list file is, with its index
};

// Reads the body from bodyFile (and removes that file), checks it, writes it to listFile as
// lines of text and reads it as the window's list. The whole work of the update that grows with
// the list, so it can run off the user-interface thread; it touches nothing else.
Outcome checkAndSave(const QString &bodyFile, const QString &listFile);

} // namespace DownloadedList
