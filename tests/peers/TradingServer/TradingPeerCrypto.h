#pragma once

// The server's cryptography, on OpenSSL's own primitives: the Diffie-Hellman exchange on
// BIGNUM, SM4-CBC through EVP_sm4_cbc, MD5 through EVP. The client implements SM4 itself, so
// every session between the two checks one cipher implementation against the other.
#include "peers/TradingServer/TradingPeerWire.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace peers::trading {

using Block16 = std::array<std::uint8_t, 16>;

// Big numbers as the channel writes them: upper-case hex, two digits per byte from the most
// significant one, leading zero bytes left out, "0" for zero.
[[nodiscard]] std::string ChannelHexText(std::span<const std::uint8_t> bigEndianMagnitude);

class CTradingPeerDh {
public:
    // The modulus by the channel's reading rule: the first run of hex digits. HasModulus is
    // false when there is none.
    explicit CTradingPeerDh(std::string_view modulusText);
    ~CTradingPeerDh();
    CTradingPeerDh(const CTradingPeerDh&) = delete;
    CTradingPeerDh& operator=(const CTradingPeerDh&) = delete;

    [[nodiscard]] bool HasModulus() const;
    // The modulus minus one, as the channel's hex text (a public value the client must refuse).
    [[nodiscard]] std::string ModulusMinusOneText() const;

    // A fresh key pair of the server: a 128-bit private exponent, and 3^x mod p as hex text.
    struct SKeyPair;
    [[nodiscard]] std::shared_ptr<SKeyPair> MakeKeyPair() const;
    [[nodiscard]] static std::string PublicText(const SKeyPair& pair);

    // z = clientValue^x mod p as hex text; nothing when the client's value is no hex number or
    // lies outside 2..p-2, or z is 0 or 1.
    [[nodiscard]] std::optional<std::string> Agree(std::string_view clientHex, const SKeyPair& pair) const;

private:
    struct Numbers;
    std::unique_ptr<Numbers> m_numbers;
};

// MD5 of the shared value's text: the session key.
[[nodiscard]] Block16 SessionKeyOf(std::string_view sharedHex);

// SM4-CBC over whole blocks through OpenSSL; data.size() must be a multiple of 16.
[[nodiscard]] Bytes Sm4CbcEncrypt(const Block16& key, const Block16& iv, std::span<const std::uint8_t> data);
[[nodiscard]] std::optional<Bytes> Sm4CbcDecrypt(const Block16& key, const Block16& iv,
                                                 std::span<const std::uint8_t> data);

// The data as gzip members (RFC 1952) through zlib: members > 1 splits the data into that many
// nearly equal parts, each its own member.
[[nodiscard]] Bytes GzipMembers(std::span<const std::uint8_t> data, int members);

}  // namespace peers::trading
