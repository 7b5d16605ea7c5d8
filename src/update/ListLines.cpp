#include "update/ListLines.h"

#include "platform/AtomicFile.h"

#include <QFile>

namespace ListLines {

QList<QByteArray> split(const QByteArray &content)
{
    const qsizetype nul = content.indexOf('\0');
    const qsizetype size = nul >= 0 ? nul : content.size();
    const char *data = content.constData();
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(QByteArray(data + start, i - start));
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(QByteArray(data + start, size - start));
    return lines;
}

QByteArray join(const QList<QByteArray> &lines)
{
    QByteArray out;
    qsizetype total = 0;
    for (const QByteArray &line : lines)
        total += line.size() + 2;
    out.reserve(total);
    for (const QByteArray &line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool readFile(const QString &fileName, QList<QByteArray> &lines)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray content;
    char buffer[65536];
    for (;;) {
        const qint64 n = f.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    lines = split(content);
    return true;
}

bool writeFile(const QString &fileName, const QList<QByteArray> &lines)
{
    return AtomicFile::write(fileName, join(lines));
}

bool copyFile(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray out;
    out.reserve(in.size() + in.size() / 32 + 2);
    char buffer[65536];
    bool afterCr = false;
    bool lineOpen = false;
    bool ended = false;
    while (!ended) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        qint64 runStart = 0;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c != '\0' && c != '\r' && c != '\n') {
                afterCr = false;
                continue;
            }
            out.append(buffer + runStart, i - runStart);
            if (i > runStart)
                lineOpen = true;
            runStart = i + 1;
            if (c == '\0') {
                ended = true;
                break;
            }
            // LF right after CR ends no second line.
            if (!(c == '\n' && afterCr && !lineOpen)) {
                out += "\r\n";
            }
            lineOpen = false;
            afterCr = c == '\r';
        }
        if (!ended) {
            out.append(buffer + runStart, n - runStart);
            if (n > runStart)
                lineOpen = true;
        }
    }
    if (lineOpen)
        out += "\r\n";
    return AtomicFile::write(destination, out);
}

} // namespace ListLines
