/*
 * Checks the SM4 block cipher and its CBC mode. Single blocks are held against the standard's
 * published examples, and CBC runs against OpenSSL with random keys, vectors and data, in both
 * directions. Buffers of unsuitable size must be refused without being changed.
 */
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// The text must not give more than 16 bytes, as the copy has no bound of its own; with fewer, the
// rest of the key stays zero.
Sm4Key KeyFrom(std::string_view hex)
{
    const auto bytes = FromHex(hex);
    Sm4Key key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// GB/T 32907, Appendix A, example 1: key and plaintext are the same 16 bytes.
TEST(Sm4Block, EnciphersTheStandardsFirstExampleAndBack)
{
    const Sm4Cipher cipher(KeyFrom("0123456789abcdeffedcba9876543210"));
    const auto plain = FromHex("0123456789abcdeffedcba9876543210");
    BYTE block[16];
    cipher.EncryptBlock(plain.data(), block);
    EXPECT_EQ(ToHex(block, 16), "681edf34d206965e86b3e94f536e4246");
    cipher.DecryptBlock(block, block);  // in place
    EXPECT_EQ(ToHex(block, 16), ToHex(plain));
}

// GB/T 32907, Appendix A, example 2: the same plaintext enciphered 1,000,000 times, which runs
// every round key and table entry through many values.
TEST(Sm4Block, EnciphersTheStandardsSecondExample)
{
    const Sm4Cipher cipher(KeyFrom("0123456789abcdeffedcba9876543210"));
    auto block = FromHex("0123456789abcdeffedcba9876543210");
    for (int i = 0; i < 1'000'000; ++i)
        cipher.EncryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), "595298c7c6fd271f0402f804c33d3f66");
}

// Size 0 is a real case in the length list. It skips the call, because an empty vector may have a
// null data pointer.
std::vector<BYTE> RandomBytes(std::size_t size)
{
    std::vector<BYTE> bytes(size);
    if (size != 0) {
        EXPECT_EQ(RAND_bytes(bytes.data(), static_cast<int>(size)), 1);
    }
    return bytes;
}

std::vector<BYTE> OpenSslCbc(bool encrypt, const Sm4Key& key, const std::vector<BYTE>& iv, const std::vector<BYTE>& in)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // EVP_CipherUpdate may need up to one block more than the input, so there is room for 16 extra
    // bytes; the resize below cuts the result to what was written.
    std::vector<BYTE> out(in.size() + 16);
    int n = 0, tail = 0;
    EXPECT_EQ(EVP_CipherInit_ex(ctx.get(), EVP_sm4_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0), 1);
    // Without this, OpenSSL would append a padding block when enciphering and look for one when
    // deciphering, and the results could not match. With it off, the final call fails unless the
    // input is a multiple of 16 bytes.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EXPECT_EQ(EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())), 1);
    EXPECT_EQ(EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail), 1);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// Lengths around the four-block stride of the decryption and a whole 64 KiB buffer.
class Sm4CbcAgainstOpenSsl : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Sm4CbcAgainstOpenSsl, AgreesBothWaysOnRandomData)
{
    Sm4Key key;
    ASSERT_EQ(RAND_bytes(key.data(), static_cast<int>(key.size())), 1);
    const auto iv = RandomBytes(16);
    const auto plain = RandomBytes(GetParam());
    const Sm4Cipher cipher(key);
    const std::span<const BYTE, 16> ivSpan(iv.data(), 16);

    std::vector<BYTE> ours(plain.size());
    ASSERT_TRUE(cipher.CbcEncrypt(ivSpan, plain, ours));
    EXPECT_EQ(ours, OpenSslCbc(true, key, iv, plain));

    // Enciphering over its own input must give the same bytes as writing to a separate buffer.
    std::vector<BYTE> inPlace = plain;
    ASSERT_TRUE(cipher.CbcEncrypt(ivSpan, inPlace, inPlace));
    EXPECT_EQ(inPlace, ours);

    const auto theirs = OpenSslCbc(true, key, iv, plain);
    std::vector<BYTE> back = theirs;
    // OpenSSL's ciphertext is deciphered here and the class's own ciphertext by OpenSSL below, so
    // an error made alike in both directions of the class would still show.
    ASSERT_TRUE(cipher.CbcDecrypt(ivSpan, back));
    EXPECT_EQ(back, plain);
    EXPECT_EQ(OpenSslCbc(false, key, iv, ours), plain);
}

// In blocks these are 0, 1, 3, 4, 5, 7, 8, 4096 and 4099, so a stride of four is left with
// remainders of 0, 1 and 3.
INSTANTIATE_TEST_SUITE_P(Lengths, Sm4CbcAgainstOpenSsl,
                         ::testing::Values(0, 16, 48, 64, 80, 112, 128, 65536, 65536 + 48),
                         [](const auto& info) { return "bytes" + std::to_string(info.param); });

TEST(Sm4Cbc, RefusesPartialBlocksAndUnequalBuffers)
{
    const Sm4Cipher cipher(KeyFrom("0123456789abcdeffedcba9876543210"));
    const Sm4Block iv{};
    std::vector<BYTE> in(17, 1), out(17, 0);
    // 17 bytes are one block and one byte over. The call must refuse before writing anything,
    // which the untouched zeros in the output show. The next call has a whole block of input but
    // no room for the result.
    EXPECT_FALSE(cipher.CbcEncrypt(iv, in, out));
    EXPECT_EQ(out, std::vector<BYTE>(17, 0));
    EXPECT_FALSE(cipher.CbcEncrypt(iv, std::span<const BYTE>(in.data(), 16), std::span<BYTE>(out.data(), 0)));
    EXPECT_FALSE(cipher.CbcDecrypt(iv, in));
    EXPECT_EQ(in, std::vector<BYTE>(17, 1));
}

}  // namespace
