// The text notice for the market-data client (packet 8010), byte for byte, and the object's
// notice that clears the link's fund account.
#include "Common/Records/ZeltTextPacket.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Platform/GbkCodec.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace central_test;

namespace {

// The packet as the link expects it: kind and size, 24 zero bytes, the code-page text, zeros.
std::vector<BYTE> Expected(const std::string& gbkText)
{
    std::vector<BYTE> packet = FromHex("4a1f0000 20010000");
    packet.resize(kZeltTextPacketSize, 0);
    std::memcpy(packet.data() + 32, gbkText.data(), gbkText.size());
    return packet;
}

struct PacketCase {
    const char* name;
    std::string text;
    std::string gbkText;
};

const PacketCase kPackets[] = {
    {"notice", "交易客户端断开连接，请重新登录。", plat::Utf8ToGbk("交易客户端断开连接，请重新登录。")},
    {"cutAt255Bytes", std::string(300, 'x'), std::string(255, 'x')},
    // 128 characters are 256 code-page bytes: the last one does not fit whole and is left out.
    {"neverHalfACharacter",
     [] {
         std::string t;
         for (int i = 0; i < 128; ++i)
             t += "汉";
         return t;
     }(),
     [] {
         std::string t;
         for (int i = 0; i < 127; ++i)
             t += plat::Utf8ToGbk("汉");
         return t;
     }()},
};

class ZeltTextPacket : public ::testing::TestWithParam<PacketCase> {};

TEST_P(ZeltTextPacket, HoldsTheTextInTheCodePageAfterItsHead)
{
    const auto packet = BuildZeltTextPacket(GetParam().text);
    EXPECT_EQ(ToHex(packet), ToHex(Expected(GetParam().gbkText)));
}

INSTANTIATE_TEST_SUITE_P(Notices, ZeltTextPacket, ::testing::ValuesIn(kPackets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZeltNotice, ClearsTheLinksFundAccountAndQueuesThePacket)
{
    CStandInTradeView view;
    CCorvanaObject object;
    object.NotifyZeltClientText("");  // no view: nothing either way
    object.SetTradeView(&view);
    object.NotifyZeltClientText("");
    EXPECT_TRUE(view.fundIds.empty());
    EXPECT_TRUE(view.zeltPackets.empty());

    object.NotifyZeltClientText("交易客户端已锁定，请解锁后重试。");
    EXPECT_EQ(view.fundIds, (std::vector<std::pair<DWORD, DWORD>>{{0, 0}}));
    ASSERT_EQ(view.zeltPackets.size(), 1u);
    EXPECT_EQ(ToHex(view.zeltPackets[0]), ToHex(Expected(plat::Utf8ToGbk("交易客户端已锁定，请解锁后重试。"))));

    // A plug-in's packet goes the same way; the view frees it.
    void* packet = std::malloc(kZeltTextPacketSize);
    const auto bytes = BuildZeltTextPacket("x");
    std::memcpy(packet, bytes.data(), bytes.size());
    EXPECT_TRUE(object.Manager()->SendToZeltClient(packet));
    EXPECT_EQ(view.zeltPackets.size(), 2u);
}

}  // namespace
