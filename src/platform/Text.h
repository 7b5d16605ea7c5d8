#pragma once

#include <QString>

// Text rules shared by every store and dialog of the program.
namespace Text {

// Removes every character of code 32 or less from both ends.
QString trim(const QString &s);

// Upper-cases the letters a to z only; every other character stays as it is.
QString upperAscii(const QString &s);

// Lower-cases the letters A to Z only.
QString lowerAscii(const QString &s);

// ASCII case-insensitive equality.
bool equalsIgnoreAsciiCase(const QString &a, const QString &b);

} // namespace Text
