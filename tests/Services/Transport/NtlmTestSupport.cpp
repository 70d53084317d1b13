/*
 * Builds the input and reads the output of the NTLM tests without going through the parser, the
 * authenticate builder or the proof code under test. Target information is assembled from id,
 * length and value entries and then embedded in a challenge message. Going the other way, an
 * authenticate message is split into its fields by following its descriptors. Names are still
 * encoded with NtlmUnicode, so that function needs its own literal checks. The proof is recomputed
 * with OpenSSL.
 */
#include "NtlmTestSupport.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

namespace ntlm_test {

namespace {

// Writes low byte first into bytes that must already exist; the vector is neither grown nor
// bounds-checked here.
void Put16(std::vector<BYTE>& out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<BYTE>(v);
    out[at + 1] = static_cast<BYTE>(v >> 8);
}

void Put32(std::vector<BYTE>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<BYTE>(v >> (8 * i));
}

std::uint32_t Get32(const std::vector<BYTE>& in, std::size_t at)
{
    // The top byte is widened to unsigned before the shift, since a BYTE promotes to int and a
    // value of 0x80 or more would reach the sign bit.
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Appends a 2-byte id, a 2-byte length and the value. "Domain" in UTF-16 is 12 bytes, so its entry
// takes 16.
void AddPair(std::vector<BYTE>& out, std::uint16_t id, const std::vector<BYTE>& value)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    Put16(out, at, id);
    Put16(out, at + 2, static_cast<std::uint16_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

}  // namespace

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string out;
    char two[3];
    for (const BYTE b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

std::vector<BYTE> ExampleTargetInfo(std::optional<std::uint64_t> timestamp)
{
    std::vector<BYTE> info;
    AddPair(info, 2, NtlmUnicode("Domain"));
    AddPair(info, 1, NtlmUnicode("Server"));
    if (timestamp) {
        std::vector<BYTE> time(8);
        for (int i = 0; i < 8; ++i)
            time[i] = static_cast<BYTE>(*timestamp >> (8 * i));
        AddPair(info, 7, time);
    }
    // The entry with id 0 and length 0 ends the list, so it has to be added last.
    AddPair(info, 0, {});
    return info;
}

std::vector<BYTE> BuildChallenge(const NtlmNonce& serverChallenge, DWORD flags, const std::vector<BYTE>& targetInfo)
{
    const std::vector<BYTE> target = NtlmUnicode("Domain");
    std::vector<BYTE> message(48, 0);
    // Eight bytes take in the literal's terminating null, which is part of the signature.
    std::memcpy(message.data(), "NTLMSSP", 8);
    Put32(message, 8, 2);
    Put16(message, 12, static_cast<std::uint16_t>(target.size()));
    Put16(message, 14, static_cast<std::uint16_t>(target.size()));
    Put32(message, 16, 48);
    Put32(message, 20, flags);
    std::memcpy(message.data() + 24, serverChallenge.data(), 8);
    Put16(message, 40, static_cast<std::uint16_t>(targetInfo.size()));
    Put16(message, 42, static_cast<std::uint16_t>(targetInfo.size()));
    // The target information follows the target name: 48 + 12 = 60. The payload must be appended
    // in that same order below.
    Put32(message, 44, static_cast<std::uint32_t>(48 + target.size()));
    message.insert(message.end(), target.begin(), target.end());
    message.insert(message.end(), targetInfo.begin(), targetInfo.end());
    return message;
}

// Computes HMAC-MD5 over the server challenge followed by the blob. If setup or update fails, the
// result stays all zero.
NtlmHash IndependentProof(const NtlmHash& key, const NtlmNonce& serverChallenge, const std::vector<BYTE>& blob)
{
    std::vector<BYTE> input(serverChallenge.begin(), serverChallenge.end());
    input.insert(input.end(), blob.begin(), blob.end());
    NtlmHash out{};
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    // OpenSSL's parameter constructor takes a non-const char pointer, hence the array; the length
    // 0 passed with it makes OpenSSL measure the string itself.
    char digest[] = "MD5";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    std::size_t length = 0;
    if (EVP_MAC_init(ctx, key.data(), key.size(), params) == 1 && EVP_MAC_update(ctx, input.data(), input.size()) == 1)
        EVP_MAC_final(ctx, out.data(), &length, out.size());
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    return out;
}

SAuthenticateView ReadAuthenticate(const std::vector<BYTE>& message)
{
    SAuthenticateView view;
    // The size test comes first because the later reads, up to the flags at byte 60, rely on a
    // full 64-byte header.
    if (message.size() < 64 || std::memcmp(message.data(), "NTLMSSP", 8) != 0 || Get32(message, 8) != 3)
        return view;
    // A descriptor is a 2-byte length, a second 2-byte length that is not looked at, and a 4-byte
    // offset from the start of the message. A field reaching past the end returns false and leaves
    // its output untouched.
    auto field = [&](std::size_t at, std::vector<BYTE>& out) {
        const std::size_t length = message[at] | (message[at + 1] << 8);
        const std::size_t offset = Get32(message, at + 4);
        if (offset + length > message.size())
            return false;
        out.assign(message.begin() + static_cast<std::ptrdiff_t>(offset),
                   message.begin() + static_cast<std::ptrdiff_t>(offset + length));
        return true;
    };
    // The chain stops at the first bad field, so the ones after it are not filled in; callers
    // should check valid before comparing them.
    view.valid = field(12, view.lm) && field(20, view.nt) && field(28, view.domain) && field(36, view.user) &&
                 field(44, view.workstation);
    view.flags = Get32(message, 60);
    return view;
}

}  // namespace ntlm_test
