/*
 * Agrees a shared secret by modular exponentiation with OpenSSL and hashes its text into a session
 * key. The constructor checks the modulus once and keeps the numbers in m_numbers, which later
 * calls only read. MakeKey and Agree first look for results stored by
 * FixPrivateExponentForTesting; otherwise ComputeKey and ComputeShared parse hex text,
 * exponentiate and write hex text back. The private text from MakeKey must be handed to Agree with
 * the peer's text, and Agree's result then goes to SessionKeyFromSharedText.
 */
#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"

#include "Channel/Kyvern/Crypto/HexNumberText.h"
#include "Common/Utility/SecureWipe.h"
#include "Services/Settings/Md5.h"

#include <openssl/bn.h>

#include <vector>

namespace {

// Clears the digits before freeing, because a BIGNUM here may hold the private exponent or the
// shared value.
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
struct BnCtxFree {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;

// Null means either unreadable text or a failed allocation. BN_bin2bn reads an unsigned big-endian
// magnitude, so the sign has to be set afterwards.
Bn BnFromHexText(std::string_view text)
{
    std::vector<BYTE> magnitude;
    bool negative = false;
    if (!ParseHexNumberText(text, magnitude, negative))
        return nullptr;
    Bn bn(BN_bin2bn(magnitude.data(), static_cast<int>(magnitude.size()), nullptr));
    SecureWipe(magnitude.data(), magnitude.size());
    if (bn && negative)
        BN_set_negative(bn.get(), 1);
    return bn;
}

std::string HexTextFromBn(const BIGNUM* bn)
{
    // Sized in whole bytes: a 120-bit exponent takes 15, a 300-bit value 38.
    std::vector<BYTE> magnitude(static_cast<std::size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, magnitude.data());
    std::string text = HexTextFromMagnitude(magnitude, BN_is_negative(bn) != 0);
    SecureWipe(magnitude.data(), magnitude.size());
    return text;
}

}  // namespace

struct CDhKeyAgreement::Numbers {
    Bn generator;
    Bn modulus;
    Bn modulusMinusOne;  // the upper bound of the peer check is p - 2 < peer + 1
};

CDhKeyAgreement::CDhKeyAgreement(std::string_view modulusText)
{
    auto numbers = std::make_unique<Numbers>();
    numbers->generator.reset(BN_new());
    numbers->modulus = BnFromHexText(modulusText);
    if (!numbers->generator || !numbers->modulus || BN_is_negative(numbers->modulus.get()) ||
        !BN_set_word(numbers->generator.get(), kGenerator) || BN_cmp(numbers->modulus.get(), BN_value_one()) <= 0)
        return;
    // A prime modulus is odd; the constant-time exponentiation needs an odd one as well.
    Bn five(BN_new());
    // 5 is the smallest modulus that leaves room for a peer value: 2 and 3 pass the range check.
    if (!five || !BN_set_word(five.get(), 5) || BN_cmp(numbers->modulus.get(), five.get()) < 0 ||
        !BN_is_odd(numbers->modulus.get()))
        return;
    numbers->modulusMinusOne.reset(BN_dup(numbers->modulus.get()));
    if (!numbers->modulusMinusOne || !BN_sub_word(numbers->modulusMinusOne.get(), 1))
        return;
    // Set only after every check, so a non-null m_numbers guarantees that all three numbers are
    // there.
    m_numbers = std::move(numbers);
}

CDhKeyAgreement::~CDhKeyAgreement()
{
    for (std::string* secret : {&m_fixedPrivateHex, &m_fixedKeyPrivateHex, &m_knownSharedHex})
        SecureWipe(secret->data(), secret->size());
}

void CDhKeyAgreement::FixPrivateExponentForTesting(std::string_view privateHex, std::string_view knownPeerHex)
{
    // Must come before ComputeKey, which reads it. The stored results are cleared first, so a
    // failure below leaves none from an earlier call.
    m_fixedPrivateHex.assign(privateHex);
    m_fixedKeyPrivateHex.clear();
    m_fixedPublicHex.clear();
    m_knownPeerHex.clear();
    m_knownSharedHex.clear();
    std::string keyPrivate;
    std::string keyPublic;
    if (!ComputeKey(keyPrivate, keyPublic))
        return;
    // The peer text is stored only on success; while it is empty, Agree does the full computation.
    if (!knownPeerHex.empty() && ComputeShared(knownPeerHex, keyPrivate, m_knownSharedHex))
        m_knownPeerHex.assign(knownPeerHex);
    m_fixedKeyPrivateHex = std::move(keyPrivate);
    m_fixedPublicHex = std::move(keyPublic);
}

bool CDhKeyAgreement::HasModulus() const
{
    return m_numbers != nullptr;
}

bool CDhKeyAgreement::MakeKey(std::string& privateHex, std::string& publicHex) const
{
    if (!m_fixedPublicHex.empty()) {
        privateHex = m_fixedKeyPrivateHex;
        publicHex = m_fixedPublicHex;
        return true;
    }
    return ComputeKey(privateHex, publicHex);
}

bool CDhKeyAgreement::ComputeKey(std::string& privateHex, std::string& publicHex) const
{
    privateHex.clear();
    publicHex.clear();
    if (!m_numbers)
        return false;
    BnCtx ctx(BN_CTX_new());
    Bn x(BN_new());
    Bn y(BN_new());
    if (!ctx || !x || !y)
        return false;
    if (!m_fixedPrivateHex.empty()) {
        x = BnFromHexText(m_fixedPrivateHex);
        if (!x)
            return false;
    } else if (!BN_priv_rand(x.get(), kPrivateExponentBits, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY)) {
        // BN_rand draws from OpenSSL's CSPRNG; TOP_ONE fixes the length at exactly 120 bits.
        return false;
    }
    // The flag belongs to the BIGNUM object, so it is set after x may have been replaced above and
    // before the exponentiation that uses it.
    BN_set_flags(x.get(), BN_FLG_CONSTTIME);
    if (!BN_mod_exp(y.get(), m_numbers->generator.get(), x.get(), m_numbers->modulus.get(), ctx.get()))
        return false;
    // Written anew from the number, so a fixed exponent's text may differ from the one given;
    // Agree therefore compares with m_fixedKeyPrivateHex. With modulus 23 and x = 6, y is 729 mod
    // 23 = 16.
    privateHex = HexTextFromBn(x.get());
    publicHex = HexTextFromBn(y.get());
    return true;
}

bool CDhKeyAgreement::Agree(std::string_view peerHex, std::string_view privateHex, std::string& sharedHex) const
{
    if (!m_knownPeerHex.empty() && peerHex == m_knownPeerHex && privateHex == m_fixedKeyPrivateHex) {
        sharedHex = m_knownSharedHex;
        return true;
    }
    return ComputeShared(peerHex, privateHex, sharedHex);
}

bool CDhKeyAgreement::ComputeShared(std::string_view peerHex, std::string_view privateHex, std::string& sharedHex) const
{
    // Cleared before the inputs are parsed, so neither view may point into sharedHex.
    sharedHex.clear();
    if (!m_numbers)
        return false;
    const Bn peer = BnFromHexText(peerHex);
    const Bn x = BnFromHexText(privateHex);
    if (!peer || !x || BN_is_negative(x.get()) || BN_is_zero(x.get()))
        return false;
    BN_set_flags(x.get(), BN_FLG_CONSTTIME);
    // 2 <= peer <= p - 2, i.e. peer > 1 and peer < p - 1.
    if (BN_is_negative(peer.get()) || BN_cmp(peer.get(), BN_value_one()) <= 0 ||
        BN_cmp(peer.get(), m_numbers->modulusMinusOne.get()) >= 0)
        return false;
    BnCtx ctx(BN_CTX_new());
    Bn z(BN_new());
    if (!ctx || !z || !BN_mod_exp(z.get(), peer.get(), x.get(), m_numbers->modulus.get(), ctx.get()))
        return false;
    // Reachable despite the range check: modulus 7, peer 2 and x = 3 give 8 mod 7 = 1.
    if (BN_is_zero(z.get()) || BN_is_one(z.get()))
        return false;
    sharedHex = HexTextFromBn(z.get());
    return true;
}

// The characters are hashed, not the number's bytes, so a change in letter case or leading zeros
// would yield a different key from the peer's.
std::array<BYTE, 16> SessionKeyFromSharedText(std::string_view sharedHex)
{
    const Md5Digest digest = DigestText(sharedHex);
    std::array<BYTE, 16> key{};
    std::copy(digest.begin(), digest.end(), key.begin());
    return key;
}
