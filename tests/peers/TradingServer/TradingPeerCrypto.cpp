/*
 * Implements one side of a Diffie-Hellman exchange, the session key derived from it, and the bulk
 * cipher and gzip packing. A CTradingPeerDh holds the modulus with generator 3. MakeKeyPair draws
 * an exponent, PublicText writes the value to send, and Agree turns the other side's value into
 * the shared text, which SessionKeyOf hashes into a 16-byte key for the SM4 calls. Numbers enter
 * through FromChannelHex and leave through ChannelHexText, so one text form is used throughout.
 */
#include "peers/TradingServer/TradingPeerCrypto.h"

#include "Platform/HexDigits.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace peers::trading {
namespace {

// BN_clear_free wipes the digits before releasing them, so private exponents and shared values do
// not linger in freed memory.
struct BnDeleter {
    void operator()(BIGNUM* p) const { BN_clear_free(p); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

struct CtxDeleter {
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
};

// The server's exponent: long enough, and unrelated in length to the client's, so that the
// agreement does not depend on both sides drawing the same size.
constexpr int kServerExponentBits = 128;

// Takes the leading run of hex digits and ignores what follows: "12G4" gives 0x12, while an empty
// text or one that starts with another character gives null.
BnPtr FromChannelHex(std::string_view text)
{
    std::size_t start = 0;
    if (start < text.size() && text[start] == '-')
        return nullptr;  // no value of the exchange is negative
    std::size_t end = start;
    // The cast matters: isxdigit is undefined for a negative char, which bytes above 0x7F can be.
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) != 0)
        ++end;
    if (end == start)
        return nullptr;
    // BN_hex2bn needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string digits(text.substr(start, end - start));
    BIGNUM* raw = nullptr;
    if (BN_hex2bn(&raw, digits.c_str()) == 0)
        return nullptr;
    return BnPtr(raw);
}

// For zero BN_num_bytes is 0, so the buffer is empty and ChannelHexText supplies the "0".
std::string TextOf(const BIGNUM* n)
{
    Bytes magnitude(static_cast<std::size_t>(BN_num_bytes(n)));
    BN_bn2bin(n, magnitude.data());
    return ChannelHexText(magnitude);
}

}  // namespace

// Only whole zero bytes are dropped, never a single zero digit: {0x00, 0x0A, 0xFF} becomes "0AFF".
std::string ChannelHexText(std::span<const std::uint8_t> magnitude)
{
    std::size_t first = 0;
    while (first < magnitude.size() && magnitude[first] == 0)
        ++first;
    if (first == magnitude.size())
        return "0";
    std::string text;
    for (std::size_t i = first; i < magnitude.size(); ++i) {
        text.push_back(plat::kUpperHexDigits[magnitude[i] >> 4]);
        text.push_back(plat::kUpperHexDigits[magnitude[i] & 15]);
    }
    return text;
}

struct CTradingPeerDh::Numbers {
    BnPtr g;
    BnPtr p;
};

// x is the private exponent and y is 3^x mod p. Use a pair with the object that made it, since y
// holds only for that modulus.
struct CTradingPeerDh::SKeyPair {
    BnPtr x;
    BnPtr y;
};

CTradingPeerDh::CTradingPeerDh(std::string_view modulusText)
{
    BnPtr p = FromChannelHex(modulusText);
    // An even modulus or one under 8 bits counts as no modulus: "FB" (251) is accepted, "7F" (127)
    // is not. m_numbers then stays null, which the other members test first.
    if (!p || BN_is_odd(p.get()) == 0 || BN_num_bits(p.get()) < 8)
        return;
    m_numbers = std::make_unique<Numbers>();
    m_numbers->p = std::move(p);
    m_numbers->g = BnPtr(BN_new());
    BN_set_word(m_numbers->g.get(), 3);
}

// Defined here because the unique_ptr can only destroy Numbers where that type is complete.
CTradingPeerDh::~CTradingPeerDh() = default;

bool CTradingPeerDh::HasModulus() const
{
    return m_numbers != nullptr;
}

std::string CTradingPeerDh::ModulusMinusOneText() const
{
    if (!m_numbers)
        return {};
    BnPtr v(BN_dup(m_numbers->p.get()));
    BN_sub_word(v.get(), 1);
    return TextOf(v.get());
}

std::shared_ptr<CTradingPeerDh::SKeyPair> CTradingPeerDh::MakeKeyPair() const
{
    if (!m_numbers)
        return nullptr;
    std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
    auto pair = std::make_shared<SKeyPair>();
    pair->x = BnPtr(BN_new());
    pair->y = BnPtr(BN_new());
    // BN_RAND_TOP_ONE sets the highest bit, so the exponent has exactly 128 bits on every draw.
    if (BN_rand(pair->x.get(), kServerExponentBits, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_mod_exp(pair->y.get(), m_numbers->g.get(), pair->x.get(), m_numbers->p.get(), ctx.get()) != 1)
        return nullptr;
    return pair;
}

std::string CTradingPeerDh::PublicText(const SKeyPair& pair)
{
    return TextOf(pair.y.get());
}

std::optional<std::string> CTradingPeerDh::Agree(std::string_view clientHex, const SKeyPair& pair) const
{
    if (!m_numbers)
        return std::nullopt;
    BnPtr peer = FromChannelHex(clientHex);
    if (!peer)
        return std::nullopt;
    // The bounds shut out values whose powers are known beforehand: 0 and 1 stay themselves, and
    // p-1 only yields 1 or p-1. With p = 251 the accepted range is 2..249.
    BnPtr upper(BN_dup(m_numbers->p.get()));
    BN_sub_word(upper.get(), 2);
    BnPtr two(BN_new());
    BN_set_word(two.get(), 2);
    if (BN_cmp(peer.get(), two.get()) < 0 || BN_cmp(peer.get(), upper.get()) > 0)
        return std::nullopt;
    std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
    BnPtr z(BN_new());
    if (BN_mod_exp(z.get(), peer.get(), pair.x.get(), m_numbers->p.get(), ctx.get()) != 1)
        return std::nullopt;
    // A value within the range can still give 1 when its order divides x, so the result is tested
    // as well.
    if (BN_is_zero(z.get()) || BN_is_one(z.get()))
        return std::nullopt;
    return TextOf(z.get());
}

// Hashes the characters of the text, not the number's bytes: the value 10 is hashed as "0A". Both
// sides must therefore agree on case and leading zeros. An MD5 digest fills the 16 bytes exactly.
Block16 SessionKeyOf(std::string_view sharedHex)
{
    Block16 key{};
    unsigned int length = 0;
    EVP_Digest(sharedHex.data(), sharedHex.size(), key.data(), &length, EVP_md5(), nullptr);
    return key;
}

namespace {

std::optional<Bytes> RunSm4(const Block16& key, const Block16& iv, std::span<const std::uint8_t> data, int encrypt)
{
    if (data.size() % 16 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Bytes out(data.size() + 16);
    int n = 0;
    int tail = 0;
    // Fetched once: an implicit fetch on every packet would cost more than the cipher itself.
    static EVP_CIPHER* const sm4Cbc = EVP_CIPHER_fetch(nullptr, "SM4-CBC", nullptr);
    // Padding is switched off because the caller supplies whole blocks. Left on, encrypting 16
    // bytes would give 32, and decrypting would try to strip padding from the last block.
    if (!ctx || sm4Cbc == nullptr ||
        EVP_CipherInit_ex(ctx.get(), sm4Cbc, nullptr, key.data(), iv.data(), encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

}  // namespace

// Failure comes back as empty Bytes, just as empty input does, whereas Sm4CbcDecrypt reports it as
// nullopt.
Bytes Sm4CbcEncrypt(const Block16& key, const Block16& iv, std::span<const std::uint8_t> data)
{
    return RunSm4(key, iv, data, 1).value_or(Bytes{});
}

std::optional<Bytes> Sm4CbcDecrypt(const Block16& key, const Block16& iv, std::span<const std::uint8_t> data)
{
    return RunSm4(key, iv, data, 0);
}

Bytes GzipMembers(std::span<const std::uint8_t> data, int members)
{
    members = std::max(members, 1);
    Bytes out;
    // Rounded up so that the parts cover all data: 10 bytes in 4 members gives 3, 3, 3 and 1. With
    // 5 bytes the parts are 2, 2, 1 and 0, the last being a valid empty member.
    const std::size_t part = (data.size() + static_cast<std::size_t>(members) - 1) / static_cast<std::size_t>(members);
    std::size_t offset = 0;
    for (int m = 0; m < members; ++m) {
        const std::size_t length = std::min(part, data.size() - offset);
        z_stream zs{};
        // 16 + 15 window bits: a gzip wrapper with its header and CRC-32 trailer.
        deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
        // Room for the worst case lets a single deflate call with Z_FINISH complete the member;
        // total_out then gives its real size.
        Bytes member(deflateBound(&zs, static_cast<uLong>(length)) + 32);
        zs.next_in = const_cast<Bytef*>(data.data() + offset);
        zs.avail_in = static_cast<uInt>(length);
        zs.next_out = member.data();
        zs.avail_out = static_cast<uInt>(member.size());
        deflate(&zs, Z_FINISH);
        member.resize(zs.total_out);
        deflateEnd(&zs);
        out.insert(out.end(), member.begin(), member.end());
        offset += length;
    }
    return out;
}

}  // namespace peers::trading
