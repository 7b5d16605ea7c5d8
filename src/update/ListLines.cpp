#include "update/ListLines.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray content = join(lines);
    // A full disk may take part of a write and refuse the rest without an error that the save
    // file notices, so the size on disk is checked before the new file takes the old one's place.
    if (f.write(content) != content.size() || !f.flush() || f.size() != content.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace ListLines
