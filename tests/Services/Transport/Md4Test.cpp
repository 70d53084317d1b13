/*
 * Runs Md4 over a table of strings and compares each digest, written out as lower-case hex, with
 * the expected text. Every row becomes a separate test, named after the row.
 */
#include "Services/Transport/Md4.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const Md4Digest& d)
{
    std::string out;
    // Two hex digits plus the null that snprintf writes after them.
    char two[3];
    for (const BYTE b : d) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

struct Md4Case {
    const char* name;
    std::string input;
    const char* digest;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const Md4Case& c, std::ostream* os) { *os << c.name; }
};

class Md4Vectors : public ::testing::TestWithParam<Md4Case> {};

// The test suite of RFC 1320, appendix A.5.
TEST_P(Md4Vectors, MatchTheRfc)
{
    const Md4Case& c = GetParam();
    EXPECT_EQ(Hex(Md4(c.input.data(), c.input.size())), c.digest);
}

// The 62-byte row leaves no room for MD4's padding and 8-byte length in one 64-byte block, and the
// 80-byte row fills more than one block with data.
const Md4Case kMd4Cases[] = {
    {"empty", "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"a", "a", "bde52cb31de33e46245e05fbdbd6fb24"},
    {"abc", "abc", "a448017aaf21d8525fc10ae87aa6729d"},
    {"messageDigest", "message digest", "d9130a8164549fe818874806e1c7014b"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
    {"alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "043f8582f241db351ce627e153e7f0e4"},
    {"eightyDigits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "e33b4ddc9c38f2199c3e7b164fcc0536"},
};

// GoogleTest needs these names to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Md4, Md4Vectors, ::testing::ValuesIn(kMd4Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
