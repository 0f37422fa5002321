// The entry point of the run-time module that holds the Secret Service session's cipher.

#include "services/OpenSslSecretSessionCipher.h"

#include <new>
#include <stdexcept>

extern "C" __attribute__((visibility("default"))) SecretSessionCipher *
brimlark_create_secret_session_cipher_1()
{
    try {
        return new OpenSslSecretSessionCipher();
    } catch (const std::exception &) {
        return nullptr;
    }
}
