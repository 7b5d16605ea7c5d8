#include "platform/AuthorityProtocol.h"

#include <QStringDecoder>

namespace AuthorityProtocol {

namespace {

bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<QString> decodeField(QByteArrayView line)
{
    QByteArray bytes;
    bytes.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '%') {
            if (i + 2 >= line.size())
                return std::nullopt;
            const int hi = hexValue(line[i + 1]);
            const int lo = hexValue(line[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            const char b = char(hi * 16 + lo);
            if (b == '\0')
                return std::nullopt;
            bytes.append(b);
            i += 2;
        } else if (unreserved(c)) {
            bytes.append(c);
        } else {
            return std::nullopt;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QByteArray encode(const QStringList &fields)
{
    QByteArray out;
    for (const QString &f : fields) {
        out += f.toUtf8().toPercentEncoding();
        out += '\n';
    }
    return out;
}

std::optional<QStringList> decode(QByteArrayView input)
{
    if (input.size() > MaxInput)
        return std::nullopt;
    QStringList fields;
    qsizetype start = 0;
    while (start < input.size()) {
        const qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            return std::nullopt;
        auto field = decodeField(input.sliced(start, end - start));
        if (!field)
            return std::nullopt;
        fields.append(*field);
        start = end + 1;
    }
    return fields;
}

QByteArray encodeLine(const QStringList &fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += fields.at(i).toUtf8().toPercentEncoding();
    }
    out += '\n';
    return out;
}

std::optional<QStringList> decodeLine(QByteArrayView line)
{
    if (line.size() >= MaxRecordLine)
        return std::nullopt;
    QStringList fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = line.indexOf(' ', start);
        auto field = decodeField(line.sliced(start, (end < 0 ? line.size() : end) - start));
        if (!field)
            return std::nullopt;
        fields.append(*field);
        if (end < 0)
            return fields;
        start = end + 1;
    }
}

} // namespace AuthorityProtocol
