/*
 * Checks the fund view's decisions as plain functions, with no window or plug-in. A menu path
 * yields the operations on offer, and their numbers then choose the order flag and the amount's
 * wording. Answer tables, written as a title row and data rows separated by semicolons, feed the
 * choice of a REITs type and the sum of available funds. The last test covers the confirmation
 * text and its cut to a byte limit.
 */
#include "Business/Mirelle/MarketTrade/MarketFundRules.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace market_fund;

// An answer table of ASCII text (the code page's bytes as they are).
std::unique_ptr<CTextTable> Table(const std::string& text)
{
    auto table = std::make_unique<CTextTable>(10);
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(table->Parse(text));
    return table;
}

// The selection is an index into the items, while each item's number is its operation.
struct ModeCase {
    const char* path;
    std::vector<std::pair<std::string, int>> items;
    int selection;
    bool enabled;
};

TEST(MarketFundModes, EachPathOffersItsOperations)
{
    const std::vector<std::pair<std::string, int>> three{{"基金认购", 0}, {"基金申购", 1}, {"基金赎回", 2}};
    // Index and operation part ways on two paths: the purchase path starts at index 0 with
    // operation 1, and the REITs path lists operation 4 before 3.
    const ModeCase cases[] = {
        {"\\基金\\场内基金\\场内开放式基金\\基金认购", three, 0, false},
        {"\\基金\\场内基金\\场内开放式基金\\申购申赎", {{"基金申购", 1}, {"基金赎回", 2}}, 0, true},
        {"\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募", {{"向原持有人配售", 4}, {"公开发售", 3}}, 0, true},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金认购", three, 0, false},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金申购", three, 1, false},
        {"\\基金\\场内基金\\实时申赎货币基金\\基金赎回", three, 2, false},
    };
    for (const ModeCase& c : cases) {
        const std::optional<SMode> mode = ModeOf(c.path);
        ASSERT_TRUE(mode) << c.path;
        // Copied into pairs so that one comparison covers texts, operations and their order.
        std::vector<std::pair<std::string, int>> items;
        for (const SModeItem& item : mode->items)
            items.emplace_back(item.text, item.operation);
        EXPECT_EQ(items, c.items) << c.path;
        EXPECT_EQ(mode->selection, c.selection) << c.path;
        EXPECT_EQ(mode->enabled, c.enabled) << c.path;
    }
    // A path outside the table gives no mode at all, not a default one.
    EXPECT_FALSE(ModeOf("\\基金\\场内基金\\ETF基金\\基金认购"));
}

TEST(MarketFundModes, BusinessFlagAndFirstTradeByOperation)
{
    // The position in this array is the operation's number; redemption, number 2, is the only one
    // without a first-trade check.
    const std::pair<const char*, bool> expected[] = {
        {"05", true}, {"03", true}, {"04", false}, {"2t", true}, {"2s", true}};
    for (int operation = 0; operation < 5; ++operation) {
        const std::optional<SOrderFlag> flag = OrderFlagOf(operation);
        ASSERT_TRUE(flag);
        EXPECT_STREQ(flag->bsflag, expected[operation].first);
        EXPECT_EQ(flag->firstTrade, expected[operation].second) << operation;
    }
    // One past either end gives no flag, so an unknown operation cannot borrow another's.
    EXPECT_FALSE(OrderFlagOf(5));
    EXPECT_FALSE(OrderFlagOf(-1));
}

TEST(MarketFundModes, AmountWordingFollowsOperationAndCode)
{
    EXPECT_EQ(AmountWordingOf(kSubscribe, false).label, "认购份额");
    // For a subscription a 508 code is enough to count in yuan, without its parameters having been
    // read.
    EXPECT_EQ(AmountWordingOf(kSubscribe, AmountInYuan(kSubscribe, true, false, false)).label, "认购金额");
    // The last argument alone also turns a subscription into an amount in yuan.
    EXPECT_EQ(AmountWordingOf(kSubscribe, AmountInYuan(kSubscribe, false, false, true)).unit, "元");
    EXPECT_EQ(AmountWordingOf(kPurchase, true).refusal, "请输入申购金额！");
    EXPECT_EQ(AmountWordingOf(kRedeem, false).refusal, "请输入赎回份额！");
    EXPECT_EQ(AmountWordingOf(kRedeem, false).maximumCaption, "赎回上限:");
    // A "508" placement counts in yuan only once its parameters were read.
    EXPECT_FALSE(AmountInYuan(kPlacement, true, false, false));
    EXPECT_EQ(AmountWordingOf(kPlacement, AmountInYuan(kPlacement, true, true, false)).refusal, "请输入认购金额！");
}

TEST(MarketFundReits, ExpansionRowsInsideTheirDateWindowChooseTheType)
{
    // Dates are numbers written as year, month and day, so windows compare as integers. The third
    // row below starts on 20240316 and misses today by one day.
    const int today = 20240315;
    // A start or an end of 0 is never used, nor a window without today.
    SReitsChoice choice = ChooseReitsFromExpansion(
        *Table("startdate,enddate,aoaptype,minprice,maxqty;0,20241231,1,1.5,10;20240101,0,1,1.5,10;"
               "20240316,20240320,1,1.5,10;"),
        today);
    EXPECT_FALSE(choice.usable);

    // The window ends today and is still usable, so the end date is included.
    choice = ChooseReitsFromExpansion(*Table("startdate,enddate,aoaptype,minprice;20240301,20240315,2,3.25;"), today);
    EXPECT_TRUE(choice.usable);
    EXPECT_EQ(choice.type, "2");
    EXPECT_EQ(choice.minPrices.at("2"), "3.25");

    // Two usable windows: the placement to the original holders comes first.
    choice = ChooseReitsFromExpansion(
        *Table("startdate,enddate,aoaptype,minprice;20240315,20240315,2,3.25;20240310,20240320,2,3.5;"), today);
    // Both rows are of type 2, yet type 1 is chosen: the number of usable windows decides here,
    // not their types.
    EXPECT_EQ(choice.type, "1");
    // When two rows share a type, the later one's price replaces the earlier 3.25.
    EXPECT_EQ(choice.minPrices.at("2"), "3.5");
}

TEST(MarketFundReits, BusinessStatusChoosesTheType)
{
    EXPECT_EQ(ChooseReitsFromAttributes(*Table("busistatus;0;")).type, "1");
    // "07" and "7" give different types, so the status is not compared as a number.
    EXPECT_EQ(ChooseReitsFromAttributes(*Table("busistatus;07;")).type, "1");
    EXPECT_EQ(ChooseReitsFromAttributes(*Table("busistatus;7;")).type, "2");
    EXPECT_FALSE(ChooseReitsFromAttributes(*Table("busistatus;;")).usable);
    EXPECT_FALSE(ChooseReitsFromAttributes(*Table("busistatus;3;")).usable);
}

TEST(MarketFundFunds, SumsTheSecuritysFundAccountAsSixtyFourBits)
{
    SAccountInfo account(2);
    SKyvernAccountRecord shanghai;
    shanghai.marketCode = "1";
    // This account number does not fit into 32 bits; a narrower type would cut it and match no
    // row.
    shanghai.fundAccount = 9000000000123;
    account.SetLoginRecord(0, shanghai);
    SKyvernAccountRecord shenzhen;
    shenzhen.marketCode = "0";
    shenzhen.fundAccount = 880001;
    account.SetLoginRecord(1, shenzhen);
    const std::unique_ptr<CTextTable> funds = Table("moneytype,fundid,fundavl;0,9000000000123,100.5;1,9000000000123,7;"
                                                    "0,9000000000123,0.25;0,880001,3;");
    // The rows of money type 0 add up to 100.5 + 0.25 = 100.750; the 7 has money type 1 and the 3
    // belongs to the other account.
    EXPECT_EQ(FundsOfMarket(*funds, account, "1"), "100.750");
    EXPECT_EQ(FundsOfMarket(*funds, account, "0"), "3.000");
    // No login record of the market, or rows of another fund account only.
    EXPECT_EQ(FundsOfMarket(*funds, account, "B"), "0.000");
    EXPECT_EQ(FundsOfMarket(*Table("moneytype,fundid,fundavl;0,123,5;"), account, "1"), "0.000");
}

TEST(MarketFundConfirm, TextListsTheOrderAndIsCutAtThreeHundredBytesOnACharacter)
{
    // The empty string after the name is the price; left empty, it adds no line to the text.
    SConfirmInput input{"基金申购", false, "510050", "上证50", "", "申购份额", "1000", "元", "A123456789"};
    EXPECT_EQ(ConfirmText(input, ""), "操作类型：基金申购\r\n股票代码：510050 上证50\r\n申购份额：1000 元\r\n"
                                      "股东代码：A123456789\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）");
    // The REITs path changes the code's caption from stock to fund and, with a price given, adds
    // the price line.
    input.reitsPath = true;
    input.price = "3.25";
    EXPECT_NE(ConfirmText(input, "").find("基金代码：510050 上证50\r\n认购价格：3.25元\r\n"), std::string::npos);

    // The name is long enough that the 300th byte falls inside a two-byte character.
    input.reitsPath = false;
    input.price.clear();
    input.name.clear();
    for (int i = 0; i < 200; ++i)
        input.name += "基";
    const std::string gbk = plat::Utf8ToGbk(ConfirmText(input, ""));
    // The text before the name takes 37 bytes in GBK. 131 characters of two bytes bring it to 299,
    // and the next would straddle the limit of 300, so it is left out whole.
    EXPECT_EQ(gbk.size(), 299u);
    // The three bytes are U+FFFD in UTF-8, which stands in for a character that could not be
    // converted, such as one cut in half.
    EXPECT_EQ(plat::GbkToUtf8(gbk).find("\xEF\xBF\xBD"), std::string::npos);  // no broken character
}

}  // namespace
