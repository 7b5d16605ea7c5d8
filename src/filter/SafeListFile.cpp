#include "filter/SafeListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

// The text before the first NUL.
QByteArrayView textOf(QByteArrayView content)
{
    const qsizetype nul = content.indexOf('\0');
    return nul >= 0 ? content.first(nul) : content;
}

// Calls line(view) for every line of text decoded as UTF-8 (false as soon as a line is not valid
// UTF-8) or as Latin-1.
template<typename Line>
bool forEachLine(QByteArrayView bytes, bool utf8, Line line)
{
    if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    std::vector<QChar> buffer(256);
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    auto take = [&](qsizetype start, qsizetype end) {
        const QByteArrayView raw(data + start, end - start);
        if (buffer.size() < size_t(raw.size()))
            buffer.resize(size_t(raw.size()));
        QChar *out = buffer.data();
        if (utf8) {
            out = decoder.appendToBuffer(out, raw);
            if (decoder.hasError())
                return false;
        } else {
            for (char c : raw)
                *out++ = QChar(char16_t(quint8(c)));
        }
        line(QStringView(buffer.data(), out - buffer.data()));
        return true;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        if (!take(start, i))
            return false;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        return take(start, size);
    return true;
}

} // namespace

SafeListFile::Result SafeListFile::readBytes(const QString &path, QByteArray &content)
{
    if (!QFileInfo::exists(path))
        return Result::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::CannotOpen;
    content.clear();
    content.reserve(qsizetype(std::max<qint64>(file.size(), 0)));
    // A directory or a device may open and then fail to read; readAll cannot tell that apart
    // from an empty file.
    char buffer[65536];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return Result::CannotRead;
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    if (file.error() != QFileDevice::NoError)
        return Result::CannotRead;
    return Result::Loaded;
}

SafeListFile::Result SafeListFile::read(const QString &path, SiteList &list)
{
    QByteArray content;
    const Result result = readBytes(path, content);
    if (result != Result::Loaded)
        return result;
    SiteListBuilder builder = build(content);
    // The file's bytes go before the index is sorted, so that the two are never held together
    // with the sorting's room.
    content = QByteArray();
    list = builder.finish();
    return result;
}

SafeListFile::Result SafeListFile::read(const QString &path, QStringList &lines)
{
    QByteArray content;
    const Result result = readBytes(path, content);
    if (result == Result::Loaded)
        lines = parse(content);
    return result;
}

SiteListBuilder SafeListFile::build(QByteArrayView content)
{
    const QByteArrayView bytes = textOf(content);
    const qsizetype lines = bytes.count('\n') + 1;
    for (bool utf8 : {true, false}) {
        SiteListBuilder builder;
        builder.reserve(lines, bytes.size());
        if (forEachLine(bytes, utf8, [&builder](QStringView line) { builder.add(line); }))
            return builder;
    }
    return SiteListBuilder();
}

SiteList SafeListFile::parseList(QByteArrayView content)
{
    return build(content).finish();
}

QStringList SafeListFile::parse(const QByteArray &content)
{
    const QByteArrayView bytes = textOf(content);
    for (bool utf8 : {true, false}) {
        QStringList lines;
        if (forEachLine(bytes, utf8, [&lines](QStringView line) { lines.append(line.toString()); }))
            return lines;
    }
    return {};
}

QString SafeListFile::message(Result result)
{
    switch (result) {
    case Result::Loaded:
        break;
    case Result::Missing:
        return QStringLiteral("Could not find the Pellwick safe site list.");
    case Result::CannotOpen:
        return QStringLiteral("An error occured while opening the Pellwick safe site list.");
    case Result::CannotRead:
        return QStringLiteral("Could not read the Pellwick safe site list.");
    }
    return QString();
}
