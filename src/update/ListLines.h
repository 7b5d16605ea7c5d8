#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The safe site list files as lines of 8-bit text. Reading splits at every CR LF, lone LF or
// lone CR and ends at the first NUL byte; writing puts CR LF after every line, so a written
// file always ends in a line break. Lines stay bytes, so a copy is exact whatever the encoding.
namespace ListLines {

QList<QByteArray> split(const QByteArray &content);
QByteArray join(const QList<QByteArray> &lines);

// False when the file cannot be opened or read; lines is then left alone.
bool readFile(const QString &fileName, QList<QByteArray> &lines);
// Replaces the file in one step: on any failure the former file stays whole.
bool writeFile(const QString &fileName, const QList<QByteArray> &lines);
// Copies a file as lines of text: the same bytes as writeFile(readFile(source)), made in one pass
// without splitting, so a backup of a big list costs one copy of it in memory, not three.
bool copyFile(const QString &source, const QString &destination);

} // namespace ListLines
