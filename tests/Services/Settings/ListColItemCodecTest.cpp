/*
 * Checks the packed layout of list columns, both as single items and as a block with a header,
 * against bytes assembled by hand. Texts are UTF-8 in memory and GBK in the record, so field
 * limits count GBK bytes. A text that fills its field has no terminator, and the reader has to
 * stop at the field's end.
 */
#include "Services/Settings/ListColItemCodec.h"

#include "Platform/GbkCodec.h"
#include "Services/Settings/SListColCfg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Pads with zeros to the field size; a longer text would be cut by the same resize.
std::string Field(std::string_view bytes, std::size_t size)
{
    std::string f(bytes);
    f.resize(size, '\0');
    return f;
}

// Going through unsigned keeps the bit pattern of negative values: -1 gives four FF bytes.
std::string Le32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

TEST(SListColItem, Is162PackedBytesAtTheirOffsets)
{
    SListColItem item;
    item.title = "证券代码";
    item.width = 70;
    item.format = -1;
    // Four different bytes, so a wrong byte order would show: the record holds 04 03 02 01.
    item.sortType = 0x01020304;
    item.defaultText = "无";
    item.key = "stkcode";

    std::array<BYTE, kListColItemSize> bytes{};
    WriteListColItem(item, bytes);
    // The sizes add up without padding: 50 + 4 + 4 + 4 + 50 + 50 = 162.
    const std::string expected = Field(plat::Utf8ToGbk("证券代码"), 50) + Le32(70) + Le32(-1) + Le32(0x01020304) +
                                 Field(plat::Utf8ToGbk("无"), 50) + Field("stkcode", 50);
    ASSERT_EQ(expected.size(), 162u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);

    SListColItem back;
    ReadListColItem(bytes, back);
    EXPECT_EQ(back, item);
}

TEST(SListColItem, FiftyByteTextsFillTheirFieldsWithoutTerminator)
{
    SListColItem item;
    item.title = std::string(60, 'T');  // cut to the field
    item.key = std::string(50, 'K');
    FitListColItem(item);
    EXPECT_EQ(item.title, std::string(50, 'T'));

    std::array<BYTE, kListColItemSize> bytes{};
    WriteListColItem(item, bytes);
    EXPECT_EQ(bytes[49], 'T');
    EXPECT_EQ(bytes[50], 0);  // the width follows at once
    // The key starts at 50 + 12 + 50 = 112, so a full one ends on the record's last byte, 161.
    EXPECT_EQ(bytes[161], 'K');

    SListColItem back;
    ReadListColItem(bytes, back);
    EXPECT_EQ(back.title, std::string(50, 'T'));  // readers stop at 50 bytes
    EXPECT_EQ(back.key, std::string(50, 'K'));
}

TEST(SListColItem, CodePageTitlesAreCutBetweenCharacters)
{
    SListColItem item;
    // The first character takes three bytes in UTF-8 but two in GBK, so 2 + 48 = 50 fills the
    // field exactly; counting UTF-8 bytes would lose an x.
    item.title = "列" + std::string(48, 'x') + "名称";  // 2 + 48 + 4 code-page bytes
    FitListColItem(item);
    EXPECT_EQ(item.title, "列" + std::string(48, 'x'));  // "名" would split at byte 50
}

TEST(SListColCfg, HeaderIsCountAndTwentyByteId)
{
    SListColCfg cfg;
    cfg.id = "HOLD";
    cfg.items.resize(2);
    cfg.items[1].width = 9;
    const std::string block = EncodeListColCfg(cfg);
    ASSERT_EQ(block.size(), 24u + 2 * 162u);
    EXPECT_EQ(block.substr(0, 24), Le32(2) + Field("HOLD", 20));
    // Skips the header and the whole first item, then the second item's title, to land on its
    // width.
    EXPECT_EQ(block.substr(24 + 162 + 50, 4), Le32(9));

    std::array<BYTE, kListColCfgHeaderSize> header{};
    WriteListColCfgHeader(1, std::string(25, 'i'), header);
    SListColCfgHeader read;
    ReadListColCfgHeader(header, read);
    EXPECT_EQ(read.count, 1);
    EXPECT_EQ(read.id, std::string(20, 'i'));
}

}  // namespace
