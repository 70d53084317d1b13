/*
 * Checks the AES key setup, the single block functions and the CBC functions against published
 * vectors, against OpenSSL and against each other. A key must be set up before a block or CBC call
 * uses it, and enciphering and deciphering each take an SAesKey prepared for that direction. The
 * CBC calls overwrite the vector passed to them, so every run that must start from the same state
 * gets a fresh or separate copy.
 */
#include "Services/Settings/Aes.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace {

// The values are hex text with two digits to a byte. The length of the key text selects the AES
// variant: 32 digits give 128 bits, 48 give 192 and 64 give 256.
struct BlockCase {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 Appendix B and Appendix C.1 to C.3.
const BlockCase kBlockCases[] = {
    {"fips197AppendixB", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"fips197C1Aes128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"fips197C2Aes192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"fips197C3Aes256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

class AesBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(AesBlock, EnciphersAndDeciphersTheStandardsVector)
{
    const auto key = FromHex(GetParam().key);
    const auto plain = FromHex(GetParam().plain);
    SAesKey enc, dec;
    ASSERT_EQ(AesSetEncryptKey(key.data(), static_cast<int>(key.size() * 8), &enc), 0);
    ASSERT_EQ(AesSetDecryptKey(key.data(), static_cast<int>(key.size() * 8), &dec), 0);
    // The round count follows from the key length in bytes: 16 / 4 + 6 = 10, 24 gives 12 and 32
    // gives 14.
    EXPECT_EQ(enc.rounds, static_cast<int>(key.size()) / 4 + 6);

    BYTE out[16];
    AesEncryptBlock(plain.data(), out, &enc);
    EXPECT_EQ(ToHex(out, 16), GetParam().cipher);
    AesDecryptBlock(out, out, &dec);  // in place
    EXPECT_EQ(ToHex(out, 16), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Fips197, AesBlock, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AesKeySchedule, RefusesMissingArgumentsAndOtherSizes)
{
    const BYTE key[32] = {};
    SAesKey out;
    EXPECT_EQ(AesSetEncryptKey(nullptr, 128, &out), -1);
    EXPECT_EQ(AesSetEncryptKey(key, 128, nullptr), -1);
    EXPECT_EQ(AesSetDecryptKey(nullptr, 128, &out), -1);
    // An unsupported size gives -2, apart from the -1 for a null pointer. 129 bits would pass a
    // check made on whole bytes, since 129 / 8 is 16, so the bit count itself has to be compared.
    EXPECT_EQ(AesSetEncryptKey(key, 64, &out), -2);
    EXPECT_EQ(AesSetDecryptKey(key, 129, &out), -2);
}

// NIST SP 800-38A F.2.1 / F.2.2, CBC-AES128.
TEST(AesCbc, FollowsTheSp80038aVectorsAndLeavesTheLastBlockInTheVector)
{
    const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipher = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                               "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
    SAesKey enc, dec;
    ASSERT_EQ(AesSetEncryptKey(key.data(), 128, &enc), 0);
    ASSERT_EQ(AesSetDecryptKey(key.data(), 128, &dec), 0);

    auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    std::vector<BYTE> buffer = plain;
    AesCbcEncrypt(buffer.data(), buffer.data(), buffer.size(), &enc, iv.data());  // in place
    EXPECT_EQ(ToHex(buffer), cipher);
    // The last 32 hex digits are the final 16-byte cipher block. CBC mixes each block with the
    // cipher block before it, so a vector left in this state lets a later call carry on the same
    // message.
    EXPECT_EQ(ToHex(iv), cipher.substr(cipher.size() - 32));

    // Enciphering has overwritten the vector, and deciphering must begin with the original one or
    // the first block comes out wrong.
    iv = FromHex("000102030405060708090a0b0c0d0e0f");
    AesCbcDecrypt(buffer.data(), buffer.data(), buffer.size(), &dec, iv.data());
    EXPECT_EQ(buffer, plain);
    // The buffer was deciphered in place and now holds plain text, so the last cipher block has to
    // be saved before it is overwritten.
    EXPECT_EQ(ToHex(iv), cipher.substr(cipher.size() - 32));
}

TEST(AesCbc, FillsAShortLastBlockWithZerosAndLeavesAShortTailUndeciphered)
{
    const BYTE key[16] = {1, 2, 3};
    SAesKey enc, dec;
    ASSERT_EQ(AesSetEncryptKey(key, 128, &enc), 0);
    ASSERT_EQ(AesSetDecryptKey(key, 128, &dec), 0);
    const std::string text = "seventeen bytes!!";  // 17
    // Each run changes its own vector, and both must start equal for the outputs to be comparable.
    BYTE ivA[16] = {}, ivB[16] = {};

    // The output needs room for the padded length, not the text length: 17 bytes round up to two
    // blocks, 32 bytes.
    std::vector<BYTE> shortOut(AesPaddedLength(text.size()));
    ASSERT_EQ(shortOut.size(), 32u);
    AesCbcEncrypt(reinterpret_cast<const BYTE*>(text.data()), shortOut.data(), text.size(), &enc, ivA);
    std::vector<BYTE> padded(32, 0);
    std::memcpy(padded.data(), text.data(), text.size());
    std::vector<BYTE> paddedOut(32);
    AesCbcEncrypt(padded.data(), paddedOut.data(), 32, &enc, ivB);
    // Equal output also means that the cipher text does not tell padding from real zero bytes, so
    // a caller who needs the exact length must keep it separately.
    EXPECT_EQ(shortOut, paddedOut);

    // 20 bytes: one block deciphered, the last 4 bytes copied as they are.
    std::vector<BYTE> in(shortOut.begin(), shortOut.begin() + 20);
    std::vector<BYTE> out(20);
    BYTE iv[16] = {};
    AesCbcDecrypt(in.data(), out.data(), in.size(), &dec, iv);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 16), text.substr(0, 16));
    EXPECT_TRUE(std::equal(out.begin() + 16, out.end(), in.begin() + 16));
}

// The library's own cipher against OpenSSL's on random keys and data: both must agree.
TEST(AesCbc, AgreesWithOpenSslOnRandomData)
{
    for (int round = 0; round < 20; ++round) {
        BYTE key[16], ivOurs[16], ivTheirs[16];
        // Lengths are whole blocks, from 16 bytes in round 0 to 16 * 134 = 2144 in round 19, so
        // zero filling plays no part in the comparison.
        std::vector<BYTE> plain(16 * (1 + round * 7));
        ASSERT_EQ(RAND_bytes(key, 16), 1);
        ASSERT_EQ(RAND_bytes(ivOurs, 16), 1);
        ASSERT_EQ(RAND_bytes(plain.data(), static_cast<int>(plain.size())), 1);
        // The copy must be taken before AesCbcEncrypt runs, because that call changes ivOurs.
        std::memcpy(ivTheirs, ivOurs, 16);

        SAesKey enc;
        ASSERT_EQ(AesSetEncryptKey(key, 128, &enc), 0);
        std::vector<BYTE> ours(plain.size());
        AesCbcEncrypt(plain.data(), ours.data(), plain.size(), &enc, ivOurs);

        std::vector<BYTE> theirs(plain.size() + 16);
        int n = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, ivTheirs), 1);
        // With padding off and whole blocks as input, the update call yields the complete cipher
        // text, so no final call is needed.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &n, plain.data(), static_cast<int>(plain.size())), 1);
        EVP_CIPHER_CTX_free(ctx);
        theirs.resize(static_cast<std::size_t>(n));
        ASSERT_EQ(ours, theirs) << "round " << round;
    }
}

}  // namespace
