#include "parent/PasswordCrypto.h"

#include "platform/Failure.h"

#include <QByteArray>
#include <QRegularExpression>
#include <sodium.h>

namespace {

void initSodium()
{
    if (sodium_init() < 0)
        throw Failure(QStringLiteral("The password functions could not be started."));
}

// Scrubs a copy of a secret when it goes out of scope.
struct Secret {
    QByteArray bytes;
    explicit Secret(const QString &text)
        : bytes(text.toUtf8())
    {}
    ~Secret() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
};

// Tampered limits must not make a check take minutes or exhaust memory.
constexpr unsigned long long maxOps = 10;
constexpr unsigned long long maxMemKiB = 1024 * 1024;

bool limitsSane(unsigned long long ops, unsigned long long memKiB)
{
    return ops >= crypto_pwhash_argon2id_OPSLIMIT_MIN && ops <= maxOps &&
           memKiB * 1024 >= crypto_pwhash_argon2id_MEMLIMIT_MIN && memKiB <= maxMemKiB;
}

const QRegularExpression &verifierPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$[A-Za-z0-9+/"
                       "]+\\$[A-Za-z0-9+/]+$"));
    return re;
}

const QRegularExpression &sealedPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\$wisplet-sealed\\$v=1\\$argon2id\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1"
                       "\\$([A-Za-z0-9+/]+)\\$([A-Za-z0-9+/]+)\\$([A-Za-z0-9+/]+)$"));
    return re;
}

QByteArray toBase64(const unsigned char *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
        .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

std::optional<QByteArray> fromBase64(const QString &text)
{
    auto r = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return r.decoded;
}

struct SealedParts {
    unsigned long long ops = 0;
    unsigned long long memKiB = 0;
    QByteArray salt;
    QByteArray nonce;
    QByteArray box;
};

std::optional<SealedParts> parseSealed(const QString &stored)
{
    const auto m = sealedPattern().match(stored);
    if (!m.hasMatch())
        return std::nullopt;
    SealedParts p;
    p.memKiB = m.captured(1).toULongLong();
    p.ops = m.captured(2).toULongLong();
    if (!limitsSane(p.ops, p.memKiB))
        return std::nullopt;
    auto salt = fromBase64(m.captured(3));
    auto nonce = fromBase64(m.captured(4));
    auto box = fromBase64(m.captured(5));
    if (!salt || !nonce || !box || salt->size() != crypto_pwhash_SALTBYTES ||
        nonce->size() != crypto_secretbox_NONCEBYTES ||
        box->size() < qsizetype(crypto_secretbox_MACBYTES))
        return std::nullopt;
    p.salt = *salt;
    p.nonce = *nonce;
    p.box = *box;
    return p;
}

bool deriveKey(unsigned char *key, const QString &keyText, const QByteArray &salt,
               unsigned long long ops, unsigned long long memKiB)
{
    Secret k(keyText);
    return crypto_pwhash(key, crypto_secretbox_KEYBYTES, k.bytes.constData(),
                         static_cast<unsigned long long>(k.bytes.size()),
                         reinterpret_cast<const unsigned char *>(salt.constData()), ops,
                         size_t(memKiB * 1024), crypto_pwhash_ALG_ARGON2ID13) == 0;
}

} // namespace

QString PasswordCrypto::makeVerifier(const QString &password)
{
    initSodium();
    Secret pw(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.bytes.constData(),
                              static_cast<unsigned long long>(pw.bytes.size()), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Failure(QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool PasswordCrypto::isVerifier(const QString &stored)
{
    if (stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const auto m = verifierPattern().match(stored);
    return m.hasMatch() && limitsSane(m.captured(2).toULongLong(), m.captured(1).toULongLong());
}

bool PasswordCrypto::verify(const QString &verifier, const QString &password)
{
    if (!isVerifier(verifier))
        return false;
    initSodium();
    Secret pw(password);
    const QByteArray v = verifier.toLatin1();
    return crypto_pwhash_str_verify(v.constData(), pw.bytes.constData(),
                                    static_cast<unsigned long long>(pw.bytes.size())) == 0;
}

QString PasswordCrypto::seal(const QString &secret, const QString &key)
{
    initSodium();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char nonce[crypto_secretbox_NONCEBYTES];
    randombytes_buf(salt, sizeof salt);
    randombytes_buf(nonce, sizeof nonce);
    const unsigned long long memKiB = MemLimit / 1024;
    unsigned char k[crypto_secretbox_KEYBYTES];
    if (!deriveKey(k, key, QByteArray(reinterpret_cast<const char *>(salt), sizeof salt), OpsLimit,
                   memKiB))
        throw Failure(QStringLiteral("Not enough memory to protect the password."));
    Secret plain(secret);
    QByteArray box(plain.bytes.size() + qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(box.data()),
                          reinterpret_cast<const unsigned char *>(plain.bytes.constData()),
                          static_cast<unsigned long long>(plain.bytes.size()), nonce, k);
    sodium_memzero(k, sizeof k);
    return QStringLiteral("$wisplet-sealed$v=1$argon2id$m=%1,t=%2,p=1$").arg(memKiB).arg(OpsLimit) +
           QString::fromLatin1(toBase64(salt, sizeof salt)) + QLatin1Char('$') +
           QString::fromLatin1(toBase64(nonce, sizeof nonce)) + QLatin1Char('$') +
           QString::fromLatin1(toBase64(reinterpret_cast<const unsigned char *>(box.constData()),
                                        size_t(box.size())));
}

bool PasswordCrypto::isSealed(const QString &stored)
{
    return parseSealed(stored).has_value();
}

std::optional<QString> PasswordCrypto::open(const QString &sealed, const QString &key)
{
    const auto p = parseSealed(sealed);
    if (!p)
        return std::nullopt;
    initSodium();
    unsigned char k[crypto_secretbox_KEYBYTES];
    if (!deriveKey(k, key, p->salt, p->ops, p->memKiB))
        return std::nullopt;
    QByteArray plain(p->box.size() - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const bool ok = crypto_secretbox_open_easy(
                        reinterpret_cast<unsigned char *>(plain.data()),
                        reinterpret_cast<const unsigned char *>(p->box.constData()),
                        static_cast<unsigned long long>(p->box.size()),
                        reinterpret_cast<const unsigned char *>(p->nonce.constData()), k) == 0;
    sodium_memzero(k, sizeof k);
    if (!ok)
        return std::nullopt;
    QString result = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return result;
}
