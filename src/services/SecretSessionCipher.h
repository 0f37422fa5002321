#pragma once

#include <QByteArray>

#include <optional>

// The client's half of the Secret Service's encrypted session: a Diffie-Hellman exchange in the
// 1024-bit group of RFC 2409, HKDF-SHA256 from the shared value to an AES-128 key, and
// AES-128-CBC with PKCS #7 padding for each secret. Over such a session no secret crosses the
// session bus in the clear, so any other client on the bus cannot read it. One cipher per
// session; it holds a fresh key pair.
class SecretSessionCipher
{
public:
    // The algorithm's name in OpenSession.
    static constexpr char algorithm[] = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

    virtual ~SecretSessionCipher() = default;

    // Our public value, big-endian, as OpenSession takes it.
    virtual QByteArray publicKey() const = 0;
    // Derives the session key from the service's public value; false when it is not a valid
    // public value of the group.
    virtual bool agree(const QByteArray &servicePublicKey) = 0;
    // The plain secret; none before agree() or when `cipherText` is not validly encrypted with
    // the session key and the 16-byte `iv`.
    virtual std::optional<QByteArray> decrypt(const QByteArray &iv,
                                              const QByteArray &cipherText) const = 0;
};
