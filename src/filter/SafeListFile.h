#pragma once

#include "filter/SiteList.h"

#include <QString>
#include <QStringList>

#include <vector>

// The maker's safe site list file, DWXSafeSites.txt: plain text, one address prefix a line.
// A line ends at CR LF, a lone LF or a lone CR; a NUL character ends the text; a line break at
// the very end adds no empty entry. Bytes that are valid UTF-8 are read as UTF-8, others as
// Latin-1, one character a byte.
class SafeListFile {
public:
    enum class Result { Loaded, Missing, CannotOpen, CannotRead };

    static QString fileName() { return QStringLiteral("DWXSafeSites.txt"); }

    // Reads path into list; list is left alone unless the result is Loaded.
    static Result read(const QString &path, SiteList &list);
    static Result read(const QString &path, QStringList &lines);
    // The lines of a file's content, as a list and as strings.
    static SiteList parseList(QByteArrayView content);
    static QStringList parse(const QByteArray &content);
    // A file of at least twice `bytes` is read in parts on several threads (32 MiB), each part
    // `pieces` bytes at a time (4 MiB).
    static void setPartBytesForTests(qsizetype bytes, qsizetype pieces = qsizetype(4) << 20);
    // The message that tells the parent of a result other than Loaded.
    static QString message(Result result);

private:
    class Source;
    static Result readBytes(const QString &path, QByteArray &content);
    // The list's parts, read each on a thread of its own (one part for a small list); false when
    // the file could not be read.
    static bool build(const Source &source, std::vector<SiteListBuilder> &parts);
};
