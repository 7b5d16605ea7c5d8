#pragma once

#include <QString>
#include <QStringView>

// Text rules shared by every store and dialog of the program.
namespace Text {

// Removes every character of code 32 or less from both ends.
QString trim(const QString &s);
// The same, as a view into the text: nothing is copied.
QStringView trimmed(QStringView s);

// Upper-cases the letters a to z only; every other character stays as it is.
QString upperAscii(const QString &s);

// Lower-cases the letters A to Z only.
QString lowerAscii(const QString &s);

// The same rules for one character, for scans that build no string.
constexpr char16_t upperAsciiChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
constexpr char16_t lowerAsciiChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// ASCII case-insensitive: the letters a to z match A to Z, every other character only itself.
bool equalsIgnoreAsciiCase(QStringView a, QStringView b);
bool startsWithIgnoreAsciiCase(QStringView text, QStringView prefix);

} // namespace Text
