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
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

qsizetype partBytes = qsizetype(32) << 20;
qsizetype pieceBytes = qsizetype(4) << 20;
// Beyond this a list's arena could outgrow its 32-bit offsets; no real list comes near it.
constexpr qint64 kMostListBytes = qint64(768) << 20;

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

// A list's bytes: in memory, or in an open file that each part's thread reads a few megabytes at a
// time, so that a big list takes no buffer of its own size (on a 10,000,000-line list, memory
// written for the first time was the slowest part of the whole read).
class SafeListFile::Source {
public:
    explicit Source(QByteArrayView memory)
        : m_memory(memory)
        , m_size(memory.size())
    {}
    Source(int fd, qint64 size)
        : m_fd(fd)
        , m_size(size)
    {}

    qint64 size() const { return m_size; }

    // The place just after the first LF at or after at, or size() when none comes before it;
    // -1 when the file could not be read.
    qint64 afterLineFeed(qint64 at) const
    {
        if (m_fd < 0) {
            const qsizetype lf = m_memory.indexOf('\n', at);
            return lf < 0 ? m_size : lf + 1;
        }
        char window[4096];
        while (at < m_size) {
            const ssize_t n = readAt(window, sizeof window, at);
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            if (const void *lf = std::memchr(window, '\n', size_t(n)))
                return std::min(m_size, at + (static_cast<const char *>(lf) - window) + 1);
            at += n;
        }
        return m_size;
    }

    // Calls take(piece) on pieces of the bytes from `from` up to `to` (with to < 0, to the end
    // of the file however long it has grown), one after the other, each ending at a line end but
    // the last; false when the file could not be read or take returned false.
    template <typename Take> bool pieces(qint64 from, qint64 to, Take take) const
    {
        if (m_fd < 0)
            return take(m_memory.sliced(from, (to < 0 ? m_size : to) - from));
        size_t room = size_t(pieceBytes);
        std::unique_ptr<char[]> buffer(new char[room]);
        size_t held = 0;
        qint64 at = from;
        for (;;) {
            if (held == room) {
                // A line longer than the buffer.
                std::unique_ptr<char[]> larger(new char[2 * room]);
                std::memcpy(larger.get(), buffer.get(), held);
                buffer = std::move(larger);
                room *= 2;
            }
            size_t want = room - held;
            if (to >= 0)
                want = size_t(std::min<qint64>(qint64(want), to - at));
            const ssize_t n = want == 0 ? 0 : readAt(buffer.get() + held, want, at);
            if (n < 0)
                return false;
            at += n;
            held += size_t(n);
            if (n == 0 || (to >= 0 && at >= to))
                return held == 0 || take(QByteArrayView(buffer.get(), qsizetype(held)));
            // Up to the last line end whose kind is known: an LF, or a CR with a byte after
            // it that is not an LF (a CR at the very end may begin a CR LF).
            size_t cut = held;
            while (cut > 0 && buffer[cut - 1] != '\n' &&
                   !(buffer[cut - 1] == '\r' && cut < held))
                --cut;
            if (cut == 0)
                continue;
            if (!take(QByteArrayView(buffer.get(), qsizetype(cut))))
                return false;
            std::memmove(buffer.get(), buffer.get() + cut, held - cut);
            held -= cut;
        }
    }

private:
    ssize_t readAt(char *into, size_t bytes, qint64 at) const
    {
        for (;;) {
            const ssize_t n = pread(m_fd, into, bytes, off_t(at));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    QByteArrayView m_memory;
    int m_fd = -1;
    qint64 m_size = 0;
};

SafeListFile::Result SafeListFile::readBytes(const QString &path, QByteArray &content)
{
    if (!QFileInfo::exists(path))
        return Result::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::CannotOpen;
    if (file.size() > kMostListBytes)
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
    std::vector<SiteListBuilder> parts;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && !file.isSequential()) {
        if (file.size() > kMostListBytes)
            return Result::CannotRead;
        if (!build(Source(file.handle(), std::max<qint64>(file.size(), 0)), parts))
            return Result::CannotRead;
    } else {
        // Anything else that opens (a pipe, say) is read from start to end first.
        QByteArray content;
        const Result result = readBytes(path, content);
        if (result != Result::Loaded)
            return result;
        build(Source(textOf(content)), parts);
    }
    SiteListBuilder builder = SiteListBuilder::join(parts);
    list = builder.finish();
    return Result::Loaded;
}

SafeListFile::Result SafeListFile::read(const QString &path, QStringList &lines)
{
    QByteArray content;
    const Result result = readBytes(path, content);
    if (result == Result::Loaded)
        lines = parse(content);
    return result;
}

bool SafeListFile::build(const Source &source, std::vector<SiteListBuilder> &builders)
{
    // A big list is read in parts at once, each part on a thread of its own, one after the other
    // in the list; a small one on this thread, so that its memory stays the least. A part ends
    // just after an LF, so that no line (nor a CR LF) is cut in two; the last one reads to the
    // end of the file, should it have grown.
    struct Part {
        qint64 from;
        qint64 to;
    };
    const qint64 size = source.size();
    const int threads = std::min(8, std::max(1, QThread::idealThreadCount()));
    std::vector<Part> parts;
    if (threads > 1 && size >= 2 * partBytes) {
        const qint64 want = std::max<qint64>(partBytes, size / threads + 1);
        qint64 start = 0;
        while (start < size) {
            const qint64 end = start + want >= size ? size : source.afterLineFeed(start + want);
            if (end < 0)
                return false;
            parts.push_back({start, end});
            start = end;
        }
    }
    if (parts.empty())
        parts.push_back({0, size});
    parts.back().to = -1;
    // The lines of each part, counted on the parts' threads, so that the first part's room and
    // the host filter are made for the whole list before any part is read; and where the first
    // NUL is, which ends the text.
    std::vector<qsizetype> partLines(parts.size(), 1);
    std::vector<qint64> nulAt(parts.size(), -1);
    std::vector<char> read(parts.size(), 0);
    inParallel(parts.size(), [&](size_t i) {
        qint64 at = parts[i].from;
        read[i] = source.pieces(parts[i].from, parts[i].to, [&](QByteArrayView piece) {
            const qsizetype nul = nulAt[i] < 0 ? piece.indexOf('\0') : -1;
            if (nul >= 0)
                nulAt[i] = at + nul;
            partLines[i] += qsizetype(std::count(piece.begin(), piece.end(), '\n'));
            at += piece.size();
            return true;
        });
    });
    if (std::find(read.begin(), read.end(), 0) != read.end())
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (nulAt[i] >= 0) {
            parts[i].to = nulAt[i];
            parts.resize(i + 1);
            break;
        }
    }
    qsizetype lines = 1;
    qint64 bytes = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        lines += partLines[i] - 1;
        bytes += (parts[i].to < 0 ? size : parts[i].to) - parts[i].from;
    }
    for (bool utf8 : {true, false}) {
        builders = std::vector<SiteListBuilder>(parts.size());
        // Cleared by a line that is not UTF-8.
        std::vector<char> ok(parts.size(), 1);
        auto readPart = [&](size_t i) {
            if (i > 0)
                builders[i].reservePart(partLines[i],
                                        (parts[i].to < 0 ? size : parts[i].to) - parts[i].from,
                                        builders[0]);
            SiteListBuilder &builder = builders[i];
            bool atStart = i == 0;
            read[i] = source.pieces(parts[i].from, parts[i].to, [&](QByteArrayView piece) {
                ok[i] = forEachLine(
                    piece, utf8, [&builder](std::string_view line) { builder.addAscii(line); },
                    [&builder](QStringView line) { builder.add(line); }, atStart);
                atStart = false;
                return ok[i] != 0;
            });
            if (!read[i] && ok[i])
                ok[i] = 2; // the file could not be read
        };
        // The first part takes in the others at the end: room for the whole list.
        builders[0].reserve(lines, bytes);
        if (parts.size() > 1)
            builders[0].shareFilter();
        inParallel(parts.size(), readPart);
        if (std::find(ok.begin(), ok.end(), 2) != ok.end())
            return false;
        if (std::find(ok.begin(), ok.end(), 0) != ok.end())
            continue;
        return true;
    }
    builders = std::vector<SiteListBuilder>(1);
    return true;
}

void SafeListFile::setPartBytesForTests(qsizetype bytes, qsizetype pieces)
{
    partBytes = bytes;
    pieceBytes = pieces;
}

SiteList SafeListFile::parseList(QByteArrayView content)
{
    std::vector<SiteListBuilder> parts;
    build(Source(textOf(content)), parts);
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
