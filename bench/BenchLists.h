#pragma once

// The lists the benchmarks load: a maker's list of mixed shapes and a parent's list.
#include <QByteArray>
#include <QList>
#include <QString>

namespace BenchLists {

// Mostly whole sites, some sections of the same sites, some https pages, with about:blank first
// as a real list has it.
inline QByteArray mixedLine(int i)
{
    if (i == 0)
        return "about:blank";
    switch (i % 10) {
    case 0:
    case 1:
        return "http://www.site" + QByteArray::number(i / 7) + ".example/section" +
               QByteArray::number(i) + '/';
    case 2:
        return "https://kids" + QByteArray::number(i) + ".example.org/path/page.html";
    default:
        return "http://www.site" + QByteArray::number(i) + ".example";
    }
}

// The content of a DWXSafeSites.txt of that many lines.
inline QByteArray mixedFile(int lines)
{
    QByteArray out;
    out.reserve(qsizetype(lines) * 36);
    for (int i = 0; i < lines; ++i)
        out += mixedLine(i) + "\r\n";
    return out;
}

// The parent's records: one site each, with a title.
template <typename Record> QList<Record> parentRecords(int n)
{
    QList<Record> records;
    records.reserve(n);
    for (int i = 0; i < n; ++i)
        records.append({QStringLiteral("http://www.family%1.example/kids/").arg(i),
                        QStringLiteral("Family site %1").arg(i)});
    return records;
}

} // namespace BenchLists
