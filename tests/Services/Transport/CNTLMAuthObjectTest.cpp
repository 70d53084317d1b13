/*
 * Gives CNTLMAuthObject challenges built by the test and takes its answers apart. The challenge
 * bytes are put into Base64 behind a scheme by ChallengeHeader and passed to Respond; Decode turns
 * the token back into fields, which are compared with the identity and with a proof computed
 * separately. The parameterized cases check that a refusal yields false and an empty token.
 */
#include "Services/Transport/CNTLMAuthObject.h"

#include "NtlmTestSupport.h"
#include "Services/Settings/Base64.h"
#include "Services/Settings/SProxySettings.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ntlm_test;

namespace {

// The scheme brings its own blanks, as nothing is put between it and the token.
std::string ChallengeHeader(const std::vector<BYTE>& challenge, const char* scheme = "NTLM ")
{
    std::string token;
    Base64Encode(challenge.data(), challenge.size(), &token);
    return scheme + token;
}

SProxySettings Identity()
{
    SProxySettings s;
    s.szUser = "User";
    s.szPassword = "Password";
    s.szDomain = "Domain";
    return s;
}

// A failed decode is recorded but does not stop the caller, so the tests that slice the NT
// response check view.valid first.
SAuthenticateView Decode(const std::string& token)
{
    std::vector<BYTE> bytes;
    EXPECT_EQ(Base64Decode(token.data(), token.size(), &bytes), 1);
    return ReadAuthenticate(bytes);
}

TEST(CNTLMAuthObject, AnswersAChallengeWithAVerifiableNtlmV2Response)
{
    CNTLMAuthObject auth;
    auth.SetWorkstation("TRADE.EXAMPLE");
    const SProxySettings identity = Identity();
    std::string token;
    // The scheme in lower case and several blanks after it are accepted.
    const std::string header =
        ChallengeHeader(BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo()), "ntlm   ");
    ASSERT_TRUE(auth.Respond(&identity, header.c_str(), &token));

    const SAuthenticateView view = Decode(token);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.user, NtlmUnicode("User"));
    EXPECT_EQ(view.domain, NtlmUnicode("Domain"));
    EXPECT_EQ(view.workstation, NtlmUnicode("TRADE.EXAMPLE"));
    EXPECT_NE(view.flags & kNtlmNegotiateUnicode, 0u);
    // The NT response is a 16-byte proof followed by the blob. The blob has a 28-byte head, then
    // the target information, then four closing bytes.
    ASSERT_GT(view.nt.size(), 16u + 28u);
    // The blob carries the server's target information and our nonce; the proof over it
    // checks out with a key and an HMAC computed apart from the code under test.
    const std::vector<BYTE> blob(view.nt.begin() + 16, view.nt.end());
    const std::vector<BYTE> info(blob.begin() + 28, blob.end() - 4);
    EXPECT_EQ(info, ExampleTargetInfo());
    const NtlmHash proof = IndependentProof(NtlmNtOwfV2("User", "Password", "Domain"), kExampleServerChallenge, blob);
    EXPECT_TRUE(std::equal(proof.begin(), proof.end(), view.nt.begin()));
    // Without the server's time the LM response is HMAC(key, both nonces) and our nonce.
    ASSERT_EQ(view.lm.size(), 24u);
    // The nonce is at offset 16 in both: in the LM response it follows the 16-byte HMAC, in the
    // blob it follows 8 bytes of head and the 8-byte time.
    EXPECT_TRUE(std::equal(view.lm.begin() + 16, view.lm.end(), blob.begin() + 16));
}

TEST(CNTLMAuthObject, EchoesTheServersTimeAndSendsNoLmResponseThen)
{
    CNTLMAuthObject auth;
    const SProxySettings identity = Identity();
    std::string token;
    const std::string header = ChallengeHeader(
        BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo(0x01D2C3B4A5968778ull)));
    ASSERT_TRUE(auth.Respond(&identity, header.c_str(), &token));
    const SAuthenticateView view = Decode(token);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(view.lm, std::vector<BYTE>(24, 0));
    // The time sits 8 bytes into the blob, so at 16 + 8 = 24 here. It is little-endian:
    // 0x01D2C3B4A5968778 goes out as 78 87 96 a5 b4 c3 d2 01.
    EXPECT_EQ(Hex(std::vector<BYTE>(view.nt.begin() + 24, view.nt.begin() + 32)), "788796a5b4c3d201");
}

TEST(CNTLMAuthObject, TakesTheDomainFromTheUserNameWhenNoneIsConfigured)
{
    CNTLMAuthObject auth;
    SProxySettings identity = Identity();
    identity.szDomain.clear();
    // A single backslash once C++ has read the literal; the result must equal that of user and
    // domain configured apart.
    identity.szUser = "Domain\\User";
    std::string token;
    const std::string header =
        ChallengeHeader(BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo()));
    ASSERT_TRUE(auth.Respond(&identity, header.c_str(), &token));
    const SAuthenticateView view = Decode(token);
    EXPECT_EQ(view.user, NtlmUnicode("User"));
    EXPECT_EQ(view.domain, NtlmUnicode("Domain"));
}

struct RefusalCase {
    const char* name;
    bool withIdentity;
    std::string challenge;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, GivesNoToken)
{
    const RefusalCase& c = GetParam();
    CNTLMAuthObject auth;
    const SProxySettings identity = Identity();
    // Filled beforehand, so that the check for empty proves Respond clears the token when it
    // refuses.
    std::string token = "stale";
    EXPECT_FALSE(auth.Respond(c.withIdentity ? &identity : nullptr, c.challenge.c_str(), &token));
    EXPECT_TRUE(token.empty());
}

// In notAChallenge the signature is right but the message type is 1, where a challenge has 2. The
// text in tooLong is well-formed Base64, 1024 letters for 768 bytes.
const RefusalCase kRefusals[] = {
    // Signing on as the desktop user is not available: no identity, no answer.
    {"noIdentity", false,
     ChallengeHeader(BuildChallenge(kExampleServerChallenge, kChallengeFlags, ExampleTargetInfo()))},
    {"otherScheme", true, "Basic realm=\"proxy\""},
    {"schemeOnly", true, "NTLM"},
    {"notBase64", true, "NTLM ***"},
    {"notAChallenge", true, ChallengeHeader({'N', 'T', 'L', 'M', 'S', 'S', 'P', 0, 1, 0, 0, 0})},
    {"tooLong", true, "NTLM " + std::string(1024, 'A')},
};

INSTANTIATE_TEST_SUITE_P(CNTLMAuthObject, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
