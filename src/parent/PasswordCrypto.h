#pragma once

#include <QString>
#include <cstddef>
#include <optional>

// Argon2id verifiers and Argon2id-keyed secret boxes (libsodium) for the password store. Every
// stored form is printable text, so it fits a string value of the per-machine store.
class PasswordCrypto {
public:
    // One verify takes about 65 ms on the development machines; raise both with the hardware.
    static constexpr unsigned long long OpsLimit = 3;
    static constexpr std::size_t MemLimit = std::size_t(64) * 1024 * 1024;

    // "$argon2id$v=19$m=...,t=...,p=1$salt$hash"; throws Failure when hashing is impossible.
    static QString makeVerifier(const QString &password);
    // Whether stored is a well-formed verifier (anything else is a value from before hashing).
    static bool isVerifier(const QString &stored);
    static bool verify(const QString &verifier, const QString &password);

    // secret sealed under a key derived from key with a fresh salt, as one self-describing text:
    // "$wisplet-sealed$v=1$argon2id$m=<KiB>,t=<passes>,p=1$salt$nonce$box" (base64 parts).
    static QString seal(const QString &secret, const QString &key);
    static bool isSealed(const QString &stored);
    // The secret, exactly when key is the one it was sealed under.
    static std::optional<QString> open(const QString &sealed, const QString &key);
};
