/*
 * Checks the path of a received packet through the decoder: RouteForPacket turns function code and
 * channel state into a route, and DecodePacket then deciphers, verifies and unpacks the body as
 * that route demands. ServerPacket builds the packets by applying the same steps in the opposite
 * direction, so both sides must use the same key and IV. The verdict is to deliver, ignore or
 * close, and the same damage can lead to different verdicts on different routes. DecryptPacketBody
 * and UnpackPacketBody are also tested alone, for working in place and for memory use.
 */
#include "Channel/Kyvern/Packet/KyvernPacketDecoder.h"

#include "Channel/Kyvern/Packet/CKyvernSessionCipher.h"
#include "Channel/Kyvern/Packet/GzipMembers.h"
#include "Channel/Kyvern/Packet/KyvernPacketWriter.h"
#include "Channel/Kyvern/Packet/KyvernState.h"
#include "LargestAllocation.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RouteCase {
    const char* name;
    WORD code;
    int state;
    KyvernPacketRoute route;
};

using R = KyvernPacketRoute;
// In these rows 101 is accepted only while connecting, 112 only once keys are agreed, 2010 only
// while logging in, and 2015 and 153 only when logged in. Code 110 passes raw in each state tried.
// A code that is right in one state closes in another, as 112 does while logging in.
const RouteCase kRouteCases[] = {
    {"serverPairWhileIdle", 110, KyvernStateIdle, R::Raw},
    {"serverPairWhileWaitingForKey", 110, KyvernStateConnecting, R::Raw},
    {"serverPairLoggedIn", 110, KyvernStateLoggedIn, R::Raw},
    {"anythingWhileIdle", 2015, KyvernStateIdle, R::Close},
    {"keyWhileWaitingForKey", 101, KyvernStateConnecting, R::KeyAgreement},
    {"otherWhileWaitingForKey", 112, KyvernStateConnecting, R::Close},
    {"verificationAfterKeys", 112, KyvernStateKeysAgreed, R::Verification},
    {"businessAfterKeys", 2015, KyvernStateKeysAgreed, R::Close},
    {"loginAnswerAfterKeys", 2010, KyvernStateKeysAgreed, R::Close},
    {"loginAnswerWhileLoggingIn", 2010, KyvernStateLoggingIn, R::LoginAnswer},
    {"verificationWhileLoggingIn", 112, KyvernStateLoggingIn, R::Close},
    {"businessWhileLoggingIn", 2015, KyvernStateLoggingIn, R::Close},
    {"businessLoggedIn", 2015, KyvernStateLoggedIn, R::Business},
    {"pushLoggedIn", 153, KyvernStateLoggedIn, R::Business},
    {"keyLoggedIn", 101, KyvernStateLoggedIn, R::Close},
    {"verificationLoggedIn", 112, KyvernStateLoggedIn, R::Close},
    {"loginAnswerLoggedIn", 2010, KyvernStateLoggedIn, R::Close},
    {"unknownState", 2015, 35, R::Close},
};

class AcceptedCodes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AcceptedCodes, FollowTheStateTable)
{
    EXPECT_EQ(RouteForPacket(GetParam().code, GetParam().state), GetParam().route);
}

INSTANTIATE_TEST_SUITE_P(KyvernPacketDecoder, AcceptedCodes, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

const Sm4Key kDecoderKey = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
const Sm4Block kDecoderIv = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 121, 98, 219};

// A packet as the server sends it: the body gzipped when asked, then enciphered.
KyvernPacket ServerPacket(WORD code, const std::vector<BYTE>& content, bool gzip, bool encrypt,
                          const CKyvernSessionCipher& cipher)
{
    // Each length and checksum describes a different stage. unpackedLength and contentChecksum
    // cover the original content, plainLength and plainChecksum the body after gzip but before
    // enciphering, and bodyLength the final bytes. Moving an assignment past a step would make the
    // header describe the wrong stage.
    KyvernPacket p;
    p.header.functionCode = code;
    p.header.unpackedLength = static_cast<DWORD>(content.size());
    p.header.contentChecksum = ContentChecksum(content, code);
    std::vector<BYTE> body = content;
    if (gzip) {
        // Splits the content into two members, so decoding works only if both are inflated and
        // joined; with an odd length the second half gets the extra byte.
        const std::size_t half = body.size() / 2;
        const auto first = MakeGzipMember({body.data(), half});
        const auto second = MakeGzipMember({body.data() + half, body.size() - half});
        body = first;
        body.insert(body.end(), second.begin(), second.end());
        p.header.compression = kCompressionGzip;
    }
    if (encrypt) {
        p.header.plainChecksum = ByteSum(body);
        // The length before padding must be recorded here, because it tells the receiver where the
        // padding begins.
        p.header.plainLength = static_cast<DWORD>(body.size());
        p.header.encrypted = 1;
        body = cipher.EncryptPadded(body);
    }
    p.header.bodyLength = static_cast<DWORD>(body.size());
    p.body = body;
    return p;
}

class BodyPipeline : public ::testing::Test {
protected:
    CKyvernSessionCipher cipher{kDecoderKey, kDecoderIv};
    // Two equal records of 32 characters, so the gzip split at half of 64 falls between them.
    std::vector<BYTE> content = Bytes("FUN=204501&TBL_OUT=508,507;ok,0;FUN=204501&TBL_OUT=508,507;ok,0;");
};

TEST_F(BodyPipeline, DeliversAGzippedEncipheredAnswerPlain)
{
    KyvernPacket p = ServerPacket(2015, content, true, true, cipher);
    ASSERT_EQ(DecodePacket(p, R::Business, &cipher), KyvernDecodeVerdict::Deliver);
    EXPECT_EQ(p.body, content);
    // The header must describe the decoded body, with the flags cleared; otherwise later code
    // would take plain bytes for enciphered or compressed ones.
    EXPECT_EQ(p.header.bodyLength, content.size());
    EXPECT_EQ(p.header.encrypted, 0);
    EXPECT_EQ(p.header.compression, kCompressionNone);
}

TEST_F(BodyPipeline, DeliversAPlainAnswerUnchanged)
{
    KyvernPacket p = ServerPacket(2015, content, false, false, cipher);
    ASSERT_EQ(DecodePacket(p, R::Business, &cipher), KyvernDecodeVerdict::Deliver);
    EXPECT_EQ(p.body, content);
}

TEST_F(BodyPipeline, ReadsWhatTheClientWriterSends)
{
    // The packet comes from the production writer instead of ServerPacket, so this shows that the
    // writer and the decoder agree on the header and the cipher.
    const auto wire = BuildRequestPacket(2015, 9, content, &cipher);
    ASSERT_TRUE(wire);
    KyvernPacket p;
    ASSERT_TRUE(ReadPacketHeader(*wire, p.header));
    p.body.assign(wire->begin() + kPacketHeaderSize, wire->end());
    ASSERT_EQ(DecodePacket(p, R::Business, &cipher), KyvernDecodeVerdict::Deliver);
    EXPECT_EQ(p.body, content);
}

// The damage is done to a finished packet, and nothing is recomputed afterwards. A plain function
// pointer is enough because the lambdas capture nothing.
struct DamageCase {
    const char* name;
    void (*damage)(KyvernPacket&);
    KyvernDecodeVerdict business;  // after login (and for 112 before it)
    KyvernDecodeVerdict login;     // the login answer
};

// A faulty plain length or a partial block is ignored on the business and verification routes but
// closes on the login answer. A wrong content checksum goes the other way: it closes on those two
// routes, while the login answer is still delivered. A wrong plain checksum, compression or
// unpacked length closes on all three.
const DamageCase kDamageCases[] = {
    {"plainLengthZero", [](KyvernPacket& p) { p.header.plainLength = 0; }, KyvernDecodeVerdict::Ignore,
     KyvernDecodeVerdict::Close},
    {"plainLengthBeyondBody", [](KyvernPacket& p) { p.header.plainLength = p.header.bodyLength + 1; },
     KyvernDecodeVerdict::Ignore, KyvernDecodeVerdict::Close},
    {"bodyNotWholeBlocks",
     [](KyvernPacket& p) {
         // Body and bodyLength shrink together and stay in agreement, so what is wrong is that the
         // length is no longer a multiple of the 16-byte block.
         p.body.pop_back();
         p.header.bodyLength -= 1;
     },
     KyvernDecodeVerdict::Ignore, KyvernDecodeVerdict::Close},
    {"plainChecksumMismatch", [](KyvernPacket& p) { p.header.plainChecksum += 1; }, KyvernDecodeVerdict::Close,
     KyvernDecodeVerdict::Close},
    {"contentChecksumMismatch", [](KyvernPacket& p) { p.header.contentChecksum += 1; }, KyvernDecodeVerdict::Close,
     KyvernDecodeVerdict::Deliver},
    {"contentChecksumZeroSkipsTheCheck", [](KyvernPacket& p) { p.header.contentChecksum = 0; },
     KyvernDecodeVerdict::Deliver, KyvernDecodeVerdict::Deliver},
    {"unknownCompression", [](KyvernPacket& p) { p.header.compression = 1; }, KyvernDecodeVerdict::Close,
     KyvernDecodeVerdict::Close},
    {"unpackedLengthOffByOne", [](KyvernPacket& p) { p.header.unpackedLength += 1; }, KyvernDecodeVerdict::Close,
     KyvernDecodeVerdict::Close},
    {"unpackedLengthBeyondAnyInflation", [](KyvernPacket& p) { p.header.unpackedLength = 0x7fffffff; },
     KyvernDecodeVerdict::Close, KyvernDecodeVerdict::Close},
};

class DamagedBody : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBody, IsIgnoredOrClosesByRoute)
{
    const CKyvernSessionCipher cipher(kDecoderKey, kDecoderIv);
    const auto content = Bytes("a body of some length that compresses well well well well well");
    // The route is passed in directly, so the packet can keep code 2015 for all three;
    // verification shares the expected verdict of business.
    for (const auto& [route, expected] :
         {std::pair{R::Business, GetParam().business}, std::pair{R::Verification, GetParam().business},
          std::pair{R::LoginAnswer, GetParam().login}}) {
        // Built anew for each route, because both the damage and the decoding change the packet in
        // place.
        KyvernPacket p = ServerPacket(2015, content, true, true, cipher);
        GetParam().damage(p);
        EXPECT_EQ(DecodePacket(p, route, &cipher), expected) << static_cast<int>(route);
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernPacketDecoder, DamagedBody, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyPipeline, GzipWithABadCrcCloses)
{
    KyvernPacket p = ServerPacket(2015, content, true, false, cipher);
    // The body is not enciphered here, so no plain checksum stands before the inflater and the CRC
    // itself has to reveal the flipped bit.
    p.body[p.body.size() - 8] ^= 1;  // the second member's CRC-32
    EXPECT_EQ(DecodePacket(p, R::Business, &cipher), KyvernDecodeVerdict::Close);
}

TEST(UnpackPacketBody, SizesNothingByTheClaimBeforeTheDataBearsItOut)
{
    // Junk that passes every check of the head: 102,000 bytes may claim the largest size.
    KyvernPacket p;
    p.header.functionCode = 2015;
    p.header.compression = kCompressionGzip;
    p.header.unpackedLength = kMaxUnpackedLength;
    // The fixed seed gives the same junk on every run, since the sequence of mt19937 is set by the
    // standard.
    std::mt19937 random(7);
    // Deflate expands at most about 1032 to 1, so 102,000 bytes could in theory yield some 105
    // million; a check of the ratio alone therefore cannot refuse the claim.
    p.body.resize(102'000);
    for (BYTE& b : p.body)
        b = static_cast<BYTE>(random());
    // A member that begins well, so inflating starts before the junk shows.
    p.body[0] = 0x1f;
    p.body[1] = 0x8b;
    p.body[2] = 8;
    p.body[3] = 0;
    // Its size field claims what the head claims.
    const std::uint32_t claim = kMaxUnpackedLength;
    // Must come after the random fill, which would overwrite it. The low byte goes first, as in a
    // gzip trailer.
    for (int i = 0; i < 4; ++i)
        p.body[p.body.size() - 4 + static_cast<std::size_t>(i)] = static_cast<BYTE>(claim >> (8 * i));
    p.header.bodyLength = static_cast<DWORD>(p.body.size());
    const LargestAllocation largest;
    EXPECT_FALSE(UnpackPacketBody(p));
    // The bound of 1 MiB leaves room for the inflater's working memory and some output but not for
    // a buffer of the claimed size.
    EXPECT_LT(largest.Bytes(), 1u << 20);
}

TEST_F(BodyPipeline, ContentChecksumCountsNoMoreThanTheUnpackedLength)
{
    KyvernPacket p = ServerPacket(2015, content, false, false, cipher);
    // The body is longer than 4 bytes, but without compression that alone is no error. The
    // checksum below covers just "FUN=", so delivery shows that the decoder stops counting there.
    p.header.unpackedLength = 4;
    p.header.contentChecksum = ContentChecksum({content.data(), 4}, 2015);
    EXPECT_EQ(DecodePacket(p, R::Business, &cipher), KyvernDecodeVerdict::Deliver);
}

TEST_F(BodyPipeline, RawAndKeyPacketsPassUntouchedAndForbiddenCodesClose)
{
    // One packet serves all the calls below, which works because the raw and key routes leave it
    // untouched and need no cipher. It must still be marked as enciphered for the last check.
    KyvernPacket p = ServerPacket(110, content, false, true, cipher);
    const auto before = p.body;
    EXPECT_EQ(DecodePacket(p, R::Raw, nullptr), KyvernDecodeVerdict::Deliver);
    EXPECT_EQ(p.body, before);
    EXPECT_EQ(DecodePacket(p, R::KeyAgreement, nullptr), KyvernDecodeVerdict::Deliver);
    EXPECT_EQ(DecodePacket(p, R::Close, &cipher), KyvernDecodeVerdict::Close);
    // An enciphered body without a session key cannot be read.
    EXPECT_EQ(DecodePacket(p, R::Business, nullptr), KyvernDecodeVerdict::Close);
}

TEST(DecryptPacketBody, WorksInPlaceOverThePlainLengthsBlocks)
{
    const CKyvernSessionCipher cipher(kDecoderKey, kDecoderIv);
    const auto plain = Bytes("seventeen bytes!!");
    KyvernPacket p;
    p.header.encrypted = 1;
    p.header.plainLength = 17;
    p.header.plainChecksum = ByteSum(plain);
    p.body = cipher.EncryptPadded(plain);
    // 17 bytes are padded to two blocks, 32 bytes, and this adds two more blocks of 0xEE. Just the
    // first 32 bytes are to be deciphered, and the result is then cut to 17.
    p.body.resize(64, 0xEE);  // whole blocks beyond the plain length are left alone
    // Set after the resize, so that the header agrees with the enlarged body.
    p.header.bodyLength = 64;
    ASSERT_EQ(DecryptPacketBody(p, cipher), KyvernDecryptOutcome::Done);
    EXPECT_EQ(p.body, plain);
    EXPECT_EQ(p.header.bodyLength, 17u);
    EXPECT_EQ(p.header.encrypted, 0);
}

}  // namespace
