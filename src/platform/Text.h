#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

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

// Whether every byte is below 0x80: such bytes are their own text in Latin-1 and in UTF-8.
inline bool isAscii(std::string_view bytes)
{
    unsigned char all = 0;
    for (char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// ASCII case-insensitive: the letters a to z match A to Z, every other character only itself.
bool equalsIgnoreAsciiCase(QStringView a, QStringView b);
bool startsWithIgnoreAsciiCase(QStringView text, QStringView prefix);

} // namespace Text
