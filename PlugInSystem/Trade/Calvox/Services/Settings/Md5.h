#pragma once

// MD5 (RFC 1321) through OpenSSL's libcrypto: the settings cipher derives its key with it and
// the client-files digest is one.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

inline constexpr std::size_t kMd5DigestSize = 16;
using Md5Digest = std::array<BYTE, kMd5DigestSize>;

// Incremental MD5 over pieces of data.
class CMd5 final {
public:
    CMd5();
    ~CMd5();
    CMd5(const CMd5&) = delete;
    CMd5& operator=(const CMd5&) = delete;

    void Update(const void* data, std::size_t length);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything given so far; the object is spent afterwards.
    [[nodiscard]] Md5Digest Final();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// MD5 of the text's bytes (no terminating zero).
void DigestText(std::string_view text, BYTE digest[kMd5DigestSize]);
[[nodiscard]] Md5Digest DigestText(std::string_view text);
