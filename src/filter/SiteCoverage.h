#pragma once

#include "filter/UrlView.h"

#include <QString>
#include <QStringView>

// The rule by which a list entry covers an address, shared by both site lists and approved
// addresses.
//
// An entry that holds "://" covers an address only when, both split by the URL splitter, the
// protocols are equal (an "http" entry also covers "https"), the hosts are equal, the user
// information is the same (none on both, or equal), the entry's port (when it has one) is the
// address's, and the entry's path, document and parameters are a prefix of the address's; all
// comparisons ignore the case of the ASCII letters. An entry with "://" whose host is empty,
// partial or invalid covers nothing. An entry without "://" covers every address
// that begins with it. A blank entry covers nothing.
namespace SiteCoverage {

enum class Kind { Blank, Plain, Url };

// An address taken apart once, to be compared with many entries.
class Address {
public:
    explicit Address(const QString &address);
    Address(const Address &) = delete;
    Address &operator=(const Address &) = delete;

    QStringView trimmed() const { return m_trimmed; }
    const UrlView &parts() const { return m_parts; }

private:
    QString m_raw;
    QString m_slashed;
    QStringView m_trimmed;
    UrlView m_parts;
};

// How a trimmed entry is compared; an entry with "://" whose host is not a valid host (empty,
// a cut "[...", blanks or delimiters in it) is Blank: it covers nothing.
Kind kindOf(QStringView trimmedEntry);
// A host the engine could connect to: a name (any letters, no blanks or delimiters) or a whole
// bracketed IPv6 address.
bool isValidHost(QStringView host);

bool covers(const Address &address, const QString &entry);

// The same host for the classification: ASCII letter case ignored, a host in other letters
// compared in its ASCII (punycode) form, as the engine connects to it.
bool sameHost(QStringView a, QStringView b);
// The host as the engine looks it up: lower case, in its ASCII (punycode) form when it has other
// letters; sameHost(a, b) is hostKey(a) == hostKey(b).
QString hostKey(QStringView host);

} // namespace SiteCoverage

// True when entry covers address (see SiteCoverage).
bool urlStartsWith(const QString &address, const QString &entry);
