#include "services/OpenSslSecretSessionCipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <stdexcept>

namespace {

constexpr int primeBytes = 128;
constexpr int blockBytes = 16;

struct ContextDeleter
{
    void operator()(BN_CTX *context) const { BN_CTX_free(context); }
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
    void operator()(EVP_KDF_CTX *context) const { EVP_KDF_CTX_free(context); }
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
template<typename T> using Owned = std::unique_ptr<T, ContextDeleter>;

// Zeroes what held key material once it is let go.
struct SecureBuffer
{
    explicit SecureBuffer(qsizetype size)
        : bytes(size, '\0')
    { }
    ~SecureBuffer() { OPENSSL_cleanse(bytes.data(), size_t(bytes.size())); }
    unsigned char *data() { return reinterpret_cast<unsigned char *>(bytes.data()); }

    QByteArray bytes;
};

} // namespace

OpenSslSecretSessionCipher::OpenSslSecretSessionCipher()
    : m_prime(BN_get_rfc2409_prime_1024(nullptr))
    , m_privateKey(BN_secure_new())
    , m_publicKey(BN_new())
{
    const auto require = [](bool isDone) {
        if (!isDone)
            throw std::runtime_error("OpenSSL could not generate a Diffie-Hellman key pair");
    };
    const Owned<BN_CTX> context(BN_CTX_secure_new());
    const BigNumber generator(BN_new());
    const BigNumber range(BN_new());
    require(m_prime && m_privateKey && m_publicKey && context && generator && range);
    // The private exponent lies in [2, p - 2] and is only ever used in constant time.
    require(BN_set_word(generator.get(), 2) && BN_copy(range.get(), m_prime.get())
            && BN_sub_word(range.get(), 3) && BN_priv_rand_range(m_privateKey.get(), range.get())
            && BN_add_word(m_privateKey.get(), 2));
    BN_set_flags(m_privateKey.get(), BN_FLG_CONSTTIME);
    require(BN_mod_exp(m_publicKey.get(), generator.get(), m_privateKey.get(), m_prime.get(),
                       context.get()));
}

OpenSslSecretSessionCipher::~OpenSslSecretSessionCipher()
{
    OPENSSL_cleanse(m_sessionKey.data(), m_sessionKey.size());
}

QByteArray OpenSslSecretSessionCipher::publicKey() const
{
    QByteArray bytes(BN_num_bytes(m_publicKey.get()), '\0');
    BN_bn2bin(m_publicKey.get(), reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}

bool OpenSslSecretSessionCipher::agree(const QByteArray &servicePublicKey)
{
    m_isAgreed = false;
    if (servicePublicKey.isEmpty() || servicePublicKey.size() > primeBytes)
        return false;
    const BigNumber peer(BN_bin2bn(reinterpret_cast<const unsigned char *>(servicePublicKey.data()),
                                   int(servicePublicKey.size()), nullptr));
    const BigNumber upperBound(BN_dup(m_prime.get()));
    const BigNumber shared(BN_secure_new());
    const Owned<BN_CTX> context(BN_CTX_secure_new());
    if (!peer || !upperBound || !shared || !context || !BN_sub_word(upperBound.get(), 1))
        return false;
    // 1 and p - 1 (and anything outside the group) would make the shared value guessable.
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), upperBound.get()) >= 0)
        return false;
    if (!BN_mod_exp(shared.get(), peer.get(), m_privateKey.get(), m_prime.get(), context.get()))
        return false;

    // The shared value enters the key derivation as all 128 bytes of the group, leading zeros
    // included, with no salt and no info.
    SecureBuffer input(primeBytes);
    if (BN_bn2binpad(shared.get(), input.data(), primeBytes) != primeBytes)
        return false;
    const Owned<EVP_KDF> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    const Owned<EVP_KDF_CTX> derivation(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    if (!derivation)
        return false;
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, input.data(), primeBytes),
        OSSL_PARAM_construct_end(),
    };
    m_isAgreed =
        EVP_KDF_derive(derivation.get(), m_sessionKey.data(), m_sessionKey.size(), parameters) == 1;
    return m_isAgreed;
}

std::optional<QByteArray> OpenSslSecretSessionCipher::decrypt(const QByteArray &iv,
                                                              const QByteArray &cipherText) const
{
    if (!m_isAgreed || iv.size() != blockBytes || cipherText.isEmpty()
        || cipherText.size() % blockBytes != 0)
        return std::nullopt;
    const Owned<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new());
    SecureBuffer plain(cipherText.size() + blockBytes);
    int written = 0;
    int last = 0;
    // PKCS #7 padding is OpenSSL's default, and its final step rejects padding that is wrong.
    const bool isDecrypted = context
        && EVP_DecryptInit_ex2(context.get(), EVP_aes_128_cbc(), m_sessionKey.data(),
                               reinterpret_cast<const unsigned char *>(iv.data()), nullptr)
        && EVP_DecryptUpdate(context.get(), plain.data(), &written,
                             reinterpret_cast<const unsigned char *>(cipherText.data()),
                             int(cipherText.size()))
        && EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last);
    if (!isDecrypted)
        return std::nullopt;
    return QByteArray(plain.bytes.constData(), written + last);
}
