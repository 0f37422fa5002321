#pragma once

#include "services/SecretSessionCipher.h"

#include <openssl/bn.h>

#include <array>
#include <memory>

// The Secret Service session's cipher with OpenSSL's big numbers, HKDF and AES.
class OpenSslSecretSessionCipher final : public SecretSessionCipher
{
public:
    // Generates the key pair; throws std::runtime_error when OpenSSL cannot.
    OpenSslSecretSessionCipher();
    ~OpenSslSecretSessionCipher() override;

    QByteArray publicKey() const override;
    bool agree(const QByteArray &servicePublicKey) override;
    std::optional<QByteArray> decrypt(const QByteArray &iv,
                                      const QByteArray &cipherText) const override;

private:
    struct BigNumberDeleter
    {
        void operator()(BIGNUM *number) const { BN_clear_free(number); }
    };
    using BigNumber = std::unique_ptr<BIGNUM, BigNumberDeleter>;

    BigNumber m_prime;
    BigNumber m_privateKey;
    BigNumber m_publicKey;
    std::array<unsigned char, 16> m_sessionKey {};
    bool m_isAgreed = false;
};
