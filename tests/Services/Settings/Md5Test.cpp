/*
 * Runs the RFC 1321 vectors through both ways of computing MD5: the one-call DigestText, and a
 * CMd5 object fed in pieces and closed with Final. Both have to give the same digest, however the
 * input is divided.
 */
#include "Services/Settings/Md5.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

struct Md5Case {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kCases[] = {
    {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"messageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"eightyDigits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class DigestTextCase : public ::testing::TestWithParam<Md5Case> {};

TEST_P(DigestTextCase, GivesTheRfcDigest)
{
    BYTE digest[kMd5DigestSize];
    DigestText(GetParam().text, digest);
    EXPECT_EQ(ToHex(digest, kMd5DigestSize), GetParam().digest);

    // The same in pieces of 7 bytes.
    CMd5 md5;
    const std::string_view text = GetParam().text;
    // Seven does not divide the 64-byte MD5 block, so with the 80 digits the piece at 63 covers
    // bytes 63 to 69 and crosses a block boundary. The empty text makes no Update call at all.
    for (std::size_t pos = 0; pos < text.size(); pos += 7)
        md5.Update(text.substr(pos, 7));
    EXPECT_EQ(ToHex(md5.Final()), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, DigestTextCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
