#include "filter/SiteList.h"

#include "filter/InParallel.h"

#include "filter/SiteCoverage.h"
#include "filter/UrlView.h"
#include "platform/Text.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

size_t threadedSortFrom = size_t(1) << 20;
quint32 siteHashMask = 0xFFFFFFFFu;

constexpr size_t kLargePage = size_t(2) << 20;

} // namespace

void offerLargePages(const void *data, size_t bytes)
{
    const auto at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (at + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (at + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

template <typename T> T *LargePageAllocator<T>::allocate(size_t n)
{
    const size_t bytes = n * sizeof(T);
    if (bytes < kLargePage / 2)
        return std::allocator<T>().allocate(n);
    const size_t rounded = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void *p = nullptr;
    if (posix_memalign(&p, kLargePage, rounded) != 0)
        throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);
    return static_cast<T *>(p);
}

template <typename T> void LargePageAllocator<T>::deallocate(T *p, size_t n)
{
    if (n * sizeof(T) < kLargePage / 2)
        std::allocator<T>().deallocate(p, n);
    else
        free(p);
}

template struct LargePageAllocator<quint64>;

namespace {

enum Kind : quint8 { Blank = 0, Url = 1, Plain = 2 };
// How an entry's own text is kept: as its key, as its key without the "/" the key adds after
// a bare site, or after the key.
enum Form : quint8 { SameAsKey = 0, KeyWithoutSlash = 1, OwnText = 2 };

// Each UTF-16 unit on its own, in UTF-8's way: a code of its own for every unit, so that a key is
// a prefix of another exactly when its units are. Out is std::string or a QVarLengthArray.
template <typename Out> void appendUnit(Out &out, char16_t u)
{
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

// Most text is ASCII: written a whole run at a time.
template <bool lower, typename Out> void appendUnits(Out &out, QStringView s)
{
    const auto at = out.size();
    out.resize(at + decltype(at)(s.size()));
    char *p = out.data() + at;
    const char16_t *u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = lower ? Text::lowerAsciiChar(u[i]) : u[i];
        if (c >= 0x80) {
            out.resize(at + decltype(at)(i));
            for (; i < s.size(); ++i)
                appendUnit(out, lower ? Text::lowerAsciiChar(u[i]) : u[i]);
            return;
        }
        p[i] = char(c);
    }
}

template <typename Out> void appendText(Out &out, QStringView s)
{
    appendUnits<false>(out, s);
}

template <typename Out> void appendLowered(Out &out, QStringView s)
{
    appendUnits<true>(out, s);
}

constexpr char lowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The n bytes at in, ASCII letters in lower case, written to out (which may be in); 16 at a
// time where the processor can, since every line of a list is lowered.
void lowerBytes(const char *in, size_t n, char *out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i upperA = _mm_set1_epi8('A');
    const __m128i flip = _mm_set1_epi8(char(0x80));
    const __m128i letters = _mm_set1_epi8(char(0x80 + 26));
    const __m128i toLower = _mm_set1_epi8(32);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        // c - 'A' < 26, unsigned, as a signed compare of both sides with the top bit flipped.
        const __m128i upper =
            _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(v, upperA), flip), letters);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_add_epi8(v, _mm_and_si128(upper, toLower)));
    }
#endif
    for (; i < n; ++i)
        out[i] = lowerByte(in[i]);
}

void appendLowered(std::string &out, std::string_view s)
{
    const size_t at = out.size();
    out.append(s);
    lowerBytes(out.data() + at, s.size(), out.data() + at);
}

// The host's characters that would end it in a key are written as escapes, and so is "%".
constexpr bool endsHost(char16_t u)
{
    return u == u'%' || u == u':' || u == u'/' || u == u'@';
}

template <typename Out> void appendEscaped(Out &out, char16_t u)
{
    static const char hex[] = "0123456789ABCDEF";
    if (endsHost(u)) {
        out.push_back('%');
        out.push_back(hex[u >> 4]);
        out.push_back(hex[u & 15]);
    } else {
        appendUnit(out, u);
    }
}

// The host as the engine looks it up (SiteCoverage::hostKey), escaped for a key.
void appendHostKey(std::string &out, QStringView host)
{
    bool ascii = true;
    for (QChar c : host)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        bool plain = true;
        for (QChar c : host)
            plain = plain && !endsHost(c.unicode());
        if (plain) {
            appendLowered(out, host);
            return;
        }
        for (QChar c : host)
            appendEscaped(out, Text::lowerAsciiChar(c.unicode()));
        return;
    }
    for (QChar c : SiteCoverage::hostKey(host))
        appendEscaped(out, c.unicode());
}

bool hostNeedsEscapes(std::string_view host)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i percent = _mm_set1_epi8('%');
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i at = _mm_set1_epi8('@');
    auto hits = [&](__m128i v) {
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, percent), _mm_cmpeq_epi8(v, colon)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, slash), _mm_cmpeq_epi8(v, at)));
        return _mm_movemask_epi8(hit);
    };
    const char *p = host.data();
    const size_t n = host.size();
    if (n >= 16) {
        // Blocks of 16, the last one ending at the host's end.
        for (; i < n; i += 16) {
            if (i + 16 > n)
                i = n - 16;
            if (hits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i))) != 0)
                return true;
        }
        return false;
    }
    if (n >= 8) {
        // The first 8 bytes and the last 8, overlapping.
        const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + n - 8)));
        return hits(v) != 0;
    }
#endif
    bool any = false;
    for (; i < host.size(); ++i)
        any |= endsHost(char16_t(host[i]));
    return any;
}

// The same for a host in ASCII bytes.
template <typename Out> void appendHostKey(Out &out, std::string_view host)
{
    if (!hostNeedsEscapes(host)) {
        const auto at = out.size();
        out.resize(at + decltype(at)(host.size()));
        char *p = out.data() + at;
        for (size_t i = 0; i < host.size(); ++i)
            p[i] = lowerByte(host[i]);
        return;
    }
    for (char c : host)
        appendEscaped(out, char16_t(lowerByte(c)));
}

QString decode(std::string_view bytes)
{
    // Most texts are ASCII: one call, no character at a time (a classification gives back its
    // entry's text).
    if (Text::isAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QString s(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    char16_t *const start = out;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = quint8(bytes[i]);
        if (b < 0x80) {
            *out++ = b;
            i += 1;
        } else if (b < 0xE0) {
            *out++ = char16_t(((b & 0x1F) << 6) | (quint8(bytes[i + 1]) & 0x3F));
            i += 2;
        } else {
            *out++ = char16_t(((b & 0x0F) << 12) | ((quint8(bytes[i + 1]) & 0x3F) << 6) |
                              (quint8(bytes[i + 2]) & 0x3F));
            i += 3;
        }
    }
    s.truncate(qsizetype(out - start));
    return s;
}

template <typename Out> void appendCount(Out &out, size_t n)
{
    while (n >= 0x80) {
        out.push_back(char(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    out.push_back(char(n));
}

size_t readCount(const char *&p)
{
    size_t n = 0;
    int shift = 0;
    for (;;) {
        const auto b = quint8(*p++);
        n |= size_t(b & 0x7F) << shift;
        if (b < 0x80)
            return n;
        shift += 7;
    }
}

quint64 mix(std::string_view s)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    // The last 1 to 7 bytes in at most two loads (the size is in h already).
    quint64 w = 0;
    const size_t r = s.size() - i;
    const char *p = s.data() + i;
    if (r >= 4) {
        quint32 a;
        quint32 b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + r - 4, 4);
        w = a | (quint64(b) << 32);
    } else if (r > 0) {
        w = quint64(quint8(p[0])) | (quint64(quint8(p[r / 2])) << 8) |
            (quint64(quint8(p[r - 1])) << 16);
    }
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    return h;
}

quint64 finalMix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// A key's site, hashed: for the slots, the host's hash in the high bits and that of the rest of
// the site (protocol, user information, port) in the low ones, never 0, which keys without "://"
// share; for the host filter, the three bits the site sets in its host's word.
struct SiteHash {
    quint32 slot = 0;
    quint64 filterBits = 0;
};

// From the hashes of the site's parts: mix(protocol), and mix of the user information and of
// the port when the site has them.
SiteHash siteHash(quint64 hostHash, quint64 protocol, const quint64 *userInfo, const quint64 *port)
{
    quint64 rest = protocol * 0x9E3779B97F4A7C15ull;
    if (userInfo)
        rest ^= (*userInfo + 0x632BE59BD9B4E019ull) * 0xD6E8FEB86659FD93ull;
    if (port)
        rest ^= (*port + 0x8CB92BA72F3D8DD7ull) * 0xA0761D6478BD642Full;
    rest = finalMix(rest);
    SiteHash h;
    h.slot = ((quint32(hostHash) & 0xFFFFF000u) | (quint32(rest ^ (rest >> 32)) & 0xFFFu)) &
             siteHashMask;
    if (h.slot == 0)
        h.slot = 1;
    const quint64 seed = finalMix(rest ^ hostHash);
    h.filterBits = (quint64(1) << (seed & 63)) | (quint64(1) << ((seed >> 6) & 63)) |
                   (quint64(1) << ((seed >> 12) & 63));
    return h;
}

SiteHash siteHash(quint64 hostHash, std::string_view protocol, bool hasUserInfo,
                  std::string_view userInfo, std::string_view port)
{
    const quint64 u = hasUserInfo ? mix(userInfo) : 0;
    const quint64 p = port.empty() ? 0 : mix(port);
    return siteHash(hostHash, mix(protocol), hasUserInfo ? &u : nullptr,
                    port.empty() ? nullptr : &p);
}

// The filter's word for a host hash.
size_t filterWord(quint64 hostHash, int shift)
{
    return shift >= 64 ? 0 : size_t(hostHash >> shift);
}

// The port an address connects to when it names none (as SiteCoverage), for its protocol in
// lower case.
std::string_view defaultPort(std::string_view protocol)
{
    if (protocol == "http" || protocol == "ws")
        return "80";
    if (protocol == "https" || protocol == "wss")
        return "443";
    if (protocol == "ftp")
        return "21";
    return {};
}

// An address or entry with "://" taken apart as UrlView::split does, in ASCII bytes whose
// backslashes are already slashes. A lookup needs the path only for a site some list names, so
// the authority and the path are split in two steps.
struct AsciiAuthority {
    bool hasUserInfo = false;
    std::string_view protocol;
    std::string_view userInfo;
    std::string_view host;
    std::string_view port;
    size_t slash = std::string_view::npos; // in the text: the "/" that ends the authority
};

struct AsciiPath {
    std::string_view path; // "/" of its own when the text has none after the host
    std::string_view document;
    std::string_view parameters;
};

constexpr size_t npos = std::string_view::npos;

// An address is made into a query at every navigation and every request the engine makes; these
// loops take 8 or 16 units at a time where the processor can.

// Writes the n units at u into out as bytes, ASCII letters in lower case. Says whether every unit
// is ASCII (else out holds no meaning) and whether one is a backslash.
struct LoweredBytes {
    bool ascii;
    bool backslash;
};

LoweredBytes lowerIntoBytes(const char16_t *u, size_t n, char *out)
{
    size_t i = 0;
    char16_t all = 0;
    bool backslash = false;
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    const __m128i upperA = _mm_set1_epi16('A');
    const __m128i letters = _mm_set1_epi16(short(0x8000 + 26));
    const __m128i toLower = _mm_set1_epi16(32);
    const __m128i slash = _mm_set1_epi16('\\');
    __m128i orAll = _mm_setzero_si128();
    __m128i slashes = _mm_setzero_si128();
    for (; i < n && n >= 8; i += 8) {
        // The last block ends at the text's end, over units already written.
        if (i + 8 > n)
            i = n - 8;
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        orAll = _mm_or_si128(orAll, v);
        slashes = _mm_or_si128(slashes, _mm_cmpeq_epi16(v, slash));
        // c - 'A' < 26, unsigned, as a signed compare of both sides with the top bit flipped.
        const __m128i upper =
            _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(v, upperA), flip), letters);
        v = _mm_add_epi16(v, _mm_and_si128(upper, toLower));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
    }
    const __m128i high = _mm_and_si128(orAll, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
        all = 0x80;
    backslash = _mm_movemask_epi8(slashes) != 0;
#endif
    for (; i < n; ++i) {
        const char16_t c = u[i];
        all |= c;
        backslash |= c == u'\\';
        out[i] = char(c + (char16_t(c - u'A') < 26 ? 32 : 0));
    }
    return {all < 0x80, backslash};
}

#if defined(__SSE2__)
// The bits of the 16 bytes at p that are one of the two bytes.
inline unsigned matchTwo(const char *p, __m128i a, __m128i b)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
}
#endif

// The place of the first "/" in s, and of the first "@" before it (npos when there is none).
void findSlashAndAt(std::string_view s, size_t &slash, size_t &at)
{
    slash = npos;
    at = npos;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i slashes = _mm_set1_epi8('/');
    const __m128i ats = _mm_set1_epi8('@');
    for (; i + 16 <= s.size(); i += 16) {
        if (const unsigned m = matchTwo(s.data() + i, slashes, ats)) {
            // Of the bytes found, the first is a "/" or the first "@"; then look on one by one.
            i += size_t(__builtin_ctz(m));
            break;
        }
    }
#endif
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '/') {
            slash = i;
            return;
        }
        if (c == '@' && at == npos)
            at = i;
    }
}


AsciiAuthority splitAuthority(std::string_view t, size_t schemeEnd)
{
    AsciiAuthority v;
    v.protocol = t.substr(0, schemeEnd);
    const size_t restStart = schemeEnd + 3;
    std::string_view authority = t.substr(restStart);
    // The first "/" ends the authority, the first "@" before it the user information.
    size_t end;
    size_t at;
    findSlashAndAt(authority, end, at);
    if (end != npos)
        v.slash = restStart + end;
    else
        end = authority.size();
    authority = authority.substr(0, end);
    if (at != npos) {
        v.hasUserInfo = true;
        v.userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    // A bracketed host (an IPv6 address) holds colons of its own: it ends at its "]".
    const bool bracket = !authority.empty() && authority.front() == '[';
    const size_t close = bracket ? authority.find(']') : npos;
    const size_t colon =
        bracket ? (close != npos ? authority.find(':', close) : npos) : authority.find(':');
    if (bracket && close == npos) {
        v.host = authority;
    } else if (colon != npos) {
        v.host = authority.substr(0, colon);
        v.port = authority.substr(colon + 1);
    } else {
        v.host = authority;
    }
    return v;
}

// What follows the authority's "/" at slash (npos when there is none).
AsciiPath splitPath(std::string_view t, size_t slash)
{
    AsciiPath v;
    const std::string_view rest = slash != npos ? t.substr(slash + 1) : std::string_view();
    size_t paramStart = rest.find('?');
    if (paramStart == npos)
        paramStart = rest.find('=');
    const size_t lastSlash =
        paramStart != npos ? rest.substr(0, paramStart).rfind('/') : rest.rfind('/');
    const size_t docStart = lastSlash == npos ? 0 : lastSlash + 1;
    const size_t docEnd = paramStart != npos ? paramStart : rest.size();
    v.document = rest.substr(docStart, docEnd - docStart);
    if (paramStart != npos)
        v.parameters = rest.substr(paramStart);
    v.path = slash != npos ? t.substr(slash, docStart + 1) : std::string_view("/");
    std::string_view bookmark;
    const size_t hash = v.document.find('#');
    if (hash != npos) {
        bookmark = v.document.substr(hash + 1);
        v.document = v.document.substr(0, hash);
    }
    if (bookmark.empty()) {
        const size_t h = v.parameters.find('#');
        if (h != npos)
            v.parameters = v.parameters.substr(0, h);
    }
    return v;
}

// SiteCoverage::isValidHost for a host in ASCII bytes.
bool isValidHostAscii(std::string_view host)
{
    if (host.empty())
        return false;
    if (host.front() == '[') {
        if (host.size() < 4 || host.back() != ']')
            return false;
        const std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.find(':') == npos)
            return false;
        for (char c : inside)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                  c == ':' || c == '.'))
                return false;
        return true;
    }
    // A table, not a test a byte: every line of a list comes through here.
    static constexpr auto notInHost = [] {
        std::array<bool, 256> t{};
        for (int u = 0; u <= 0x20; ++u)
            t[size_t(u)] = true;
        t[0x7f] = true;
        for (char c : std::string_view("[]<>^|{}\"`\\/:@#?"))
            t[quint8(c)] = true;
        return t;
    }();
    bool bad = false;
    for (char c : host)
        bad |= notInHost[quint8(c)];
    return !bad;
}

std::string_view trimmedAscii(std::string_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && quint8(s[b]) <= 32)
        ++b;
    while (e > b && quint8(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

bool isPrefix(std::string_view prefix, std::string_view of)
{
    return prefix.size() <= of.size() && of.compare(0, prefix.size(), prefix) == 0;
}

size_t commonPrefix(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The beginnings a key may leave to its tag (bits 4 and 5): nearly every key of a real list has
// one of them, 7 or 8 bytes an entry.
constexpr std::string_view kHeads[3] = {std::string_view(), "http://", "https://"};
constexpr int kHeadShift = 4;

quint8 headOf(std::string_view key)
{
    if (key.size() >= 8 && key.substr(0, 8) == kHeads[2])
        return 2;
    if (key.size() >= 7 && key.substr(0, 7) == kHeads[1])
        return 1;
    return 0;
}

StoredKey splitHead(std::string_view key)
{
    const std::string_view head = kHeads[headOf(key)];
    return {head, key.substr(head.size())};
}

// The heads differ in length, so two keys with heads of one length have the same head, and
// compare as their tails do; the rest (hash collisions of sites of different protocols, a key
// without a head beside one with) compare a byte at a time, as the joined strings would.
char byteAt(const StoredKey &k, size_t i)
{
    return i < k.head.size() ? k.head[i] : k.tail[i - k.head.size()];
}

size_t commonPrefix(const StoredKey &a, const StoredKey &b)
{
    if (a.head.size() == b.head.size())
        return a.head.size() + commonPrefix(a.tail, b.tail);
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && byteAt(a, i) == byteAt(b, i))
        ++i;
    return i;
}

// As std::string_view's compare: below zero when a sorts first.
int compareKeys(const StoredKey &a, const StoredKey &b)
{
    if (a.head.size() == b.head.size())
        return a.tail.compare(b.tail);
    const size_t shared = commonPrefix(a, b);
    if (shared < a.size() && shared < b.size())
        return quint8(byteAt(a, shared)) < quint8(byteAt(b, shared)) ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool isPrefix(const StoredKey &prefix, const StoredKey &of)
{
    if (prefix.head.size() == of.head.size())
        return isPrefix(prefix.tail, of.tail);
    return prefix.size() <= of.size() && commonPrefix(prefix, of) == prefix.size();
}

bool sameKey(const StoredKey &a, const StoredKey &b)
{
    return a.size() == b.size() && compareKeys(a, b) == 0;
}

QString decodeKey(const StoredKey &k)
{
    if (k.head.empty())
        return decode(k.tail);
    if (!Text::isAscii(k.tail))
        return QLatin1String(k.head.data(), qsizetype(k.head.size())) + decode(k.tail);
    // One string made to size, as decode makes an ASCII text.
    QString s(qsizetype(k.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (char c : k.head)
        *out++ = char16_t(c);
    for (char c : k.tail)
        *out++ = char16_t(quint8(c));
    return s;
}

#if defined(__SSE2__)
// The places in a line of 8 to 64 ASCII bytes that the most common line is told by, as bit masks
// (bit i for byte i): its ":" and "/", and the bytes that take a line off that way (upper-case
// letters, spaces and control bytes, "\\", "#", "%" and "@").
struct LineMarks {
    quint64 colons = 0;
    quint64 slashes = 0;
    quint64 others = 0;
};

LineMarks lineMarks(std::string_view line)
{
    // A copy, so that no block reads beyond the line's own bytes.
    alignas(16) char bytes[64] = {};
    std::memcpy(bytes, line.data(), line.size());
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i hash = _mm_set1_epi8('#');
    const __m128i percent = _mm_set1_epi8('%');
    const __m128i at = _mm_set1_epi8('@');
    const __m128i space = _mm_set1_epi8(0x21);
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    LineMarks m;
    for (size_t b = 0; b < (line.size() + 15) / 16; ++b) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes + 16 * b));
        const __m128i other = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, hash)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, percent), _mm_cmpeq_epi8(v, at))),
            _mm_or_si128(_mm_cmplt_epi8(v, space),
                         _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ))));
        const int shift = int(16 * b);
        m.colons |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, colon)))) << shift;
        m.slashes |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, slash)))) << shift;
        m.others |= quint64(quint32(_mm_movemask_epi8(other))) << shift;
    }
    // The copy's zeros beyond the line are no bytes of it.
    const quint64 inLine = line.size() == 64 ? ~quint64(0) : (quint64(1) << line.size()) - 1;
    m.others &= inLine;
    return m;
}
#endif

} // namespace

SiteQuery::SiteQuery(QStringView address)
{
    const QStringView trimmed = Text::trimmed(address);
    const auto n = qsizetype(trimmed.size());
    // The key for entries without "://": the trimmed address in lower case.
    m_text.resize(n);
    const auto [ascii, backslash] = lowerIntoBytes(trimmed.utf16(), size_t(n), m_text.data());
    if (!ascii) {
        m_text.clear();
        appendLowered(m_text, trimmed);
        m_plainLength = quint32(m_text.size());
        splitInUnits(trimmed);
        return;
    }
    m_plainLength = quint32(n);
    if (!backslash) {
        splitInBytes(trimmed, 0);
        return;
    }
    // Split a copy whose backslashes are slashes; the plain key keeps them.
    m_text.resize(2 * n);
    char *p = m_text.data();
    for (qsizetype i = 0; i < n; ++i)
        p[n + i] = p[i] == '\\' ? '/' : p[i];
    splitInBytes(trimmed, quint32(n));
}

SiteQuery::Piece SiteQuery::append(std::string_view bytes)
{
    const Piece p{quint32(m_text.size()), quint32(bytes.size())};
    m_text.append(bytes.data(), qsizetype(bytes.size()));
    return p;
}

void SiteQuery::splitInBytes(QStringView trimmed, quint32 from)
{
    const std::string_view t(m_text.constData() + from, size_t(trimmed.size()));
    const size_t scheme = t.find("://");
    if (scheme == npos)
        return;
    const AsciiAuthority v = splitAuthority(t, scheme);
    // Every part as a place in m_text, before anything is added to it.
    auto piece = [this](std::string_view part) {
        return Piece{quint32(part.data() - m_text.constData()), quint32(part.size())};
    };
    m_protocol = piece(v.protocol);
    m_hasUserInfo = v.hasUserInfo;
    m_userInfo = v.hasUserInfo ? piece(v.userInfo) : Piece{0, 0};
    m_host = piece(v.host);
    m_port = piece(v.port);
    // The path is split only for a key some list's filter lets through (splitPathOnce).
    m_split = Piece{from, quint32(t.size())};
    m_slash = v.slash == npos ? kNoSlash : quint32(v.slash);
    m_pathSplit = false;
    const quint32 portAt = m_port.at - from;

    if (hostNeedsEscapes(v.host)) {
        QVarLengthArray<char, 256> escaped;
        appendHostKey(escaped, bytes(m_host));
        m_host = append(std::string_view(escaped.constData(), size_t(escaped.size())));
    }
    if (m_port.length == 0) {
        m_port = append(defaultPort(bytes(m_protocol)));
    } else {
        // The port is compared as written, letter case included.
        const QStringView written = trimmed.sliced(portAt, m_port.length);
        bool upper = false;
        for (QChar c : written)
            upper = upper || (c >= u'A' && c <= u'Z');
        if (upper) {
            m_port.at = quint32(m_text.size());
            appendText(m_text, written);
        }
    }
    m_hasScheme = true;
    m_hostHash = mix(bytes(m_host));
}

void SiteQuery::splitPathOnce() const
{
    if (m_pathSplit)
        return;
    m_pathSplit = true;
    const std::string_view t = bytes(m_split);
    const AsciiPath v = splitPath(t, m_slash == kNoSlash ? npos : size_t(m_slash));
    auto piece = [this](std::string_view part) {
        return Piece{quint32(part.data() - m_text.constData()), quint32(part.size())};
    };
    m_path[1] = piece(v.document);
    m_path[2] = piece(v.parameters);
    if (m_slash != kNoSlash) {
        m_path[0] = piece(v.path);
    } else {
        m_path[0] = {quint32(m_text.size()), 1};
        m_text.append('/');
    }
}

void SiteQuery::splitInUnits(QStringView trimmed)
{
    QString slashed;
    QStringView text = trimmed;
    if (text.contains(u'\\')) {
        slashed = UrlView::withSlashes(text.toString());
        text = slashed;
    }
    const UrlView v = UrlView::split(text);
    if (!v.hasScheme)
        return;
    auto lowered = [this](QStringView part) {
        const Piece p{quint32(m_text.size()), 0};
        appendLowered(m_text, part);
        return Piece{p.at, quint32(m_text.size()) - p.at};
    };
    m_protocol = lowered(v.protocol);
    m_hasUserInfo = v.hasUserInfo;
    m_userInfo = v.hasUserInfo ? lowered(v.userInfo) : Piece{0, 0};
    std::string host;
    appendHostKey(host, v.host);
    m_host = append(host);
    m_path[0] = lowered(v.path);
    m_path[1] = lowered(v.document);
    m_path[2] = lowered(v.parameters);
    m_pathSplit = true;
    if (v.port.isEmpty()) {
        m_port = append(defaultPort(bytes(m_protocol)));
    } else {
        m_port.at = quint32(m_text.size());
        appendText(m_text, v.port);
        m_port.length = quint32(m_text.size()) - m_port.at;
    }
    m_hasScheme = true;
    m_hostHash = mix(bytes(m_host));
}

void SiteQuery::makeKeys() const
{
    if (m_keyCount >= 0)
        return;
    m_keyCount = 0;
    const std::string_view protocol = bytes(m_protocol);
    const bool https = protocol == "https";
    static const quint64 http = mix("http");
    const quint64 protocols[2] = {mix(protocol), https ? http : 0};
    const quint64 userInfo = m_hasUserInfo ? mix(bytes(m_userInfo)) : 0;
    const quint64 port = m_port.length > 0 ? mix(bytes(m_port)) : 0;
    for (int p = 0; p < (https ? 2 : 1); ++p) {
        // An entry without a port covers any port; one with a port covers only its own.
        for (int withPort = 0; withPort < (m_port.length == 0 ? 1 : 2); ++withPort) {
            Key &k = m_keys[m_keyCount++];
            const SiteHash h =
                siteHash(m_hostHash, protocols[p], m_hasUserInfo ? &userInfo : nullptr,
                         withPort ? &port : nullptr);
            k.hash = h.slot;
            k.filterBits = h.filterBits;
            k.http = p == 1;
            k.withPort = withPort != 0;
            k.text = {0, 0};
        }
    }
}

std::string_view SiteQuery::key(const Key &k) const
{
    if (k.text.length == 0) {
        splitPathOnce();
        const quint32 length = (k.http ? 4 : m_protocol.length) + 3 +
                               (m_hasUserInfo ? m_userInfo.length + 1 : 0) + m_host.length +
                               (k.withPort ? m_port.length + 1 : 0) + m_path[0].length +
                               m_path[1].length + m_path[2].length;
        // Room first (QVarLengthArray grows when an append fills it), so that the pieces stay
        // where they are while they are copied.
        m_text.reserve(m_text.size() + qsizetype(length) + 1);
        const auto at = quint32(m_text.size());
        auto put = [this](const Piece &p) { m_text.append(m_text.constData() + p.at, p.length); };
        if (k.http)
            m_text.append("http", 4);
        else
            put(m_protocol);
        m_text.append("://", 3);
        if (m_hasUserInfo) {
            put(m_userInfo);
            m_text.append('@');
        }
        put(m_host);
        if (k.withPort) {
            m_text.append(':');
            put(m_port);
        }
        for (const Piece &p : m_path)
            put(p);
        k.text = {at, length};
    }
    return bytes(k.text);
}

// ---- building

void SiteListBuilder::reserve(qsizetype entries, qsizetype textBytes, qsizetype filterEntries)
{
    if (filterEntries < 0)
        filterEntries = entries;
    // Keys add a tag byte and often a "/"; a little more than the text itself.
    m_list.m_arena.reserve(size_t(textBytes) + size_t(entries) * 2 + 16);
    m_list.m_offsets.reserve(size_t(entries) + 1);
    m_list.m_slots.reserve(size_t(entries));
    // About a byte of filter for each entry: three bits of one word for each host.
    int bits = 0;
    while ((qsizetype(1) << bits) * 8 < filterEntries && bits < 40)
        ++bits;
    flushFilter();
    m_list.m_filterShift = 64 - bits;
    m_list.m_filter.assign(size_t(1) << bits, 0);
    m_filterWords = m_list.m_filter.data();
    m_filterShift = m_list.m_filterShift;
}

void SiteListBuilder::reservePart(qsizetype entries, qsizetype textBytes, SiteListBuilder &first)
{
    m_list.m_arena.reserve(size_t(textBytes) + size_t(entries) * 2 + 16);
    m_list.m_offsets.reserve(size_t(entries) + 1);
    m_list.m_slots.reserve(size_t(entries));
    flushFilter();
    m_filterWords = first.m_filterWords;
    m_filterShift = first.m_filterShift;
    m_filterShared = true;
}

void SiteListBuilder::shareFilter()
{
    m_filterShared = true;
}

void SiteListBuilder::add(QLatin1StringView entry)
{
    const std::string_view bytes(entry.data(), size_t(entry.size()));
    if (Text::isAscii(bytes))
        addAscii(bytes);
    else
        add(QString(entry));
}

void SiteListBuilder::add(QStringView entry)
{
    bool ascii = true;
    for (QChar c : entry)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        m_ascii.resize(size_t(entry.size()));
        for (qsizetype i = 0; i < entry.size(); ++i)
            m_ascii[size_t(i)] = char(entry[i].unicode());
        addAscii(m_ascii);
        return;
    }

    SiteList &l = m_list;
    if (l.m_offsets.empty())
        l.m_offsets.push_back(0);
    const auto position = quint32(l.m_offsets.size() - 1);
    const QStringView trimmed = Text::trimmed(entry);
    const SiteCoverage::Kind kind = SiteCoverage::kindOf(trimmed);
    m_key.clear();
    quint32 hash = 0;
    switch (kind) {
    case SiteCoverage::Kind::Blank:
        break;
    case SiteCoverage::Kind::Plain:
        appendLowered(m_key, trimmed);
        break;
    case SiteCoverage::Kind::Url: {
        QString slashed;
        QStringView text = trimmed;
        if (text.contains(u'\\')) {
            slashed = UrlView::withSlashes(text.toString());
            text = slashed;
        }
        const UrlView v = UrlView::split(text);
        appendLowered(m_key, v.protocol);
        const size_t protocolEnd = m_key.size();
        m_key += "://";
        const size_t userAt = m_key.size();
        if (v.hasUserInfo) {
            appendLowered(m_key, v.userInfo);
            m_key += '@';
        }
        const size_t hostAt = m_key.size();
        appendHostKey(m_key, v.host);
        const size_t hostEnd = m_key.size();
        if (!v.port.isEmpty()) {
            m_key += ':';
            appendText(m_key, v.port);
        }
        const size_t portEnd = m_key.size();
        appendLowered(m_key, v.path);
        appendLowered(m_key, v.document);
        appendLowered(m_key, v.parameters);
        const std::string_view k(m_key);
        const quint64 hostHash = mix(k.substr(hostAt, hostEnd - hostAt));
        const SiteHash h = siteHash(
            hostHash, k.substr(0, protocolEnd), v.hasUserInfo,
            v.hasUserInfo ? k.substr(userAt, hostAt - 1 - userAt) : std::string_view(),
            portEnd > hostEnd ? k.substr(hostEnd + 1, portEnd - hostEnd - 1) : std::string_view());
        hash = h.slot;
        addToFilter(hostHash, h.filterBits, !v.port.isEmpty());
        break;
    }
    }
    m_text.clear();
    appendText(m_text, entry);
    addKey(position,
           quint8(kind == SiteCoverage::Kind::Url     ? Url
                  : kind == SiteCoverage::Kind::Plain ? Plain
                                                      : Blank),
           m_text, hash);
}

bool SiteListBuilder::addPlainSite(std::string_view entry, quint32 position)
{
#if defined(__SSE2__)
    if (entry.size() < 8 || entry.size() > 64)
        return false;
    const LineMarks m = lineMarks(entry);
    if (m.others)
        return false;
    // The first "://", and the first "/" after it.
    const quint64 schemes = m.colons & (m.slashes >> 1) & (m.slashes >> 2);
    if (schemes == 0 || (schemes & 1) != 0)
        return false;
    const size_t scheme = size_t(__builtin_ctzll(schemes));
    const size_t hostAt = scheme + 3;
    const quint64 pathSlashes = hostAt >= 64 ? 0 : m.slashes & ~((quint64(1) << hostAt) - 1);
    const size_t hostEnd = pathSlashes ? size_t(__builtin_ctzll(pathSlashes)) : entry.size();
    // A port (or a bracketed host) goes the long way.
    const quint64 inHost = (hostEnd >= 64 ? ~quint64(0) : (quint64(1) << hostEnd) - 1) &
                           ~((quint64(1) << hostAt) - 1);
    if (m.colons & inHost)
        return false;
    const std::string_view host = entry.substr(hostAt, hostEnd - hostAt);
    if (!isValidHostAscii(host))
        return false;
    // Its key is its own text, with a "/" for a site without a path.
    const bool bare = !pathSlashes;
    const size_t keyLength = entry.size() + (bare ? 1 : 0);
    const quint64 hostHash = mix(host);
    static const quint64 http = mix("http");
    static const quint64 https = mix("https");
    const std::string_view protocol = entry.substr(0, scheme);
    const quint64 protocolHash = protocol == "http"    ? http
                                 : protocol == "https" ? https
                                                       : mix(protocol);
    const SiteHash h = siteHash(hostHash, protocolHash, nullptr, nullptr);
    addToFilter(hostHash, h.filterBits, false);

    SiteList &l = m_list;
    const auto record = quint32(l.m_arena.size());
    const Form form = bare ? KeyWithoutSlash : SameAsKey;
    const quint8 head = headOf(entry);
    const size_t skip = kHeads[head].size();
    l.m_arena.push_back(char(quint8(Url | (form << 2) | (head << kHeadShift))));
    appendCount(l.m_arena, keyLength - skip);
    const size_t at = l.m_arena.size();
    l.m_arena.resize(at + keyLength - skip);
    std::memcpy(l.m_arena.data() + at, entry.data() + skip, entry.size() - skip);
    if (bare)
        l.m_arena.back() = '/';
    l.m_offsets.push_back(quint32(l.m_arena.size()));
    l.m_slots.push_back({h.slot, position, record, SiteList::kNone});
    return true;
#else
    Q_UNUSED(entry);
    Q_UNUSED(position);
    return false;
#endif
}

void SiteListBuilder::addAscii(std::string_view entry)
{
    SiteList &l = m_list;
    if (l.m_offsets.empty())
        l.m_offsets.push_back(0);
    const auto position = quint32(l.m_offsets.size() - 1);
    if (addPlainSite(entry, position))
        return;
    const std::string_view trimmed = trimmedAscii(entry);
    m_key.clear();
    quint32 hash = 0;
    quint8 kind = Blank;
    if (!trimmed.empty()) {
        std::string_view text = trimmed;
        if (text.find('\\') != npos) {
            m_host.assign(text);
            std::replace(m_host.begin(), m_host.end(), '\\', '/');
            text = m_host;
        }
        const size_t scheme = text.find("://");
        if (scheme == npos) {
            kind = Plain;
            appendLowered(m_key, trimmed);
        } else if (const AsciiAuthority a = splitAuthority(text, scheme);
                   isValidHostAscii(a.host)) {
            kind = Url;
            const size_t authorityAt = scheme + 3;
            size_t hostAt;
            size_t hostEnd;
            // Most lines: a site and a path, nothing between "://" and the path but the host
            // (no user information, no port) and no bookmark to drop. The key is then the text in
            // lower case, with a "/" for a site without a path, and the path need not be split.
            if (a.host.size() == (a.slash == npos ? text.size() : a.slash) - authorityAt &&
                text.find('#') == npos && !hostNeedsEscapes(a.host)) {
                appendLowered(m_key, text);
                if (a.slash == npos)
                    m_key += '/';
                hostAt = authorityAt;
                hostEnd = hostAt + a.host.size();
            } else {
                const AsciiPath p = splitPath(text, a.slash);
                appendLowered(m_key, a.protocol);
                m_key += "://";
                if (a.hasUserInfo) {
                    appendLowered(m_key, a.userInfo);
                    m_key += '@';
                }
                hostAt = m_key.size();
                appendHostKey(m_key, a.host);
                hostEnd = m_key.size();
                if (!a.port.empty()) {
                    m_key += ':';
                    m_key += a.port;
                }
                appendLowered(m_key, p.path);
                appendLowered(m_key, p.document);
                appendLowered(m_key, p.parameters);
            }
            const std::string_view k(m_key);
            const quint64 hostHash = mix(k.substr(hostAt, hostEnd - hostAt));
            const SiteHash h = siteHash(hostHash, k.substr(0, a.protocol.size()), a.hasUserInfo,
                                        k.substr(authorityAt, a.userInfo.size()), a.port);
            hash = h.slot;
            addToFilter(hostHash, h.filterBits, !a.port.empty());
        }
    }
    addKey(position, kind, entry, hash);
}

void SiteListBuilder::addToFilter(quint64 hostHash, quint64 filterBits, bool hasPort)
{
    m_list.m_hasPorts = m_list.m_hasPorts || hasPort;
    if (!m_filterWords)
        return;
    // A big filter is written at random places: each word is asked for here and written a few
    // entries later, when it has come from memory.
    quint64 *word = m_filterWords + filterWord(hostHash, m_filterShift);
    __builtin_prefetch(word, 1);
    PendingBits &pending = m_pending[m_pendingAt++ % kPending];
    writePending(pending);
    pending = {word, filterBits};
}

void SiteListBuilder::writePending(PendingBits &pending)
{
    if (!pending.word)
        return;
    if (m_filterShared)
        std::atomic_ref<quint64>(*pending.word).fetch_or(pending.bits, std::memory_order_relaxed);
    else
        *pending.word |= pending.bits;
    pending = {};
}

void SiteListBuilder::flushFilter()
{
    for (PendingBits &pending : m_pending)
        writePending(pending);
}

void SiteListBuilder::addKey(quint32 position, quint8 kind, std::string_view text, quint32 hash)
{
    SiteList &l = m_list;
    Form form = OwnText;
    if (text == m_key)
        form = SameAsKey;
    else if (kind == Url && m_key.size() == text.size() + 1 && m_key.back() == '/' &&
             std::string_view(m_key).substr(0, text.size()) == text)
        form = KeyWithoutSlash;
    if (kind == Plain) {
        const auto first = quint8(m_key.front());
        l.m_plainStarts[first >> 6] |= quint64(1) << (first & 63);
    }
    const quint8 head = headOf(m_key);
    const size_t skip = kHeads[head].size();
    const auto tag = quint8(kind | (form << 2) | (head << kHeadShift));
    const auto record = quint32(l.m_arena.size());
    l.m_arena.push_back(char(tag));
    appendCount(l.m_arena, m_key.size() - skip);
    l.m_arena.insert(l.m_arena.end(), m_key.begin() + qsizetype(skip), m_key.end());
    if (form == OwnText) {
        appendCount(l.m_arena, text.size());
        l.m_arena.insert(l.m_arena.end(), text.begin(), text.end());
    }
    l.m_offsets.push_back(quint32(l.m_arena.size()));
    if (kind != Blank)
        l.m_slots.push_back({hash, position, record, SiteList::kNone});
}

SiteListBuilder SiteListBuilder::join(std::vector<SiteListBuilder> &parts)
{
    if (parts.empty())
        return SiteListBuilder();
    size_t arenaBytes = 0;
    size_t entries = 0;
    size_t slotCount = 0;
    std::vector<size_t> arenaAt;
    std::vector<size_t> entryAt;
    std::vector<size_t> slotAt;
    for (SiteListBuilder &part : parts) {
        part.flushFilter();
        arenaAt.push_back(arenaBytes);
        entryAt.push_back(entries);
        slotAt.push_back(slotCount);
        const SiteList &p = part.m_list;
        arenaBytes += p.m_arena.size();
        entries += p.m_offsets.empty() ? 0 : p.m_offsets.size() - 1;
        slotCount += p.m_slots.size();
    }
    SiteList &l = parts[0].m_list;
    if (l.m_offsets.empty())
        l.m_offsets.push_back(0);
    // The first part was given room for the whole list; each other part is copied into place on
    // a thread of its own. The room was guessed from the file's size, and keys leave their
    // common beginnings out: when much of it is left over (or it is too small, the keys being
    // longer than the lines), the arena is made to size for all the parts, the first one too,
    // rather than copied smaller once indexed or grown twice over.
    decltype(l.m_arena) arena;
    const size_t room = l.m_arena.capacity();
    const bool toSize =
        parts.size() > 1 && (room < arenaBytes || room - arenaBytes > arenaBytes / 8);
    if (toSize)
        arena.resize(arenaBytes);
    else
        l.m_arena.resize(arenaBytes);
    char *const arenaData = toSize ? arena.data() : l.m_arena.data();
    l.m_offsets.resize(entries + 1);
    l.m_slots.resize(slotCount);
    if (parts.size() > 1) {
        inParallel(parts.size() - (toSize ? 0 : 1), [&](size_t t) {
            const size_t i = toSize ? t : t + 1;
            SiteList &p = parts[i].m_list;
            if (i == 0) {
                std::memcpy(arenaData, p.m_arena.data(), arenaAt[1]);
                return;
            }
            std::memcpy(arenaData + arenaAt[i], p.m_arena.data(), p.m_arena.size());
            const auto arenaBase = quint32(arenaAt[i]);
            for (size_t e = 1; e < p.m_offsets.size(); ++e)
                l.m_offsets[entryAt[i] + e] = p.m_offsets[e] + arenaBase;
            const auto base = quint32(entryAt[i]);
            for (size_t k = 0; k < p.m_slots.size(); ++k) {
                const SiteList::Slot &s = p.m_slots[k];
                l.m_slots[slotAt[i] + k] = {s.hash, s.position + base, s.record + arenaBase,
                                            SiteList::kNone};
            }
            decltype(p.m_arena)().swap(p.m_arena);
            decltype(p.m_offsets)().swap(p.m_offsets);
            decltype(p.m_slots)().swap(p.m_slots);
        });
    }
    if (toSize)
        l.m_arena = std::move(arena);
    for (size_t i = 1; i < parts.size(); ++i) {
        const SiteList &p = parts[i].m_list;
        l.m_hasPorts = l.m_hasPorts || p.m_hasPorts;
        for (int w = 0; w < 4; ++w)
            l.m_plainStarts[w] |= p.m_plainStarts[w];
    }
    SiteListBuilder joined = std::move(parts[0]);
    parts.clear();
    return joined;
}

SiteList SiteListBuilder::finish()
{
    flushFilter();
    m_filterWords = nullptr;
    m_filterShift = 64;
    m_filterShared = false;
    SiteList l = std::move(m_list);
    m_list = SiteList();
    l.keepMarks();
    l.index();
    return l;
}

void SiteList::setThreadedSortFromForTests(size_t count)
{
    threadedSortFrom = count;
}

void SiteList::setSiteHashMaskForTests(quint32 mask)
{
    siteHashMask = mask;
}

SiteList SiteList::fromEntries(const QStringList &entries)
{
    SiteListBuilder b;
    qsizetype bytes = 0;
    for (const QString &e : entries)
        bytes += e.size();
    b.reserve(entries.size(), bytes);
    for (const QString &e : entries)
        b.add(e);
    return b.finish();
}

StoredKey SiteList::key(const Slot &slot) const
{
    const char *p = m_arena.data() + slot.record;
    const auto tag = quint8(*p++);
    const size_t length = readCount(p);
    return {kHeads[(tag >> kHeadShift) & 3], std::string_view(p, length)};
}

QString SiteList::entry(qsizetype position) const
{
    if (position < 0 || position >= size())
        return QString();
    const char *p = m_arena.data() + m_marks[size_t(position) / kMarkEvery];
    for (size_t skip = size_t(position) % kMarkEvery; skip > 0; --skip)
        p = recordEnd(p);
    return recordText(p);
}

QStringList SiteList::toStringList() const
{
    QStringList out;
    out.reserve(size());
    const char *p = m_arena.data();
    for (qsizetype i = 0; i < size(); ++i, p = recordEnd(p))
        out.append(recordText(p));
    return out;
}

const char *SiteList::recordEnd(const char *p)
{
    const auto tag = quint8(*p++);
    p += readCount(p);
    if (((tag >> 2) & 3) == OwnText)
        p += readCount(p);
    return p;
}

QString SiteList::recordText(const char *p)
{
    const auto tag = quint8(*p++);
    const size_t keyLength = readCount(p);
    const std::string_view head = kHeads[(tag >> kHeadShift) & 3];
    switch ((tag >> 2) & 3) {
    case SameAsKey:
        return decodeKey({head, std::string_view(p, keyLength)});
    case KeyWithoutSlash:
        return decodeKey({head, std::string_view(p, keyLength - 1)});
    default: {
        p += keyLength;
        const size_t textLength = readCount(p);
        return decode(std::string_view(p, textLength));
    }
    }
}

void SiteList::keepMarks()
{
    m_count = m_offsets.empty() ? 0 : m_offsets.size() - 1;
    m_marks.resize((m_count + kMarkEvery - 1) / kMarkEvery);
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i] = m_offsets[i * kMarkEvery];
    decltype(m_offsets)().swap(m_offsets);
}

void SiteList::index()
{
    // A copy to give back a little slack would double the list for a moment.
    if (m_arena.capacity() - m_arena.size() > m_arena.size() / 8)
        m_arena.shrink_to_fit();
    const size_t n = m_slots.size();
    const size_t threads =
        n < threadedSortFrom ? 1 : std::min<size_t>(8, std::max(2, QThread::idealThreadCount()));

    // By hash, list order kept among equal hashes: two stable passes of 16 bits for a long list,
    // each counted and moved by every thread in its own range of the slots.
    if (n < 4096) {
        std::stable_sort(m_slots.begin(), m_slots.end(),
                         [](const Slot &a, const Slot &b) { return a.hash < b.hash; });
    } else {
        decltype(m_slots) other(n);
        std::vector<std::vector<quint32>> counts(threads, std::vector<quint32>(65536));
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = pass * 16;
            auto range = [n, threads](size_t t) {
                return std::pair<size_t, size_t>(n * t / threads, n * (t + 1) / threads);
            };
            inParallel(threads, [&](size_t t) {
                std::vector<quint32> &count = counts[t];
                std::fill(count.begin(), count.end(), 0);
                const auto [from, to] = range(t);
                for (size_t i = from; i < to; ++i)
                    ++count[(m_slots[i].hash >> shift) & 0xFFFF];
            });
            // Each thread's place for each digit: after the smaller digits, then after the
            // threads before it.
            quint32 at = 0;
            for (size_t d = 0; d < 65536; ++d) {
                for (size_t t = 0; t < threads; ++t) {
                    const quint32 c = counts[t][d];
                    counts[t][d] = at;
                    at += c;
                }
            }
            inParallel(threads, [&](size_t t) {
                std::vector<quint32> &place = counts[t];
                const auto [from, to] = range(t);
                for (size_t i = from; i < to; ++i)
                    other[place[(m_slots[i].hash >> shift) & 0xFFFF]++] = m_slots[i];
            });
            m_slots.swap(other);
        }
    }
    // Then each site by key, list order kept among equal keys; a long list in parts on threads
    // of their own, each part ending where a site ends.
    auto sortSites = [this](size_t from, size_t to) {
        std::vector<quint32> chain;
        // The keys of a site with several slots lie at random places of the arena: those of the
        // slots a little ahead are asked for while the current ones are sorted, both lines that
        // a key of up to 64 bytes may cross (with the first alone, 10,000,000 lines sorted their
        // sites in 600 ms on 2 cores instead of 420 ms).
        constexpr size_t kAhead = 32;
        size_t asked = from;
        auto askAhead = [&](size_t upTo) {
            for (; asked < upTo && asked + kAhead + 1 < to; ++asked) {
                const size_t k = asked + kAhead;
                if (m_slots[k].hash == m_slots[k + 1].hash ||
                    m_slots[k].hash == m_slots[k - 1].hash) {
                    __builtin_prefetch(m_arena.data() + m_slots[k].record);
                    __builtin_prefetch(m_arena.data() + m_slots[k].record + 63);
                }
            }
        };
        for (size_t first = from; first < to;) {
            size_t last = first + 1;
            while (last < to && m_slots[last].hash == m_slots[first].hash)
                ++last;
            askAhead(last);
            if (last - first > 1) {
                auto byKey = [this](const Slot &a, const Slot &b) {
                    return compareKeys(key(a), key(b)) < 0;
                };
                if (last - first <= 16) {
                    // Few keys (most sites): in place, without the room stable_sort takes.
                    for (size_t i = first + 1; i < last; ++i) {
                        const Slot s = m_slots[i];
                        size_t j = i;
                        for (; j > first && byKey(s, m_slots[j - 1]); --j)
                            m_slots[j] = m_slots[j - 1];
                        m_slots[j] = s;
                    }
                } else {
                    std::stable_sort(m_slots.begin() + qsizetype(first),
                                     m_slots.begin() + qsizetype(last), byKey);
                }
                link(first, last, chain);
            }
            first = last;
        }
    };
    std::vector<size_t> bounds{0};
    for (size_t t = 1; t < threads; ++t) {
        size_t to = std::max(bounds.back(), n * t / threads);
        while (to < n && to > 0 && m_slots[to].hash == m_slots[to - 1].hash)
            ++to;
        bounds.push_back(to);
    }
    bounds.push_back(n);
    inParallel(threads, [&](size_t t) { sortSites(bounds[t], bounds[t + 1]); });

    int bits = 0;
    while ((size_t(1) << (bits + 1)) <= n && bits < 30)
        ++bits;
    m_directoryShift = 32 - bits;
    const size_t buckets = size_t(1) << bits;
    m_directory.resize(buckets + 1);
    m_directory[buckets] = quint32(n);
    inParallel(threads, [&](size_t t) {
        const size_t first = buckets * t / threads;
        const size_t last = buckets * (t + 1) / threads;
        auto at = std::lower_bound(
            m_slots.begin(), m_slots.end(), first,
            [this](const Slot &s, size_t b) { return (quint64(s.hash) >> m_directoryShift) < b; });
        for (size_t b = first; b < last; ++b) {
            while (at != m_slots.end() && (quint64(at->hash) >> m_directoryShift) < b)
                ++at;
            m_directory[b] = quint32(at - m_slots.begin());
        }
    });
}

void SiteList::link(size_t first, size_t last, std::vector<quint32> &chain)
{
    // Walking the keys in order, the stack holds the chain of keys that are prefixes of the
    // current one, longest on top.
    chain.clear();
    quint32 previous = kNone;
    for (size_t i = first; i < last; ++i) {
        const StoredKey k = key(m_slots[i]);
        if (previous != kNone && sameKey(key(m_slots[previous]), k)) {
            m_slots[i].link = previous | kSameKey;
            continue;
        }
        while (!chain.empty() && !isPrefix(key(m_slots[chain.back()]), k))
            chain.pop_back();
        m_slots[i].link = chain.empty() ? kNone : chain.back();
        chain.push_back(quint32(i));
        previous = quint32(i);
    }
}

// ---- looking up

qsizetype SiteList::firstInSite(quint32 hash, StoredKey wanted) const
{
    const size_t bucket = size_t(quint64(hash) >> m_directoryShift);
    auto lo = m_slots.begin() + m_directory[bucket];
    auto hi = m_slots.begin() + m_directory[bucket + 1];
    lo = std::lower_bound(lo, hi, hash, [](const Slot &s, quint32 h) { return s.hash < h; });
    hi = std::upper_bound(lo, hi, hash, [](quint32 h, const Slot &s) { return h < s.hash; });
    if (lo == hi)
        return -1;
    // The last key that sorts at or before the wanted key.
    const auto after = std::upper_bound(
        lo, hi, wanted, [this](const StoredKey &w, const Slot &s) {
            return compareKeys(w, key(s)) < 0;
        });
    if (after == lo)
        return -1;
    quint32 s = quint32((after - 1) - m_slots.begin());
    if (m_slots[s].link != kNone && (m_slots[s].link & kSameKey))
        s = m_slots[s].link & ~kSameKey;
    // Every key of the site that begins the wanted key also begins this one, and is no longer
    // than what the two share.
    const size_t shared = commonPrefix(key(m_slots[s]), wanted);
    while (s != kNone && key(m_slots[s]).size() > shared)
        s = m_slots[s].link;
    qsizetype best = -1;
    for (; s != kNone; s = m_slots[s].link) {
        const qsizetype p = m_slots[s].position;
        if (best < 0 || p < best)
            best = p;
    }
    return best;
}

qsizetype SiteList::firstCovering(const SiteQuery &query) const
{
    if (m_slots.empty())
        return -1;
    qsizetype best = -1;
    auto consider = [&best](qsizetype p) {
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    };
    if (query.m_hasScheme) {
        // A site that no entry names is told at once, most often: all the sites of a host are
        // in one word of the filter. The word is asked for first and the keys' hashes are made
        // while it comes. Nothing else is fetched ahead: most addresses stop at the filter, and
        // fetching their directory places too pushed the filter out of the cache (a mixed
        // stream of lookups ran slower with it, the covered ones included).
        const quint64 word =
            m_filter.empty() ? ~quint64(0) : m_filter[filterWord(query.m_hostHash, m_filterShift)];
        query.makeKeys();
        for (int i = 0; i < query.m_keyCount; ++i) {
            const SiteQuery::Key &k = query.m_keys[i];
            if ((k.withPort && !m_hasPorts) || (word & k.filterBits) != k.filterBits)
                continue;
            consider(firstInSite(k.hash, splitHead(query.key(k))));
        }
    }
    if (query.m_plainLength > 0) {
        const auto first = quint8(query.m_text[0]);
        if (m_plainStarts[first >> 6] & (quint64(1) << (first & 63)))
            consider(firstInSite(0, {{}, query.bytes({0, query.m_plainLength})}));
    }
    return best;
}

size_t SiteList::memoryBytes() const
{
    return m_arena.capacity() + m_filter.capacity() * sizeof(quint64) +
           (m_offsets.capacity() + m_marks.capacity()) * sizeof(quint32) +
           m_slots.capacity() * sizeof(Slot) +
           m_directory.capacity() * sizeof(quint32);
}
