/*
 * Checks the three NTLM messages and the NTLMv2 computation behind the last of them. The negotiate
 * message is compared byte for byte, while the challenge parser is fed messages built by the test
 * support, whole ones first and then damaged copies. The authenticate message is read back through
 * an independent reader. The response tests derive a key from user, password and domain, then
 * compare the results with fixed hex and with a second HMAC implementation.
 */
#include "Services/Transport/NtlmMessages.h"

#include "NtlmTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace ntlm_test;

namespace {

struct NegotiateCase {
    const char* name;
    std::string workstation;
    std::string domain;
    std::vector<BYTE> bytes;
    friend void PrintTo(const NegotiateCase& c, std::ostream* os) { *os << c.name; }
};

class NegotiateMessage : public ::testing::TestWithParam<NegotiateCase> {};

TEST_P(NegotiateMessage, IsLaidOutByteForByte)
{
    const NegotiateCase& c = GetParam();
    EXPECT_EQ(BuildNtlmNegotiate(c.workstation, c.domain), c.bytes);
}

// The descriptors come in the order domain, workstation, but the payload holds the workstation
// first, so the domain's offset is 32 plus the workstation's length. Without a domain, bit 0x1000
// of the flags is clear (0xB203 becomes 0xA203), and the empty descriptor still carries offset 38,
// the end of the message.
const NegotiateCase kNegotiateCases[] = {
    {"withDomain", "HOST01", "CORP", {'N', 'T', 'L',  'M',  'S', 'S', 'P', 0,   1,   0,
                                      0,   0,   0x03, 0xB2, 0,   0,            // signature, type 1, 0x0000B203
                                      4,   0,   4,    0,    38,  0,   0,   0,  // domain: 4 bytes at 32 + 6
                                      6,   0,   6,    0,    32,  0,   0,   0,  // workstation: 6 bytes at 32
                                      'H', 'O', 'S',  'T',  '0', '1', 'C', 'O', 'R', 'P'}},
    {"withoutDomain", "HOST01", "", {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0, 1,   0,   0,   0,   0x03, 0xA2,
                                     0,   0,                                // 0x0000A203
                                     0,   0,   0,   0,   38,  0,   0,   0,  // empty domain at 32 + 6
                                     6,   0,   6,   0,   32,  0,   0,   0, 'H', 'O', 'S', 'T', '0',  '1'}},
};

INSTANTIATE_TEST_SUITE_P(Ntlm, NegotiateMessage, ::testing::ValuesIn(kNegotiateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The NTLMv2 example of the NTLM protocol documentation: user "User", domain "Domain",
// password "Password", server challenge 0123456789abcdef, client challenge aa * 8, time 0,
// target information {NbDomainName "Domain", NbComputerName "Server"}.
TEST(NtlmV2, MatchesThePublishedExample)
{
    // The V1 hash depends on the password alone; checking it first shows whether a wrong V2 key
    // comes from this step or from mixing in the user and domain.
    EXPECT_EQ(Hex(NtlmNtOwfV1("Password")), "a46ecfd7d3e5be03630ec990b6f5164d");
    const NtlmHash key = NtlmNtOwfV2("User", "Password", "Domain");
    EXPECT_EQ(Hex(key), "0c868a403bfd7a93a3001ef22ef02e3f");

    // The last argument chooses whether the LM response is computed. With true it is 24 bytes: a
    // 16-byte proof followed by the 8-byte client challenge, seen below as the trailing aa bytes.
    const SNtlmV2Response r =
        ComputeNtlmV2Response(key, kExampleServerChallenge, kExampleClientChallenge, 0, ExampleTargetInfo(), true);
    EXPECT_EQ(Hex(r.ntProofStr), "68cd0ab851e51c96aabc927bebef6a1c");
    EXPECT_EQ(Hex(r.lmResponse), "86c35097ac9cec102554764a57cccc19aaaaaaaaaaaaaaaa");
    EXPECT_EQ(Hex(r.sessionBaseKey), "8de40ccadbc14a82f15cb0ad0de95ca3");
    // The NT response is the proof followed by the blob the proof was computed over.
    ASSERT_EQ(r.ntResponse.size(), 16u + 28u + ExampleTargetInfo().size() + 4u);
    // This form of std::equal doesn't check the length of the second range, so the size assertion
    // has to come first. The target information is 16 + 16 + 4 = 36 bytes, which makes the whole
    // response 16 + 28 + 36 + 4 = 84.
    EXPECT_TRUE(std::equal(r.ntProofStr.begin(), r.ntProofStr.end(), r.ntResponse.begin()));

    // And the same proof computed independently with OpenSSL's HMAC from the key.
    const std::vector<BYTE> blob(r.ntResponse.begin() + 16, r.ntResponse.end());
    EXPECT_EQ(Hex(IndependentProof(key, kExampleServerChallenge, blob)), Hex(r.ntProofStr));
}

TEST(NtlmV2, AServerThatToldItsTimeGetsAnEmptyLmResponse)
{
    const NtlmHash key = NtlmNtOwfV2("User", "Password", "Domain");
    const SNtlmV2Response r =
        ComputeNtlmV2Response(key, kExampleServerChallenge, kExampleClientChallenge, 0, ExampleTargetInfo(), false);
    // Empty here means 24 zero bytes, not a zero-length field.
    EXPECT_EQ(r.lmResponse, std::vector<BYTE>(24, 0));
}

TEST(NtlmChallenge, ReadsFlagsNonceTargetInformationAndTime)
{
    // Each byte of the time differs, so a wrong byte order or a shifted read would change the
    // parsed value.
    const std::vector<BYTE> message =
        BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo(0x01D2C3B4A5968778ull));
    SNtlmChallenge parsed;
    ASSERT_TRUE(ParseNtlmChallenge(message, parsed));
    EXPECT_EQ(parsed.flags, kChallengeFlags);
    EXPECT_EQ(parsed.serverChallenge, kExampleServerChallenge);
    EXPECT_EQ(parsed.targetInfo, ExampleTargetInfo(0x01D2C3B4A5968778ull));
    EXPECT_TRUE(parsed.hasTimestamp);
    EXPECT_EQ(parsed.timestamp, 0x01D2C3B4A5968778ull);
}

TEST(NtlmChallenge, RefusesWhatIsNotAWholeChallenge)
{
    const std::vector<BYTE> good = BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo());
    SNtlmChallenge parsed;
    // The server challenge fills bytes 24 to 31, so 31 bytes cut off its last byte.
    std::vector<BYTE> shortMessage(good.begin(), good.begin() + 31);
    EXPECT_FALSE(ParseNtlmChallenge(shortMessage, parsed));
    std::vector<BYTE> wrongType = good;
    // Byte 8 is the low byte of the little-endian message type, which is 2 in a challenge.
    wrongType[8] = 3;
    EXPECT_FALSE(ParseNtlmChallenge(wrongType, parsed));
    std::vector<BYTE> outside = good;
    // The good message is 96 bytes: a 48-byte header, a 12-byte target name and 36 bytes of target
    // information at offset 60. This changes the offset's low byte, moving it from 60 to 240.
    outside[44] = 0xF0;  // target information offset far past the end
    EXPECT_FALSE(ParseNtlmChallenge(outside, parsed));
    std::vector<BYTE> longer = good;
    // The length goes from 36 to 37, so the field would end at 60 + 37 = 97 in a 96-byte message.
    // This catches a bounds check that is off by one.
    longer[40] = static_cast<BYTE>(longer[40] + 1);  // one byte more than is there
    EXPECT_FALSE(ParseNtlmChallenge(longer, parsed));
}

TEST(NtlmAuthenticate, PlacesEachFieldWhereItsDescriptorPoints)
{
    SNtlmAuthenticateFields fields;
    fields.flags = kNtlmNegotiateUnicode | kNtlmNegotiateNtlm;
    fields.lmResponse.assign(24, 0x11);
    // The two responses differ in length and fill byte, so swapped descriptors would show up in
    // the comparisons below.
    fields.ntResponse.assign(50, 0x22);
    fields.domain = "Domain";
    fields.user = "User";
    fields.workstation = "WS";
    const std::vector<BYTE> message = BuildNtlmAuthenticate(fields);
    const SAuthenticateView view = ReadAuthenticate(message);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.flags, fields.flags);
    EXPECT_EQ(view.lm, fields.lmResponse);
    EXPECT_EQ(view.nt, fields.ntResponse);
    EXPECT_EQ(view.domain, NtlmUnicode("Domain"));
    EXPECT_EQ(view.user, NtlmUnicode("User"));
    EXPECT_EQ(view.workstation, NtlmUnicode("WS"));
    // A 64-byte header, the three names at two bytes a character, then both responses: 162 bytes
    // with no padding between fields.
    EXPECT_EQ(message.size(), 64u + 12u + 8u + 4u + 24u + 50u);
}

TEST(NtlmUnicode, EncodesUtf16LittleEndianWithSurrogates)
{
    EXPECT_EQ(NtlmUnicode("A\xE4\xB8\xAD"), (std::vector<BYTE>{'A', 0, 0x2D, 0x4E}));         // A, U+4E2D
    // Above U+FFFF a surrogate pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00, each stored low byte first.
    EXPECT_EQ(NtlmUnicode("\xF0\x9F\x98\x80"), (std::vector<BYTE>{0x3D, 0xD8, 0x00, 0xDE}));  // U+1F600
    // A byte that can't be UTF-8 becomes U+FFFD, the replacement character, rather than being
    // dropped.
    EXPECT_EQ(NtlmUnicode("\xFF"), (std::vector<BYTE>{0xFD, 0xFF}));                          // invalid byte
}

}  // namespace
