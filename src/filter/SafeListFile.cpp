#include "filter/SafeListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

SafeListFile::Result SafeListFile::read(const QString &path, QStringList &lines)
{
    if (!QFileInfo::exists(path))
        return Result::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::CannotOpen;
    QByteArray content;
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
    lines = parse(content);
    return Result::Loaded;
}

QStringList SafeListFile::parse(const QByteArray &content)
{
    const qsizetype nul = content.indexOf('\0');
    const QByteArrayView bytes =
        nul >= 0 ? QByteArrayView(content).first(nul) : QByteArrayView(content);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    QStringList lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(QString(data + start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(QString(data + start, size - start));
    return lines;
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
