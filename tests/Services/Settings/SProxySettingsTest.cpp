/*
 * Checks the fixed 204-byte proxy record against bytes put together by hand, then reads it back.
 * Texts are stored in GBK and zero-padded, and an overlong one loses its tail so that the last
 * byte of its field stays zero. A record of zeros reads as the default settings.
 */
#include "Services/Settings/SProxySettings.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::string Field(std::string_view bytes, std::size_t size)
{
    std::string f(bytes);
    f.resize(size, '\0');
    return f;
}

// The unsigned copy makes the shifts independent of sign; 443 (0x1BB) gives BB 01 00 00.
std::string Le32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

TEST(SProxySettings, Is204BytesAtTheirOffsets)
{
    SProxySettings p;
    p.nType = static_cast<std::int32_t>(ProxyType::Http);
    p.szHost = "proxy.example";
    p.nRelayPort = 443;
    p.nPort = 8080;
    p.szUser = "用户";
    p.szPassword = "secret";
    p.szDomain = "CORP";
    p.bAuth = 1;

    std::array<BYTE, kProxySettingsSize> bytes{};
    WriteProxySettings(p, bytes);
    // The sizes add up to 4 + 60 + 4 + 4 + 64 + 48 + 16 + 4 = 204.
    const std::string expected = Le32(4) + Field("proxy.example", 60) + Le32(443) + Le32(8080) +
                                 Field(plat::Utf8ToGbk("用户"), 64) + Field("secret", 48) + Field("CORP", 16) + Le32(1);
    ASSERT_EQ(expected.size(), 204u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);

    SProxySettings back;
    ReadProxySettings(bytes, back);
    EXPECT_EQ(back, p);
}

TEST(SProxySettings, TextsKeepTheirTerminator)
{
    SProxySettings p;
    p.szHost = std::string(80, 'h');
    p.szPassword = std::string(60, 'p');
    std::array<BYTE, kProxySettingsSize> bytes{};
    WriteProxySettings(p, bytes);
    EXPECT_EQ(bytes[4 + 58], 'h');
    // The host field covers bytes 4 to 63. Of 80 characters 59 are kept, and the 60th byte is the
    // terminator.
    EXPECT_EQ(bytes[4 + 59], 0);
    EXPECT_EQ(bytes[kProxyPasswordOffset + 47], 0);

    SProxySettings back;
    ReadProxySettings(bytes, back);
    EXPECT_EQ(back.szHost, std::string(59, 'h'));
    EXPECT_EQ(back.szPassword, std::string(47, 'p'));
}

TEST(SProxySettings, AllZeroMeansNoProxy)
{
    const std::array<BYTE, kProxySettingsSize> zero{};
    SProxySettings back;
    // Reading has to overwrite the target: without this value, a reader that skipped empty fields
    // would pass too.
    back.szHost = "left over";
    ReadProxySettings(zero, back);
    EXPECT_EQ(back, SProxySettings{});
}

}  // namespace
