/*
 * Builds and reads the three NTLM handshake messages and derives the NTLMv2 values that go into
 * the last one. The caller sends the negotiate message, parses the server's challenge, turns user,
 * password and domain into a key with NtlmNtOwfV2, and passes that key with the challenge, time
 * and target information to ComputeNtlmV2Response. The resulting responses go into
 * BuildNtlmAuthenticate. Nothing is kept between calls, so the caller carries the values from one
 * step to the next.
 */
#include "Services/Transport/NtlmMessages.h"

#include "Platform/GbkCodec.h"
#include "Services/Transport/Md4.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace {

constexpr BYTE kSignature[8] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0};
constexpr DWORD kTypeNegotiate = 1;
constexpr DWORD kTypeChallenge = 2;
constexpr DWORD kTypeAuthenticate = 3;

// Challenge: flags at 20, server challenge at 24, target information fields at 40.
constexpr std::size_t kChallengeFlagsOffset = 20;
constexpr std::size_t kChallengeNonceOffset = 24;
constexpr std::size_t kChallengeTargetInfoOffset = 40;
constexpr std::size_t kChallengeWithTargetInfoSize = 48;

// Authenticate: six field descriptors from 12, flags at 60.
constexpr std::size_t kAuthLmFields = 12;
constexpr std::size_t kAuthNtFields = 20;
constexpr std::size_t kAuthDomainFields = 28;
constexpr std::size_t kAuthUserFields = 36;
constexpr std::size_t kAuthWorkstationFields = 44;
constexpr std::size_t kAuthSessionKeyFields = 52;
constexpr std::size_t kAuthFlagsOffset = 60;
// The flags are the header's last field, so the first payload byte of an authenticate message sits
// at offset 64.
static_assert(kAuthFlagsOffset + 4 == kNtlmAuthenticateHeaderSize);

// Target information pairs: end of list and the server's time.
constexpr WORD kAvEol = 0;
constexpr WORD kAvTimestamp = 7;

void Put16(BYTE* p, std::uint16_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

// The Get functions check no bounds; the caller must have made sure that the bytes exist.
std::uint16_t Get16(const BYTE* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const BYTE* p)
{
    // Each byte is widened to unsigned before shifting: a plain BYTE promotes to int, and 0x80
    // shifted by 24 would reach the sign bit.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint64_t Get64(const BYTE* p)
{
    return std::uint64_t{Get32(p)} | (std::uint64_t{Get32(p + 4)} << 32);
}

// A field descriptor: length twice, then the offset of the bytes.
void PutField(BYTE* header, std::size_t at, std::size_t length, std::size_t offset)
{
    Put16(header + at, static_cast<std::uint16_t>(length));
    Put16(header + at + 2, static_cast<std::uint16_t>(length));
    Put32(header + at + 4, static_cast<std::uint32_t>(offset));
}

// Bytes outside a to z pass unchanged, so multi-byte UTF-8 characters survive intact but keep
// their case.
std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Next code point of a UTF-8 text; an invalid sequence yields U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    // The first byte is read unchecked, so i must be below s.size() on entry.
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Lead bytes C0 and C1 could only begin overlong forms of ASCII, hence the lower bound C2.
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
        const char32_t c = ((b0 & 0x1Fu) << 6) | bits(1);
        i += 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const char32_t c = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
        // Overlong forms and surrogates fall through to the replacement: ED A0 80 decodes to
        // 0xD800 and is refused.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            i += 3;
            return c;
        }
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const char32_t c = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        // F4 90 80 80 would give 0x110000, just past the last code point, and is refused.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            i += 4;
            return c;
        }
    }
    // Moving one byte keeps a good character after a broken one: C3 41 yields U+FFFD and then 'A'.
    ++i;
    return 0xFFFD;
}

void Append(std::vector<BYTE>& out, const void* data, std::size_t length)
{
    const auto* p = static_cast<const BYTE*>(data);
    out.insert(out.end(), p, p + length);
}

}  // namespace

// Both names are copied byte for byte, without conversion, so the caller supplies them in the
// encoding the message needs.
std::vector<BYTE> BuildNtlmNegotiate(std::string_view workstation, std::string_view domain)
{
    const std::size_t w = workstation.size();
    const std::size_t d = domain.size();
    std::vector<BYTE> message(kNtlmNegotiateHeaderSize + w + d, 0);
    BYTE* p = message.data();
    std::memcpy(p, kSignature, sizeof kSignature);
    Put32(p + 8, kTypeNegotiate);
    Put32(p + 12, d != 0 ? kNtlmNegotiateFlagsWithDomain : kNtlmNegotiateFlagsWithoutDomain);
    // The domain's descriptor comes first but its bytes come last: with a 2-byte workstation the
    // domain starts 2 bytes past the header.
    PutField(p, 16, d, kNtlmNegotiateHeaderSize + w);
    PutField(p, 24, w, kNtlmNegotiateHeaderSize);
    std::memcpy(p + kNtlmNegotiateHeaderSize, workstation.data(), w);
    std::memcpy(p + kNtlmNegotiateHeaderSize + w, domain.data(), d);
    return message;
}

// Returns false for a short message, a wrong signature or type, or target information that lies
// outside the message. The out structure is reset first and filled along the way, so after a false
// return it may hold flags and a challenge that must not be used.
bool ParseNtlmChallenge(const std::vector<BYTE>& message, SNtlmChallenge& out)
{
    out = SNtlmChallenge{};
    if (message.size() < kNtlmChallengeMinSize)
        return false;
    const BYTE* p = message.data();
    if (std::memcmp(p, kSignature, sizeof kSignature) != 0 || Get32(p + 8) != kTypeChallenge)
        return false;
    out.flags = Get32(p + kChallengeFlagsOffset);
    std::memcpy(out.serverChallenge.data(), p + kChallengeNonceOffset, kNtlmChallengeSize);
    if (message.size() < kChallengeWithTargetInfoSize)
        return true;  // an old server without target information
    const std::size_t length = Get16(p + kChallengeTargetInfoOffset);
    const std::size_t offset = Get32(p + kChallengeTargetInfoOffset + 4);
    if (length == 0)
        return true;
    // Subtracting after the offset check avoids a sum that could wrap. In a 60-byte message,
    // offset 50 leaves 10 bytes, so length 11 fails.
    if (offset > message.size() || length > message.size() - offset)
        return false;
    out.targetInfo.assign(p + offset, p + offset + length);
    // Walk the pairs {id, length, value} for the server's time.
    std::size_t at = 0;
    while (at + 4 <= out.targetInfo.size()) {
        const WORD id = Get16(out.targetInfo.data() + at);
        const std::size_t valueLength = Get16(out.targetInfo.data() + at + 2);
        // A pair that overruns the list ends the walk without failing the parse; the target
        // information stays whole and a time found earlier is kept.
        if (id == kAvEol || at + 4 + valueLength > out.targetInfo.size())
            break;
        if (id == kAvTimestamp && valueLength == 8) {
            out.hasTimestamp = true;
            out.timestamp = Get64(out.targetInfo.data() + at + 4);
        }
        // Each step moves at least 4 bytes, even for an empty value, so the walk ends.
        at += 4 + valueLength;
    }
    return true;
}

// Gives UTF-16 little-endian without byte order mark or terminator; invalid input bytes become
// U+FFFD instead of failing.
std::vector<BYTE> NtlmUnicode(std::string_view utf8)
{
    std::vector<BYTE> out;
    // Two bytes per input byte is enough in every case: ASCII doubles, and a 4-byte sequence
    // becomes a 4-byte surrogate pair.
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = NextCodePoint(utf8, i);
        auto put = [&out](char32_t unit) {
            out.push_back(static_cast<BYTE>(unit));
            out.push_back(static_cast<BYTE>(unit >> 8));
        };
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00 and is stored as 3D D8
            // 00 DE.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

NtlmHash NtlmHmacMd5(const BYTE* key, std::size_t keyLength, const std::vector<BYTE>& data)
{
    NtlmHash out{};
    unsigned int length = 0;
    HMAC(EVP_md5(), key, static_cast<int>(keyLength), data.data(), data.size(), out.data(), &length);
    return out;
}

NtlmHash NtlmNtOwfV1(std::string_view password)
{
    std::vector<BYTE> unicode = NtlmUnicode(password);
    const Md4Digest digest = Md4(unicode.data(), unicode.size());
    // A plain memset just before the vector is freed could be optimised away; OPENSSL_cleanse is
    // made not to be.
    OPENSSL_cleanse(unicode.data(), unicode.size());
    NtlmHash out{};
    std::memcpy(out.data(), digest.data(), out.size());
    return out;
}

NtlmHash NtlmNtOwfV2(std::string_view user, std::string_view password, std::string_view domain)
{
    NtlmHash v1 = NtlmNtOwfV1(password);
    // The user name is uppercased but the domain is not, so another spelling of the domain gives
    // another key. User "bob" in "Corp" hashes as "BOBCorp", with no separator.
    std::vector<BYTE> identity = NtlmUnicode(AsciiUpper(user));
    const std::vector<BYTE> domainUnicode = NtlmUnicode(domain);
    identity.insert(identity.end(), domainUnicode.begin(), domainUnicode.end());
    const NtlmHash key = NtlmHmacMd5(v1.data(), v1.size(), identity);
    // The v1 hash is enough to derive v2 keys without the password, so it is wiped as well.
    OPENSSL_cleanse(v1.data(), v1.size());
    return key;
}

SNtlmV2Response ComputeNtlmV2Response(const NtlmHash& responseKey, const NtlmNonce& serverChallenge,
                                      const NtlmNonce& clientChallenge, std::uint64_t timestamp,
                                      const std::vector<BYTE>& targetInfo, bool withLm)
{
    // The client blob: version 1 twice, six zero bytes, the time, the client nonce, four zero
    // bytes, the server's target information and four zero bytes.
    std::vector<BYTE> blob = {1, 1, 0, 0, 0, 0, 0, 0};
    // Low byte first, matching Get64, so a time taken from the challenge returns to the server bit
    // for bit.
    for (int i = 0; i < 8; ++i)
        blob.push_back(static_cast<BYTE>(timestamp >> (8 * i)));
    Append(blob, clientChallenge.data(), clientChallenge.size());
    blob.insert(blob.end(), 4, 0);
    blob.insert(blob.end(), targetInfo.begin(), targetInfo.end());
    blob.insert(blob.end(), 4, 0);

    SNtlmV2Response r;
    // The server challenge goes into the hash but not into the response: the server knows it
    // already, while it needs the blob sent along to recompute the proof.
    std::vector<BYTE> input(serverChallenge.begin(), serverChallenge.end());
    input.insert(input.end(), blob.begin(), blob.end());
    r.ntProofStr = NtlmHmacMd5(responseKey.data(), responseKey.size(), input);
    r.ntResponse.assign(r.ntProofStr.begin(), r.ntProofStr.end());
    r.ntResponse.insert(r.ntResponse.end(), blob.begin(), blob.end());

    if (withLm) {
        std::vector<BYTE> lmInput(serverChallenge.begin(), serverChallenge.end());
        lmInput.insert(lmInput.end(), clientChallenge.begin(), clientChallenge.end());
        const NtlmHash lm = NtlmHmacMd5(responseKey.data(), responseKey.size(), lmInput);
        r.lmResponse.assign(lm.begin(), lm.end());
        r.lmResponse.insert(r.lmResponse.end(), clientChallenge.begin(), clientChallenge.end());
    } else {
        r.lmResponse.assign(24, 0);
    }
    // The session key covers the proof alone; both challenges and the time reach it through the
    // proof.
    const std::vector<BYTE> proof(r.ntProofStr.begin(), r.ntProofStr.end());
    r.sessionBaseKey = NtlmHmacMd5(responseKey.data(), responseKey.size(), proof);
    return r;
}

std::vector<BYTE> BuildNtlmAuthenticate(const SNtlmAuthenticateFields& fields)
{
    // The same flags choose the text encoding and are written into the message, so the receiver
    // can tell how to read the names.
    const bool unicode = (fields.flags & kNtlmNegotiateUnicode) != 0;
    auto text = [unicode](const std::string& utf8) {
        if (unicode)
            return NtlmUnicode(utf8);
        const std::string oem = plat::Utf8ToGbk(utf8);
        return std::vector<BYTE>(oem.begin(), oem.end());
    };
    const std::vector<BYTE> domain = text(fields.domain);
    const std::vector<BYTE> user = text(fields.user);
    const std::vector<BYTE> workstation = text(fields.workstation);

    std::vector<BYTE> message(kNtlmAuthenticateHeaderSize, 0);
    // This pointer is good only until the first Append, which may move the buffer.
    BYTE* header = message.data();
    std::memcpy(header, kSignature, sizeof kSignature);
    Put32(header + 8, kTypeAuthenticate);
    std::size_t offset = kNtlmAuthenticateHeaderSize;
    // Writes just the descriptor and advances the offset. The Append calls below must follow the
    // same order as these calls: an 8-byte domain at 64 puts the user at 72.
    auto place = [&](std::size_t at, const std::vector<BYTE>& bytes) {
        PutField(message.data(), at, bytes.size(), offset);
        offset += bytes.size();
    };
    place(kAuthDomainFields, domain);
    place(kAuthUserFields, user);
    place(kAuthWorkstationFields, workstation);
    place(kAuthLmFields, fields.lmResponse);
    place(kAuthNtFields, fields.ntResponse);
    // No session key is sent: its length is 0 and its offset points to the end of the payload.
    PutField(message.data(), kAuthSessionKeyFields, 0, offset);
    Put32(message.data() + kAuthFlagsOffset, fields.flags);
    Append(message, domain.data(), domain.size());
    Append(message, user.data(), user.size());
    Append(message, workstation.data(), workstation.size());
    Append(message, fields.lmResponse.data(), fields.lmResponse.size());
    Append(message, fields.ntResponse.data(), fields.ntResponse.size());
    return message;
}
