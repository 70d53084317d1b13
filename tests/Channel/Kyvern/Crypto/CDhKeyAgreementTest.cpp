/*
 * Tests a Diffie-Hellman key agreement, with generator 3 and a modulus given as hex text, by
 * recomputing its results through OpenSSL's big numbers. MakeKey yields a private and a public
 * text; Agree combines the other side's public text with the own private text into the shared
 * text, and the session key is the MD5 of such a text. Random keys are tried on a 300-bit modulus,
 * while the limits of accepted input are tried on moduli small enough to check by hand.
 */
#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <memory>
#include <set>
#include <string>

namespace {

// A 300-bit prime of the tests' own (not the demo deployment's).
constexpr const char* kTestModulus = "EBF6F51E708AD0F1DDD23BD8A27D2673011B58D0DB0FBF40A8D838BC737F720C7DC9033DD2D";

using Bn = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

// BN_hex2bn allocates the number itself because the pointer passed in is null, and it returns the
// count of characters it read, so 0 means the text held no number. The returned pointer then owns
// the number.
Bn BnHex(const std::string& text)
{
    BIGNUM* bn = nullptr;
    EXPECT_GT(BN_hex2bn(&bn, text.c_str()), 0) << text;
    return Bn(bn, BN_free);
}

// An independent g^x mod p through OpenSSL's own text reader.
std::string ModExpHex(const std::string& base, const std::string& exponent, const std::string& modulus)
{
    Bn r(BN_new(), BN_free);
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    EXPECT_EQ(BN_mod_exp(r.get(), BnHex(base).get(), BnHex(exponent).get(), BnHex(modulus).get(), ctx.get()), 1);
    // BN_bn2hex writes upper-case digits, two for each byte, so the value 10 reads "0A". The tests
    // compare this text directly with the class's output. The buffer belongs to OpenSSL and has to
    // go back through OPENSSL_free once it is copied.
    char* hex = BN_bn2hex(r.get());
    std::string text(hex);
    OPENSSL_free(hex);
    return text;
}

class DhKeyAgreement : public ::testing::Test {
protected:
    CDhKeyAgreement dh{kTestModulus};
};

TEST_F(DhKeyAgreement, PrivateExponentHasExactly120Bits)
{
    ASSERT_TRUE(dh.HasModulus());
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string x, y;
        ASSERT_TRUE(dh.MakeKey(x, y));
        ASSERT_EQ(x.size(), 30u) << x;
        // Thirty hex digits hold 120 bits, and a first digit of 8 or more means that the topmost
        // bit is set. With the length check above, this rules out exponents shorter than 120 bits.
        EXPECT_NE(std::string("89ABCDEF").find(x[0]), std::string::npos) << x;
        EXPECT_EQ(x.find_first_not_of("0123456789ABCDEF"), std::string::npos) << x;
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 200u);  // drawn afresh each time
}

TEST_F(DhKeyAgreement, PublicValueIsThreeToTheExponentAndBothSidesAgree)
{
    std::string xa, ya, xb, yb;
    ASSERT_TRUE(dh.MakeKey(xa, ya));
    ASSERT_TRUE(dh.MakeKey(xb, yb));
    EXPECT_EQ(ya, ModExpHex("3", xa, kTestModulus));
    // Public texts are made of whole bytes, so a leading zero digit is kept and the length is
    // even.
    EXPECT_EQ(ya.size() % 2, 0u);

    std::string za, zb;
    ASSERT_TRUE(dh.Agree(yb, xa, za));
    ASSERT_TRUE(dh.Agree(yb, xa, zb));  // same inputs, same result
    EXPECT_EQ(za, zb);
    std::string fromB;
    ASSERT_TRUE(dh.Agree(ya, xb, fromB));
    EXPECT_EQ(za, fromB);
    EXPECT_EQ(za, ModExpHex(yb, xa, kTestModulus));
}

TEST(DhFixedExponent, KeysAndSharedValuesAreThoseOfTheExponentForEveryPeer)
{
    const std::string x = "A3F1C2B4D5E6F708192A3B4C5D6E7F";
    const std::string peerX = "9E8D7C6B5A49382716051F2E3D4C5B";
    const std::string peer = ModExpHex("3", peerX, kTestModulus);
    // A second valid peer shows that a result belonging to the known peer is not handed out for a
    // different one.
    const std::string otherPeer = ModExpHex("3", "8000000000000000000000000000AB", kTestModulus);
    // Without a known peer, with one, and with one that is no valid peer value.
    for (const std::string& known : {std::string(), peer, std::string("1")}) {
        CDhKeyAgreement dh(kTestModulus);
        dh.FixPrivateExponentForTesting(x, known);
        // With the exponent fixed, a second MakeKey on the same object must give the same pair
        // again, where a normal object draws a new one.
        for (int i = 0; i < 2; ++i) {
            std::string privateHex, publicHex;
            ASSERT_TRUE(dh.MakeKey(privateHex, publicHex)) << known;
            EXPECT_EQ(privateHex, x);
            EXPECT_EQ(publicHex, ModExpHex("3", x, kTestModulus));
            for (const std::string& p : {peer, otherPeer}) {
                std::string shared;
                ASSERT_TRUE(dh.Agree(p, privateHex, shared)) << known;
                EXPECT_EQ(shared, ModExpHex(p, x, kTestModulus)) << known;
            }
            // The known peer with another private text is no shortcut.
            std::string shared;
            ASSERT_TRUE(dh.Agree(peer, peerX, shared));
            EXPECT_EQ(shared, ModExpHex(peer, peerX, kTestModulus));
            // The value 1 is refused even in the run where it was itself named as the known peer,
            // so naming a peer does not bypass the range check.
            EXPECT_FALSE(dh.Agree("1", privateHex, shared));
        }
    }
}

TEST_F(DhKeyAgreement, AcceptsTheServersLowerCaseText)
{
    std::string x, y, upper, lower;
    ASSERT_TRUE(dh.MakeKey(x, y));
    std::string peer = ModExpHex("3", "123456789", kTestModulus);
    ASSERT_TRUE(dh.Agree(peer, x, upper));
    for (char& c : peer)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The peer text ends at the first character that is no hex digit, here the byte 1, and the
    // rest is ignored. The escape itself stops after 01 because the following t is not a hex
    // digit.
    ASSERT_TRUE(dh.Agree(peer + "\x01trailing", x, lower));
    EXPECT_EQ(upper, lower);
}

struct PeerCase {
    const char* name;
    const char* peer;  // in the small group of 101 (0x65)
    bool ok;
};

// With p = 101, the accepted values run from 2 to 99 (0x63). 0x64 is p - 1, whose powers are only
// 1 and p - 1. 0x67 is 103, which would reduce to 2 but is refused because it is not below p.
const PeerCase kPeerCases[] = {
    {"zero", "0", false},       {"one", "1", false},       {"two", "2", true},        {"pMinusTwo", "63", true},
    {"pMinusOne", "64", false}, {"p", "65", false},        {"pPlusTwo", "67", false}, {"negativeTwo", "-2", false},
    {"empty", "", false},       {"noDigits", "zz", false},
};

class DhPeerRange : public ::testing::TestWithParam<PeerCase> {};

TEST_P(DhPeerRange, AcceptsOnlyTwoToPMinusTwo)
{
    const CDhKeyAgreement small("65");
    // The output starts with old text so that a refusal is seen to clear it. The exponent 3 turns
    // 2 into 8 and 99 into 93, so neither accepted peer can fail for giving a shared value of 1.
    std::string z = "stale";
    EXPECT_EQ(small.Agree(GetParam().peer, "3", z), GetParam().ok);
    if (!GetParam().ok) {
        EXPECT_TRUE(z.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(CDhKeyAgreement, DhPeerRange, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The peer 4 lies within 2 to 13 and passes the range check, so only the result can cause the
// refusal: 4^2 = 16 is 1 modulo 15, while 4^3 = 64 is 4. It also shows that a composite modulus is
// accepted.
TEST(DhSharedValue, IsRefusedWhenItComesOutAsOne)
{
    // Modulo 15, 4 has order 2: an even exponent maps it to 1.
    const CDhKeyAgreement composite("F");
    std::string z;
    EXPECT_FALSE(composite.Agree("4", "2", z));
    EXPECT_TRUE(composite.Agree("4", "3", z));
    EXPECT_EQ(z, "04");
}

TEST(DhSharedValue, TextKeepsTheZeroDigitOfASmallTopByte)
{
    const CDhKeyAgreement small("65");
    std::string z;
    // The exponent 1 returns the peer value unchanged, so these checks look at nothing but how the
    // result is written.
    ASSERT_TRUE(small.Agree("3", "1", z));
    EXPECT_EQ(z, "03");
    ASSERT_TRUE(small.Agree("A", "1", z));
    EXPECT_EQ(z, "0A");
}

TEST(DhSharedValue, RefusesAPrivateTextThatIsNoPositiveNumber)
{
    const CDhKeyAgreement small("65");
    std::string z;
    EXPECT_FALSE(small.Agree("3", "", z));
    EXPECT_FALSE(small.Agree("3", "0", z));
    EXPECT_FALSE(small.Agree("3", "-5", z));
}

struct ModulusCase {
    const char* name;
    const char* text;
    bool usable;
};

// A usable modulus starts with a hex digit and is positive, odd and at least 5. For 3, the peer
// range from 2 to p - 2 would be empty.
const ModulusCase kModulusCases[] = {
    {"missing", "", false},        {"noDigits", "prime", false},
    {"even", "64", false},         {"belowFive", "3", false},
    {"negative", "-65", false},    {"firstRunOfTheStoredForm", "65 \t\t\t\t\t\t\tFFFF", true},
    {"prime", kTestModulus, true},
};

class DhModulus : public ::testing::TestWithParam<ModulusCase> {};

TEST_P(DhModulus, IsUsableOrEveryOperationFails)
{
    const CDhKeyAgreement dh(GetParam().text);
    EXPECT_EQ(dh.HasModulus(), GetParam().usable);
    std::string x, y, z;
    EXPECT_EQ(dh.MakeKey(x, y), GetParam().usable);
    if (!GetParam().usable) {
        EXPECT_TRUE(x.empty());
        EXPECT_TRUE(y.empty());
        // Both arguments would be accepted under a usable modulus such as 101, so the failure
        // comes from the modulus alone.
        EXPECT_FALSE(dh.Agree("2", "3", z));
    }
}

INSTANTIATE_TEST_SUITE_P(CDhKeyAgreement, DhModulus, ::testing::ValuesIn(kModulusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DhModulus, OfTheStoredFormIsTheFirstRun)
{
    const CDhKeyAgreement stored("65 \t\t\t\t\t\t\tFFFF");
    std::string z;
    // 2^7 = 128 exceeds 101 and reduces to 27, or "1B". Had the digits after the blanks been
    // joined to the modulus, 128 would have come back unreduced.
    ASSERT_TRUE(stored.Agree("2", "7", z));
    EXPECT_EQ(z, ModExpHex("2", "7", "65"));
}

// RFC 1321, A.5: MD5("abc").
TEST(SessionKey, IsTheMd5OfTheSharedText)
{
    EXPECT_EQ(ToHex(SessionKeyFromSharedText("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
