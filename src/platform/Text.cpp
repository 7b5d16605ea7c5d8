#include "platform/Text.h"

namespace Text {

QString trim(const QString &s)
{
    const QStringView t = trimmed(s);
    return t.size() == s.size() ? s : t.toString();
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

QString upperAscii(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = QChar(upperAsciiChar(c.unicode()));
    return r;
}

QString lowerAscii(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = QChar(lowerAsciiChar(c.unicode()));
    return r;
}

bool equalsIgnoreAsciiCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && startsWithIgnoreAsciiCase(a, b);
}

bool startsWithIgnoreAsciiCase(QStringView text, QStringView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (upperAsciiChar(text[i].unicode()) != upperAsciiChar(prefix[i].unicode()))
            return false;
    return true;
}

} // namespace Text
