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

} // namespace ListLines
