/*
 * Overwrites memory through OPENSSL_cleanse, which the optimizer does not remove.
 */
#include "Channel/Kyvern/Crypto/SecureWipe.h"

#include <openssl/crypto.h>

void SecureWipe(void* data, std::size_t size)
{
    if (data != nullptr && size != 0)
        OPENSSL_cleanse(data, size);
}
