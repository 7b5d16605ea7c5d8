#pragma once

// Builds Sites.cds packets by hand, field by field, for tests that must not trust the writer.
#include <QByteArray>
#include <QList>
#include <QtEndian>

class SitesBytes {
public:
    QByteArray b;
    SitesBytes &u8(int v)
    {
        b.append(char(quint8(v)));
        return *this;
    }
    SitesBytes &u16(int v)
    {
        u8(v & 0xFF);
        return u8((v >> 8) & 0xFF);
    }
    SitesBytes &u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        return u16(int(v >> 16));
    }
    SitesBytes &raw(const QByteArray &bytes)
    {
        b.append(bytes);
        return *this;
    }
    SitesBytes &hex(const char *text)
    {
        b.append(QByteArray::fromHex(QByteArray(text).replace(' ', "")));
        return *this;
    }
    // Name length, name, type word, attributes, and the WIDTH property of 255.
    SitesBytes &textColumn(const QByteArray &name, quint32 type = 0x00490002)
    {
        u8(int(name.size())).raw(name).u32(type).u16(0).u16(1);
        return u8(5).raw("WIDTH").u32(0x00020002).u16(255);
    }
    // One record of two-byte-length values; an empty value means a blank column.
    SitesBytes &record(const QList<QByteArray> &values)
    {
        u8(0);
        QByteArray status((values.size() + 3) / 4, '\0');
        for (qsizetype j = 0; j < values.size(); ++j)
            if (values[j].isEmpty())
                status[j / 4] = char(status[j / 4] | (1 << (2 * (j % 4))));
        raw(status);
        for (const QByteArray &v : values)
            if (!v.isEmpty())
                u16(int(v.size())).raw(v);
        return *this;
    }
    // Writes a 16-bit or 32-bit field at an offset, for damaging a packet.
    SitesBytes &put16(int at, int v)
    {
        qToLittleEndian<quint16>(quint16(v), b.data() + at);
        return *this;
    }
    SitesBytes &put32(int at, quint32 v)
    {
        qToLittleEndian<quint32>(v, b.data() + at);
        return *this;
    }
};
