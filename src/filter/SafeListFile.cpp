#include "filter/SafeListFile.h"

#include "filter/InParallel.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <thread>
#include <vector>

namespace {

qsizetype partBytes = qsizetype(32) << 20;

// The text before the first NUL.
QByteArrayView textOf(QByteArrayView content)
{
    const qsizetype nul = content.indexOf('\0');
    return nul >= 0 ? content.first(nul) : content;
}

// Calls ascii(bytes) for every line all in ASCII and line(view) for every other line, decoded as
// UTF-8 (false as soon as a line is not valid UTF-8) or as Latin-1.
template <typename Ascii, typename Line>
bool forEachLine(QByteArrayView bytes, bool utf8, Ascii ascii, Line line, bool atStart = true)
{
    if (utf8 && atStart && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    std::vector<QChar> buffer(256);
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    auto take = [&](qsizetype start, qsizetype end, quint8 high) {
        if (high < 0x80) {
            ascii(std::string_view(data + start, size_t(end - start)));
            return true;
        }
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
    quint8 high = 0;
    for (qsizetype i = 0; i < size; ++i) {
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the next line end: a list is hundreds of megabytes.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        while (i + 16 <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            const unsigned ends = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            const unsigned before = ends ? (1u << __builtin_ctz(ends)) - 1 : 0xFFFFu;
            if (unsigned(_mm_movemask_epi8(v)) & before)
                high |= 0x80;
            if (ends) {
                i += __builtin_ctz(ends);
                break;
            }
            i += 16;
        }
        if (i >= size)
            break;
#endif
        const char c = data[i];
        if (c != '\n' && c != '\r') {
            high |= quint8(c);
            continue;
        }
        if (!take(start, i, high))
            return false;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
        high = 0;
    }
    if (start < size)
        return take(start, size, high);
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
    // Beyond this a list's arena could outgrow its 32-bit offsets; no real list comes near it.
    if (file.size() > (qint64(768) << 20))
        return Result::CannotRead;
    // Straight into the content's own room (a big list is read once, not copied through a
    // buffer). A directory or a device may open and then fail to read; readAll cannot tell that
    // apart from an empty file. A file that grows meanwhile is read to its end.
    qsizetype size = 0;
    content.resize(qsizetype(std::max<qint64>(file.size(), 0)) + 1);
    // 2 MB pages: reading 360 MB took 350 ms in 4 kB faults, 80 ms in 2 MB ones.
    offerLargePages(content.constData(), size_t(content.size()));
    for (;;) {
        if (size == content.size())
            content.resize(size + std::max<qsizetype>(size, 65536));
        const qint64 n = file.read(content.data() + size, content.size() - size);
        if (n < 0)
            return Result::CannotRead;
        if (n == 0)
            break;
        size += qsizetype(n);
    }
    content.truncate(size);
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
    std::vector<SiteListBuilder> parts = build(content);
    // The file's bytes go before the parts are joined and the index is sorted, so that they are
    // never held together with the joined list or the sorting's room.
    content = QByteArray();
    SiteListBuilder builder = SiteListBuilder::join(parts);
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

std::vector<SiteListBuilder> SafeListFile::build(QByteArrayView content)
{
    const QByteArrayView bytes = textOf(content);
    // A big list is read in parts at once, each part on a thread of its own, one after the other
    // in the list; a small one on this thread, so that its memory stays the least.
    const qsizetype kPartBytes = partBytes;
    const int threads = std::min(8, std::max(1, QThread::idealThreadCount()));
    std::vector<QByteArrayView> parts;
    if (threads > 1 && bytes.size() >= 2 * kPartBytes) {
        const qsizetype want = std::max(kPartBytes, bytes.size() / threads + 1);
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = start + want;
            if (end >= bytes.size()) {
                end = bytes.size();
            } else {
                // After the next LF, so that no line (nor a CR LF) is cut in two.
                const qsizetype lf = bytes.indexOf('\n', end);
                end = lf < 0 ? bytes.size() : lf + 1;
            }
            parts.push_back(bytes.sliced(start, end - start));
            start = end;
        }
    } else {
        parts.push_back(bytes);
    }
    // The lines of each part, counted on the parts' threads: the first part's room and the host
    // filter are made for the whole list before any part is read.
    std::vector<qsizetype> partLines(parts.size());
    inParallel(parts.size(), [&](size_t i) {
        partLines[i] = qsizetype(std::count(parts[i].begin(), parts[i].end(), '\n')) + 1;
    });
    qsizetype lines = 1;
    for (qsizetype n : partLines)
        lines += n - 1;
    for (bool utf8 : {true, false}) {
        std::vector<SiteListBuilder> builders(parts.size());
        std::vector<char> ok(parts.size(), 0);
        auto readPart = [&](size_t i) {
            if (i > 0)
                builders[i].reservePart(partLines[i], parts[i].size(), builders[0]);
            SiteListBuilder &builder = builders[i];
            ok[i] = forEachLine(
                parts[i], utf8, [&builder](std::string_view line) { builder.addAscii(line); },
                [&builder](QStringView line) { builder.add(line); }, i == 0);
        };
        // The first part takes in the others at the end: room for the whole list.
        builders[0].reserve(lines, bytes.size());
        if (parts.size() > 1)
            builders[0].shareFilter();
        inParallel(parts.size(), readPart);
        if (std::find(ok.begin(), ok.end(), 0) != ok.end())
            continue;
        return builders;
    }
    return std::vector<SiteListBuilder>(1);
}

void SafeListFile::setPartBytesForTests(qsizetype bytes)
{
    partBytes = bytes;
}

SiteList SafeListFile::parseList(QByteArrayView content)
{
    std::vector<SiteListBuilder> parts = build(content);
    return SiteListBuilder::join(parts).finish();
}

QStringList SafeListFile::parse(const QByteArray &content)
{
    const QByteArrayView bytes = textOf(content);
    for (bool utf8 : {true, false}) {
        QStringList lines;
        auto ascii = [&lines](std::string_view line) {
            lines.append(QString::fromLatin1(line.data(), qsizetype(line.size())));
        };
        if (forEachLine(bytes, utf8, ascii,
                        [&lines](QStringView line) { lines.append(line.toString()); }))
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
