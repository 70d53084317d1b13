/*
 * Wraps an OpenSSL digest context so that data can be hashed in pieces or in one call. The
 * constructor starts the digest, updates feed it and the final step reads it out.
 */
#include "Services/Settings/Md5.h"

#include <openssl/evp.h>

#include <cstring>
#include <new>

struct CMd5::Context {
    EVP_MD_CTX* ctx = nullptr;
};

CMd5::CMd5() : m_context(std::make_unique<Context>())
{
    m_context->ctx = EVP_MD_CTX_new();
    // MD5 is always present in the default provider; a failure here means no memory.
    if (m_context->ctx == nullptr || EVP_DigestInit_ex(m_context->ctx, EVP_md5(), nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here; OpenSSL accepts a null one.
        EVP_MD_CTX_free(m_context->ctx);
        throw std::bad_alloc();
    }
}

CMd5::~CMd5()
{
    EVP_MD_CTX_free(m_context->ctx);
}

void CMd5::Update(const void* data, std::size_t length)
{
    if (length > 0)
        EVP_DigestUpdate(m_context->ctx, data, length);
}

Md5Digest CMd5::Final()
{
    Md5Digest digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context->ctx, digest.data(), &size);
    return digest;
}

Md5Digest DigestText(std::string_view text)
{
    CMd5 md5;
    md5.Update(text);
    return md5.Final();
}

void DigestText(std::string_view text, BYTE digest[kMd5DigestSize])
{
    const Md5Digest d = DigestText(text);
    std::memcpy(digest, d.data(), d.size());
}
