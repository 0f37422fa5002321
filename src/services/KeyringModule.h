#pragma once

#include <QStringList>

#include <memory>

class SecretSessionCipher;

// The run-time module that holds the Secret Service session's cipher, so that the program maps
// OpenSSL only once it reads the key (see RunTimeModule).
class KeyringModule
{
public:
    static constexpr char fileName[] = "libbrimlark-keyring.so";

    // The module in the fixed places of the running program.
    static KeyringModule &shared();

    // Looks only at these files, in order.
    explicit KeyringModule(QStringList candidates);

    // A new cipher with a fresh key pair. Loads the module on the first call and keeps it
    // loaded; null when it is missing, unsafe or broken (said once on standard output), or when
    // it could not make a key pair.
    std::unique_ptr<SecretSessionCipher> createCipher();

private:
    using Factory = SecretSessionCipher *(*)();

    QStringList m_candidates;
    Factory m_factory = nullptr;
    bool m_isReported = false;
};
