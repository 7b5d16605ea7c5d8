#include "parent/SitesFile.h"

#include "platform/Text.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <type_traits>

namespace {

constexpr quint32 varyingType = 0x00400000;
constexpr quint32 arrayType = 0x00800000;
constexpr quint32 baseTypeMask = 0x003F0000;
constexpr quint32 sizeMask = 0x0000FFFF;
// Pseudo, compound-array and embedded-table columns are never part of a site list.
constexpr quint32 unsupportedTypes = 0x7F000000;
constexpr quint32 zstringType = 9;
constexpr quint32 unicodeType = 10;
constexpr int headerSize = 24;

const QByteArray urlColumn = QByteArrayLiteral("cdsSitesURL");
const QByteArray titleColumn = QByteArrayLiteral("cdsSitesTitle");

// Windows-1252 at 0x80-0x9F; the five undefined bytes map to the C1 controls, as Windows does.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class Writer {
public:
    QByteArray out;
    void u8(quint8 v) { out.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void bytes(const QByteArray &b) { out.append(b); }
    void put16(qsizetype at, quint16 v)
    {
        out[at] = char(v & 0xFF);
        out[at + 1] = char(v >> 8);
    }
};

class Reader {
public:
    explicit Reader(QByteArrayView b)
        : m_b(b)
    {}
    qsizetype pos() const { return m_pos; }
    qsizetype left() const { return m_b.size() - m_pos; }
    bool seek(qsizetype p)
    {
        if (p < 0 || p > m_b.size())
            return false;
        m_pos = p;
        return true;
    }
    bool u8(quint8 &v)
    {
        if (left() < 1)
            return false;
        v = quint8(m_b[m_pos++]);
        return true;
    }
    bool u16(quint16 &v)
    {
        quint8 lo, hi;
        if (!u8(lo) || !u8(hi))
            return false;
        v = quint16(lo | (hi << 8));
        return true;
    }
    bool u32(quint32 &v)
    {
        quint16 lo, hi;
        if (!u16(lo) || !u16(hi))
            return false;
        v = quint32(lo) | (quint32(hi) << 16);
        return true;
    }
    bool sizedInt(int size, quint32 &v)
    {
        quint8 b8;
        quint16 b16;
        switch (size) {
        case 1:
            if (!u8(b8))
                return false;
            v = b8;
            return true;
        case 2:
            if (!u16(b16))
                return false;
            v = b16;
            return true;
        case 4:
            return u32(v);
        default:
            return false;
        }
    }
    bool take(qsizetype n, QByteArrayView &v)
    {
        if (n < 0 || left() < n)
            return false;
        v = m_b.sliced(m_pos, n);
        m_pos += n;
        return true;
    }

private:
    QByteArrayView m_b;
    qsizetype m_pos = 0;
};

struct Column {
    QByteArray name;
    quint32 type = 0;
    int size() const { return int(type & sizeMask); }
    bool varying() const { return type & varyingType; }
    quint32 base() const { return (type & baseTypeMask) >> 16; }
};

// A fixed value is size bytes; a varying one is a length of size bytes and then the bytes.
bool readValue(Reader &r, quint32 type, QByteArrayView &value)
{
    const int size = int(type & sizeMask);
    if (type & varyingType) {
        quint32 n;
        return r.sizedInt(size, n) && r.take(qsizetype(n), value);
    }
    return size > 0 && r.take(size, value);
}

bool skipProperties(Reader &r, quint16 count)
{
    for (quint16 i = 0; i < count; ++i) {
        quint8 nameLen;
        QByteArrayView name, value;
        quint32 type;
        if (!r.u8(nameLen) || !r.take(nameLen, name) || !r.u32(type))
            return false;
        if (type & arrayType) {
            quint32 elements;
            if (!r.u32(elements) || elements > quint32(r.left()))
                return false;
            for (quint32 e = 0; e < elements; ++e)
                if (!readValue(r, type & ~arrayType, value))
                    return false;
        } else if (!readValue(r, type, value)) {
            return false;
        }
    }
    return true;
}

QString columnText(const Column &c, QByteArrayView value)
{
    if (c.base() == unicodeType) {
        QString s;
        s.reserve(value.size() / 2);
        for (qsizetype i = 0; i + 1 < value.size(); i += 2)
            s.append(QChar(char16_t(quint8(value[i]) | (quint8(value[i + 1]) << 8))));
        const qsizetype nul = c.varying() ? -1 : s.indexOf(QChar(u'\0'));
        if (nul >= 0)
            s.truncate(nul);
        // An unpaired surrogate has no UTF-8 form; it would not survive the next write.
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
                ++i;
            else if (s.at(i).isSurrogate())
                s[i] = QChar::ReplacementCharacter;
        }
        return s;
    }
    // A fixed-size text column is padded with NULs.
    if (!c.varying()) {
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0)
            value = value.first(nul);
    }
    return SitesFile::decodeText(value);
}

void writeHeader(Writer &w, qsizetype records)
{
    w.u32(SitesFile::Magic);
    w.u16(1);
    w.u16(0);
    w.u32(headerSize);
    w.u16(2);
    w.u32(quint32(records));
    w.u32(3);
    const qsizetype metaSizeAt = w.out.size();
    w.u16(0);
    for (const QByteArray &name : {urlColumn, titleColumn}) {
        w.u8(quint8(name.size()));
        w.bytes(name);
        w.u32(varyingType | (zstringType << 16) | 2);
        w.u16(0);
        w.u16(1);
        w.u8(5);
        w.bytes(QByteArrayLiteral("WIDTH"));
        w.u32(0x00020002);
        w.u16(SitesFile::MaxChars);
    }
    w.u16(0);
    w.put16(metaSizeAt, quint16(w.out.size()));
}

void appendUtf8(QByteArray &out, QAnyStringView text)
{
    text.visit([&out](auto v) {
        using View = decltype(v);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            if (Text::isAscii(std::string_view(v.data(), size_t(v.size()))))
                out.append(v.data(), v.size());
            else
                out.append(v.toString().toUtf8());
        } else if constexpr (std::is_same_v<View, QStringView>) {
            out.append(v.toUtf8());
        } else {
            out.append(v.data(), v.size());
        }
    });
}

// The texts as they are, already cut to the file's length.
void writeRecord(Writer &w, QAnyStringView url, QAnyStringView title)
{
    w.u8(0);
    w.u8(quint8((url.isEmpty() ? 1 : 0) | (title.isEmpty() ? 1 << 2 : 0)));
    for (const QAnyStringView &v : {url, title}) {
        if (v.isEmpty())
            continue;
        const qsizetype lengthAt = w.out.size();
        w.u16(0);
        appendUtf8(w.out, v);
        w.put16(lengthAt, quint16(w.out.size() - lengthAt - 2));
    }
}

// A text column's value: its bytes as they are when they are ASCII text (nearly every value),
// else decoded.
struct Cell {
    QLatin1StringView ascii;
    QString decoded;
    bool isAscii = false;
};

Cell cellOf(const Column &c, QByteArrayView value)
{
    Cell cell;
    if (c.base() == zstringType) {
        QByteArrayView v = value;
        if (!c.varying()) {
            const qsizetype nul = v.indexOf('\0');
            if (nul >= 0)
                v = v.first(nul);
        }
        if (Text::isAscii(std::string_view(v.data(), size_t(v.size())))) {
            cell.ascii = QLatin1StringView(v.data(), v.size());
            cell.isAscii = true;
            return cell;
        }
    }
    cell.decoded = columnText(c, value);
    return cell;
}

void reserveRecords(QList<SiteRecord> &records, qsizetype count, qsizetype)
{
    records.reserve(count);
}

void reserveRecords(SiteRecordStore &records, qsizetype count, qsizetype textBytes)
{
    records.reserve(count, textBytes);
}

void addRecord(QList<SiteRecord> &records, const Cell &url, const Cell &title)
{
    const auto text = [](const Cell &c) {
        return SitesFile::limit(c.isAscii ? QString(c.ascii) : c.decoded);
    };
    records.append({text(url), text(title)});
}

void addRecord(SiteRecordStore &records, const Cell &url, const Cell &title)
{
    const auto text = [](const Cell &c) {
        return c.isAscii ? QAnyStringView(c.ascii) : QAnyStringView(c.decoded);
    };
    records.append(text(url), text(title));
}

void finishRecords(QList<SiteRecord> &) {}

void finishRecords(SiteRecordStore &records)
{
    records.squeeze();
}

template <typename Records> std::optional<Records> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

template <typename Records> std::optional<Records> readPacket(QByteArrayView bytes, QString *error)
{
    const auto fail = [error](const QString &why) { return ::fail<Records>(error, why); };
    Reader r(bytes);
    quint32 magic, headerLen, recordCount, flags;
    quint16 major, minor, columnCount, metaEnd;
    if (!r.u32(magic) || magic != SitesFile::Magic)
        return fail(QStringLiteral("not a data packet"));
    if (!r.u16(major) || !r.u16(minor) || !r.u32(headerLen) || !r.u16(columnCount) ||
        !r.u32(recordCount) || !r.u32(flags) || !r.u16(metaEnd))
        return fail(QStringLiteral("header cut short"));
    if (major > 3 || minor > 3)
        return fail(QStringLiteral("format version %1.%2 is too new").arg(major).arg(minor));
    if (headerLen < headerSize || !r.seek(qsizetype(headerLen)))
        return fail(QStringLiteral("header size out of range"));

    QList<Column> columns;
    int urlAt = -1;
    int titleAt = -1;
    for (quint16 i = 0; i < columnCount; ++i) {
        quint8 nameLen;
        QByteArrayView name;
        quint16 attributes, propCount;
        Column c;
        if (!r.u8(nameLen) || !r.take(nameLen, name) || !r.u32(c.type) || !r.u16(attributes) ||
            !r.u16(propCount) || !skipProperties(r, propCount))
            return fail(QStringLiteral("column descriptions cut short"));
        if ((c.type & (unsupportedTypes | arrayType)) ||
            (c.varying() && c.size() != 1 && c.size() != 2 && c.size() != 4) ||
            (!c.varying() && c.size() == 0))
            return fail(QStringLiteral("unsupported column type"));
        c.name = name.toByteArray();
        const bool text = c.base() == zstringType || c.base() == unicodeType;
        if (text && urlAt < 0 && c.name.compare(urlColumn, Qt::CaseInsensitive) == 0)
            urlAt = int(columns.size());
        else if (text && titleAt < 0 && c.name.compare(titleColumn, Qt::CaseInsensitive) == 0)
            titleAt = int(columns.size());
        columns.append(c);
    }
    quint16 packetProps;
    if (!r.u16(packetProps) || !skipProperties(r, packetProps))
        return fail(QStringLiteral("packet properties cut short"));
    if (urlAt < 0 || titleAt < 0)
        return fail(QStringLiteral("no site list columns"));
    if (flags & 2) {
        if (metaEnd < r.pos() || !r.seek(metaEnd))
            return fail(QStringLiteral("record offset out of range"));
    }

    const qsizetype statusBytes = (qsizetype(columnCount) + 3) / 4;
    if (recordCount > quint64(r.left()) / quint64(1 + statusBytes))
        return fail(QStringLiteral("record count runs past the end"));
    Records records;
    reserveRecords(records, qsizetype(recordCount), r.left());
    QList<quint8> status(statusBytes);
    for (quint32 n = 0; n < recordCount; ++n) {
        quint8 recordStatus;
        if (!r.u8(recordStatus))
            return fail(QStringLiteral("records cut short"));
        for (quint8 &s : status)
            if (!r.u8(s))
                return fail(QStringLiteral("records cut short"));
        Cell url, title;
        for (qsizetype j = 0; j < columns.size(); ++j) {
            const int code = (status[j / 4] >> (2 * (j % 4))) & 3;
            if (code == 3)
                return fail(QStringLiteral("unknown column status"));
            if (code != 0)
                continue;
            QByteArrayView value;
            if (!readValue(r, columns[j].type, value))
                return fail(QStringLiteral("value runs past the end"));
            if (j == urlAt)
                url = cellOf(columns[j], value);
            else if (j == titleAt)
                title = cellOf(columns[j], value);
        }
        addRecord(records, url, title);
    }
    finishRecords(records);
    return records;
}

} // namespace

QByteArray SitesFile::write(const QList<SiteRecord> &records)
{
    Writer w;
    writeHeader(w, records.size());
    for (const SiteRecord &rec : records)
        writeRecord(w, limit(rec.url), limit(rec.title));
    return w.out;
}

QByteArray SitesFile::writeStore(const SiteRecordStore &records)
{
    Writer w;
    writeHeader(w, records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        writeRecord(w, records.text(i, SiteRecordStore::URL),
                    records.text(i, SiteRecordStore::Title));
    return w.out;
}

std::optional<QList<SiteRecord>> SitesFile::read(QByteArrayView bytes, QString *error)
{
    return readPacket<QList<SiteRecord>>(bytes, error);
}

std::optional<SiteRecordStore> SitesFile::readStore(QByteArrayView bytes, QString *error)
{
    return readPacket<SiteRecordStore>(bytes, error);
}

QString SitesFile::decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    s.clear();
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const quint8 b = quint8(ch);
        s.append(QChar(b >= 0x80 && b <= 0x9F ? cp1252High[b - 0x80] : char16_t(b)));
    }
    return s;
}

QString SitesFile::limit(const QString &text)
{
    return text.left(limitedSize(text));
}

qsizetype SitesFile::limitedSize(QStringView text)
{
    qsizetype units = 0;
    for (int chars = 0; chars < MaxChars && units < text.size(); ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                  text.at(units + 1).isLowSurrogate())
                     ? 2
                     : 1;
    return units;
}
