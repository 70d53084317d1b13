/*
 * Checks finished packets byte by byte: requests, the login, the keep-alive and the client key.
 * Most tests build one packet, read its header back and then look at the body behind it.
 * Enciphered bodies are opened with OpenSSL's SM4 in CBC mode under the same key and IV, so the
 * project's cipher is held against a second implementation and not against itself.
 */
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"

#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/KyvernState.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

namespace {

const Sm4Key kWriterKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Sm4Block kWriterIv = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                            0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

// EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
// that returns one. After a failed read the test goes on and compares whatever the header holds.
KyvernPacketHeader HeaderOf(const std::vector<BYTE>& packet)
{
    KyvernPacketHeader h;
    EXPECT_TRUE(ReadPacketHeader(packet, h));
    return h;
}

std::vector<BYTE> BodyOf(const std::vector<BYTE>& packet)
{
    // The packet must hold at least a whole header, or the range would start behind its end.
    return {packet.begin() + kPacketHeaderSize, packet.end()};
}

// The server deciphers with OpenSSL's SM4; so does this check.
std::vector<BYTE> OpenSslDecrypt(const std::vector<BYTE>& cipherText)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // One block more than the input, since EVP_DecryptUpdate may write up to a block beyond the
    // length it is given.
    std::vector<BYTE> out(cipherText.size() + 16);
    int n = 0, tail = 0;
    EXPECT_EQ(EVP_DecryptInit_ex(ctx.get(), EVP_sm4_cbc(), nullptr, kWriterKey.data(), kWriterIv.data()), 1);
    // The writer pads with zeros and not in the PKCS#7 way. With padding left on, the final call
    // would reject a last block ending in zero.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EXPECT_EQ(EVP_DecryptUpdate(ctx.get(), out.data(), &n, cipherText.data(), static_cast<int>(cipherText.size())), 1);
    EXPECT_EQ(EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &tail), 1);
    // Cuts off the spare block; the zero padding stays, so callers compare with a body padded to
    // whole blocks.
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// GoogleTest builds a new fixture for each test, so no test gets a cipher that another has used.
class PacketWriter : public ::testing::Test {
protected:
    CKyvernSessionCipher cipher{kWriterKey, kWriterIv};
};

TEST_F(PacketWriter, SendsSeventeenPlainBytesAsThirtyTwoWithPlainLength17)
{
    // 17 bytes are one more than an SM4 block, so the body grows to two blocks. bodyLength then
    // counts the 32 bytes sent, while unpackedLength and plainLength keep the 17.
    const auto plain = Bytes("FUN=410501&TBL_IN");
    ASSERT_EQ(plain.size(), 17u);
    const auto packet = BuildRequestPacket(2015, 77, plain, &cipher);
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->size(), kPacketHeaderSize + 32);
    const KyvernPacketHeader h = HeaderOf(*packet);
    EXPECT_EQ(h.functionCode, 2015);
    EXPECT_EQ(h.bodyLength, 32u);
    EXPECT_EQ(h.requestId, 77u);
    EXPECT_EQ(h.compression, kCompressionNone);
    EXPECT_EQ(h.unpackedLength, 17u);
    EXPECT_EQ(h.encrypted, 1);
    EXPECT_EQ(h.plainChecksum, ByteSum(plain));
    EXPECT_EQ(h.plainLength, 17u);
    // The content checksum covers the plain bytes and adds the function code; the enciphered bytes
    // do not enter it.
    EXPECT_EQ(h.contentChecksum, ByteSum(plain) + 2015);

    auto expected = plain;
    expected.resize(32, 0);  // zero padding to whole blocks
    EXPECT_EQ(OpenSslDecrypt(BodyOf(*packet)), expected);
}

struct PlainCase {
    const char* name;
    WORD code;
    bool encrypted;
};

// 499 and 600 lie one step outside the plain block 500 to 599, so a bound that is off by one fails
// a case.
const PlainCase kPlainCases[] = {
    {"verification", 112, false}, {"publicBlockStart", 500, false}, {"publicBlockEnd", 599, false},
    {"below500", 499, true},      {"above599", 600, true},          {"text", 2015, true},
};

class PlainCodes : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainCodes, GoPlainOnlyForTheVerificationAndThePublicBlock)
{
    const CKyvernSessionCipher cipher(kWriterKey, kWriterIv);
    const auto body = Bytes("abc");
    const auto packet = BuildRequestPacket(GetParam().code, 5, body, &cipher);
    ASSERT_TRUE(packet);
    const KyvernPacketHeader h = HeaderOf(*packet);
    EXPECT_EQ(h.encrypted != 0, GetParam().encrypted);
    // Three bytes fill up to one block of 16 when enciphered and go out as three when plain.
    EXPECT_EQ(h.bodyLength, GetParam().encrypted ? 16u : 3u);
    EXPECT_EQ(h.contentChecksum, ByteSum(body) + GetParam().code);
    // Without encipherment the plain length and plain checksum stay zero; only the content
    // checksum, checked above for both kinds, covers the body.
    if (!GetParam().encrypted) {
        EXPECT_EQ(BodyOf(*packet), body);
        EXPECT_EQ(h.plainLength, 0u);
        EXPECT_EQ(h.plainChecksum, 0u);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(KyvernPacketWriter, PlainCodes, ::testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacketWriter, NeverEnciphersAnEmptyBody)
{
    // Code 2015 is otherwise enciphered, so here the empty body alone decides. No padding block is
    // added, and the content checksum is 0 + 2015.
    const auto packet = BuildRequestPacket(2015, 1, {}, &cipher);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->size(), kPacketHeaderSize);
    EXPECT_EQ(HeaderOf(*packet).encrypted, 0);
    EXPECT_EQ(HeaderOf(*packet).contentChecksum, 2015u);
}

TEST_F(PacketWriter, RefusesBodiesOverTheOutgoingLimitAndEncipheringWithoutKey)
{
    const std::vector<BYTE> atLimit(kMaxOutgoingBody, 1);
    EXPECT_TRUE(BuildRequestPacket(2015, 1, atLimit, &cipher));
    EXPECT_TRUE(BuildRequestPacket(500, 1, atLimit, nullptr));
    const std::vector<BYTE> nearLimit(kMaxOutgoingBody - 3, 1);  // padded up to the limit exactly
    EXPECT_TRUE(BuildRequestPacket(2015, 1, nearLimit, &cipher));
    // Sent with a plain code and no cipher, so the size is the only possible reason for the
    // refusal.
    const std::vector<BYTE> over(kMaxOutgoingBody + 1, 1);
    EXPECT_FALSE(BuildRequestPacket(500, 1, over, nullptr));
    // Code 2015 needs the cipher: with a null one the writer gives no packet instead of sending
    // the body plain. Code 500 above passes with null because it is not enciphered.
    EXPECT_FALSE(BuildRequestPacket(2015, 1, Bytes("x"), nullptr));
}

TEST_F(PacketWriter, LoginPacketIsEncipheredWithoutContentChecksum)
{
    // 843 bytes need 53 blocks, and 53 * 16 = 848; the last five bytes are zero padding.
    const std::vector<BYTE> body(843, 0x31);
    const auto packet = BuildLoginPacket(body, cipher);
    ASSERT_TRUE(packet);
    const KyvernPacketHeader h = HeaderOf(*packet);
    EXPECT_EQ(h.functionCode, 2010);
    EXPECT_EQ(h.requestId, 0u);
    EXPECT_EQ(h.bodyLength, 848u);
    EXPECT_EQ(h.unpackedLength, 843u);
    EXPECT_EQ(h.plainLength, 843u);
    EXPECT_EQ(h.plainChecksum, 843u * 0x31);
    // Zero although the plain checksum is filled; in a request such as code 2015 both are set.
    EXPECT_EQ(h.contentChecksum, 0u);
    auto expected = body;
    expected.resize(848, 0);
    EXPECT_EQ(OpenSslDecrypt(BodyOf(*packet)), expected);
}

TEST(KeepAlivePacket, IsCode110WithEightZeroBytesAndNoChecksums)
{
    // The rows follow the header fields in order, and the last row is the body. 0x6e is 110, and
    // the 8 stands twice, as body length and as unpacked length, because nothing is compressed.
    EXPECT_EQ(ToHex(BuildKeepAlivePacket()), "6e00"
                                             "08000000"
                                             "00000000"
                                             "00"
                                             "08000000"
                                             "00"
                                             "00000000"
                                             "00000000"
                                             "00000000"
                                             "00000000"
                                             "0000000000000000");
}

struct ProductCase {
    const char* name;
    int productId;
    BYTE marker;
};

// The marker is not simply the product id: 3 gives 3, but 4 gives 2, and both 5 and 0 give 0.
const ProductCase kProductCases[] = {
    {"product3", 3, 3},
    {"product4", 4, 2},
    {"product5", 5, 0},
    {"product0", 0, 0},
};

class ClientKeyPacket : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ClientKeyPacket, CarriesTheProductMarkerAndThePublicText)
{
    const auto packet = BuildClientKeyPacket("0A1B2C", GetParam().productId);
    const KyvernPacketHeader h = HeaderOf(packet);
    EXPECT_EQ(h.functionCode, 101);
    // 44 fixed bytes, the six characters of the public text and a closing zero make 51.
    EXPECT_EQ(h.bodyLength, 6u + 45u);
    EXPECT_EQ(h.unpackedLength, 51u);
    EXPECT_EQ(h.requestId, 0u);
    EXPECT_EQ(h.encrypted, 0);
    EXPECT_EQ(h.contentChecksum, 0u);
    // Only bytes 4 and 5 of the fixed part may differ from zero; the text starts at 44 and the
    // zero at 50 ends it.
    std::vector<BYTE> expected(51, 0);
    expected[4] = 2;
    expected[5] = GetParam().marker;
    for (std::size_t i = 0; i < 6; ++i)
        expected[44 + i] = static_cast<BYTE>("0A1B2C"[i]);
    EXPECT_EQ(ToHex(BodyOf(packet)), ToHex(expected));
}

INSTANTIATE_TEST_SUITE_P(KyvernPacketWriter, ClientKeyPacket, ::testing::ValuesIn(kProductCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
