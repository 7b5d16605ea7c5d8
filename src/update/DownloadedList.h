#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Whether what a completed download brought may replace the safe site list. Anything that is
// not plainly a list (a captive portal's login page, an error page, nothing at all) would
// otherwise open or close the whole web for the child.
namespace DownloadedList {

// Why the download cannot replace the list, or an empty text when it can: the final status must
// be 2xx, the list must come over https, and every non-blank line must be a site address (a
// protocol and a host) or about:blank. hasBody is false when the transfer gave no data stream.
QString refusal(quint32 status, const QUrl &source, bool hasBody, const QByteArray &body);

} // namespace DownloadedList
