#pragma once

#include "parent/SiteRecordStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// The file Sites.cds: one little-endian binary data packet with the columns cdsSitesURL and
// cdsSitesTitle, their metadata, and the records one after the other.
class SitesFile {
public:
    static constexpr quint32 Magic = 0xBDE01996;
    static constexpr int MaxChars = 255;

    // The packet for these records; strings as UTF-8, an empty string as a blank column.
    static QByteArray write(const QList<SiteRecord> &records);
    static QByteArray writeStore(const SiteRecordStore &records);
    // The records of a packet, or nullopt with a reason when it is not a readable site list.
    static std::optional<QList<SiteRecord>> read(QByteArrayView bytes, QString *error = nullptr);
    // The same kept compactly; a text column's value in ASCII goes into the store as it is.
    static std::optional<SiteRecordStore> readStore(QByteArrayView bytes, QString *error = nullptr);

    // Bytes of a text column: UTF-8 when they are valid UTF-8, Windows-1252 otherwise (files
    // from older versions).
    static QString decodeText(QByteArrayView bytes);
    // The first MaxChars characters; a character outside the BMP is never split.
    static QString limit(const QString &text);
    // How many UTF-16 units of text limit keeps.
    static qsizetype limitedSize(QStringView text);
    // Whether the file can hold the text whole (limit would not cut it).
    static bool fits(const QString &text) { return limit(text) == text; }
};
