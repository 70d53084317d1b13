/*
 * Checks the changes made to order requests on their way out and to answers on their way in. Both
 * are texts whose table starts with a list of column tags, followed by one group per row, each
 * ended by a semicolon. Quantities of Shanghai bonds are divided by ten in a request and
 * multiplied by ten in holdings and order lists. The rules are tried first on the bare text, then
 * on the binary bodies that carry it behind a fixed head.
 */
#include "Channel/Kyvern/PreCheck/OrderPreCheck.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

using Kind = SOrderTextCheck::Kind;

// replacement is filled only for Kind::Replace; for the other kinds the checked text must come
// back empty.
struct RequestCase {
    const char* name;
    const char* text;
    Kind kind;
    const char* replacement;
};

// Tag 599 is the market, 719 the code and 684 the quantity. A bond quantity must divide by ten: 20
// becomes 2.0 and 120 becomes 12.0, while 25 is refused, and one refused row refuses the whole
// request. A market tag in the first column counts as missing, so that request stays unchanged, as
// does one with a bad escape in its function number. A replacement is built from FUN and TBL_IN
// alone, which is why X=1 and the empty part are gone in the last case.
const RequestCase kRequestCases[] = {
    {"shanghaiBond25Refused", "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,25;", Kind::Refuse, ""},
    {"shanghaiBond20SentAs2Point0", "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,20;", Kind::Replace,
     "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,2.0;"},
    {"shenzhen128030Unchanged", "FUN=204501&TBL_IN=100,599,719,684;x,SZ,128030,25;", Kind::Unchanged, ""},
    {"hbMarketIsShanghai", "FUN=204501&TBL_IN=100,599,719,684;x,HB,010001,40;", Kind::Replace,
     "FUN=204501&TBL_IN=100,599,719,684;x,HB,010001,4.0;"},
    {"bondPrefix704", "FUN=204501&TBL_IN=100,599,719,684;x,SH,704001,30;", Kind::Replace,
     "FUN=204501&TBL_IN=100,599,719,684;x,SH,704001,3.0;"},
    {"shanghaiStockUnchanged", "FUN=204501&TBL_IN=100,599,719,684;x,SH,600000,25;", Kind::Unchanged, ""},
    {"belowTheBondRange", "FUN=204501&TBL_IN=100,599,719,684;x,SH,000999,25;", Kind::Unchanged, ""},
    {"lettersCompareWithoutCase", "FUN=204501&TBL_IN=100,599,719,684;x,SH,00100a,15;", Kind::Refuse, ""},
    {"sevenCharacterCode", "FUN=204501&TBL_IN=100,599,719,684;x,SH,1100301,25;", Kind::Unchanged, ""},
    {"tagAtTheFirstPosition", "FUN=204501&TBL_IN=599,719,684,100;SH,110030,25,x;", Kind::Unchanged, ""},
    {"missingQuantityTag", "FUN=204501&TBL_IN=100,599,719;x,SH,110030;", Kind::Unchanged, ""},
    {"otherFunction", "FUN=204502&TBL_IN=100,599,719,684;x,SH,110030,25;", Kind::Unchanged, ""},
    {"badEscapeInFunction", "FUN=2045#X01&TBL_IN=100,599,719,684;x,SH,110030,25;", Kind::Unchanged, ""},
    {"noTable", "FUN=204501", Kind::Unchanged, ""},
    {"laterRowRefusesTheWhole", "FUN=204501&TBL_IN=100,599,719,684;a,SH,110030,20;b,SH,110031,21;", Kind::Refuse, ""},
    {"onlyBondRowsChange", "FUN=204501&TBL_IN=100,599,719,684;a,SZ,128030,25;b,SH,110031,120;", Kind::Replace,
     "FUN=204501&TBL_IN=100,599,719,684;a,SZ,128030,25;b,SH,110031,12.0;"},
    {"otherPartsAreNotRewritten", "FUN=204501&X=1&&TBL_IN=100,599,719,684;x,SH,110030,0;", Kind::Replace,
     "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,0.0;"},
};

class OrderRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(OrderRequest, FollowsTheTable)
{
    const SOrderTextCheck check = CheckOrderRequestText(GetParam().text);
    EXPECT_EQ(check.kind, GetParam().kind);
    EXPECT_EQ(check.text, GetParam().replacement);
}

INSTANTIATE_TEST_SUITE_P(OrderPreCheck, OrderRequest, ::testing::ValuesIn(kRequestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// adapted is nullopt when the answer stays as it came, which differs from an adapted text that is
// empty.
struct AnswerCase {
    const char* name;
    std::string text;
    std::optional<std::string> adapted;
};

// Answers arrive in GBK, so Chinese text has to be converted before it goes into a case.
std::string Gbk(const char* utf8)
{
    return plat::Utf8ToGbk(utf8);
}

// In answers to 104008 the unit in column 2915 follows from market and type, and for bonds it also
// multiplies columns 686 and 687. SH with Z0 has the unit 1000, so 10,100,10 becomes
// 1000,100000,10000; Z5 has 10, so 7 becomes 70; SZ with A9 has 1, so only the missing unit is
// filled in. A market without a unit, such as HK, or a table without the type column 720 leaves
// the answer alone.
std::vector<AnswerCase> AnswerCases()
{
    // The text may stand anywhere in column 508. A row with -4011 and this text gets the code 1,
    // an empty message and the quantity 0; a missing column 684 is added at the end for it. A
    // single row with another code, such as -4012, keeps the whole answer as it was.
    const std::string limit = Gbk("委托价格超出价格涨跌控制范围");
    // In holdings and order lists columns 684, 886 and 757 are multiplied by ten in bond rows
    // only: 3 becomes 30 and -2 becomes -20, while 999 and the Shenzhen row keep their values.
    return {
        {"securityInfoShanghaiZ0", "FUN=104008&TBL_OUT=719,599,720,2915,686,687;110030,SH,Z0,10,100,10;",
         "FUN=104008&TBL_OUT=719,599,720,2915,686,687;110030,SH,Z0,1000,100000,10000;"},
        {"securityInfoShenzhenA9", "FUN=104008&TBL_OUT=719,599,720,2915,686,687;128030,SZ,A9,0,100,10;",
         "FUN=104008&TBL_OUT=719,599,720,2915,686,687;128030,SZ,A9,1,100,10;"},
        {"securityInfoShanghaiTenUnitBond", "FUN=104008&TBL_OUT=719,599,720,2915,686;019001,SH,Z5,10,7;",
         "FUN=104008&TBL_OUT=719,599,720,2915,686;019001,SH,Z5,10,70;"},
        {"securityInfoStockWithUnitKept", "FUN=104008&TBL_OUT=719,599,720,2915;600000,SH,A0,100;", std::nullopt},
        {"securityInfoStockWithoutUnit", "FUN=104008&TBL_OUT=719,599,720,2915;600000,SH,A0,0;",
         "FUN=104008&TBL_OUT=719,599,720,2915;600000,SH,A0,100;"},
        {"securityInfoFundType", "FUN=104008&TBL_OUT=719,599,720,2915;510300,SH,J1,0;",
         "FUN=104008&TBL_OUT=719,599,720,2915;510300,SH,J1,100;"},
        {"securityInfoBeijing", "FUN=104008&TBL_OUT=719,599,720,2915;430047,BJ,A0,0;",
         "FUN=104008&TBL_OUT=719,599,720,2915;430047,BJ,A0,1;"},
        {"securityInfoOtherMarket", "FUN=104008&TBL_OUT=719,599,720,2915;00700,HK,A0,0;", std::nullopt},
        {"securityInfoWithoutType", "FUN=104008&TBL_OUT=719,599,2915;110030,SH,0;", std::nullopt},
        {"holdingsBondTimesTen", "FUN=304101&TBL_OUT=1,599,719,684,886,999;a,SH,110030,3,4,5;b,SZ,128030,3,4,5;",
         "FUN=304101&TBL_OUT=1,599,719,684,886,999;a,SH,110030,30,40,5;b,SZ,128030,3,4,5;"},
        {"ordersListBondTimesTen", "FUN=404202&TBL_OUT=1,599,719,757;a,SH,113001,-2;",
         "FUN=404202&TBL_OUT=1,599,719,757;a,SH,113001,-20;"},
        {"holdingsWithMarketFirst", "FUN=304101&TBL_OUT=599,719,684;SH,110030,3;", std::nullopt},
        {"holdingsWithoutBonds", "FUN=304103&TBL_OUT=1,599,719,684;a,SH,600000,3;", std::nullopt},
        {"priceLimitRefusalsBecomeZero", "FUN=204503&TBL_OUT=507,508,9;-4011,x" + limit + "y,a;-4011," + limit + ",b;",
         "FUN=204503&TBL_OUT=507,508,9,684;1,,a,0;1,,b,0;"},
        {"priceLimitRefusalWithQuantityColumn", "FUN=204503&TBL_OUT=684,507,508;5,-4011," + limit + ";",
         "FUN=204503&TBL_OUT=684,507,508;0,1,;"},
        {"onlyFirstRowRefusedByPriceLimit", "FUN=204503&TBL_OUT=507,508,9;-4011," + limit + ",a;-4012," + limit + ",b;",
         std::nullopt},
        {"otherRefusalText", "FUN=204503&TBL_OUT=507,508;-4011,other;", std::nullopt},
        {"otherAnswer", "FUN=410501&TBL_OUT=599,719,684;SH,110030,3;", std::nullopt},
        {"badEscapeInAnswer", "FUN=30410#1&TBL_OUT=1,599,719,684;a,SH,110030,3;", std::nullopt},
    };
}

class AnswerAdaptation : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerAdaptation, FollowsTheTable)
{
    EXPECT_EQ(AdaptAnswerText(GetParam().text), GetParam().adapted);
}

INSTANTIATE_TEST_SUITE_P(OrderPreCheck, AnswerAdaptation, ::testing::ValuesIn(AnswerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderPreCheckApplies, OnlyInThePlrhBuild)
{
    // The name is compared with case, so the lower-case spelling below does not count.
    EXPECT_TRUE(OrderPreCheckApplies("PLRH"));
    EXPECT_FALSE(OrderPreCheckApplies("MXTB"));
    EXPECT_FALSE(OrderPreCheckApplies("GNVS"));
    EXPECT_FALSE(OrderPreCheckApplies("plrh"));
}

TEST(LocalRefusal, IsATextAnswerWithMessageAndCode)
{
    // Column 508 comes before 507 here, so the message stands before the code. The text itself is
    // GBK and is converted only for this comparison.
    EXPECT_EQ(plat::GbkToUtf8(LocalRefusalText()),
              "FUN=204501&TBL_OUT=508,507;委托数量必须是每手股(张)数的倍数,-204501996;");
}

// Builds a request body: 707 head bytes, the text length at 707, the text from 727 and a closing
// zero. The length is written as one byte, so the text may have at most 254 characters.
std::vector<BYTE> RequestBody(const std::string& text)
{
    std::vector<BYTE> body(727 + text.size() + 1, 0);
    // The pattern runs from 1 to 251 and holds no zero, so a head that was cleared or shifted on
    // rebuilding is noticed.
    for (std::size_t i = 0; i < 707; ++i)
        body[i] = static_cast<BYTE>(i % 251 + 1);
    body[707] = static_cast<BYTE>(text.size() + 1);
    std::copy(text.begin(), text.end(), body.begin() + 727);
    return body;
}

TEST(OrderRequestBody, IsRebuiltBehindTheSameHead)
{
    const auto body = RequestBody("FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,20;");
    const SOrderRequestCheck check = CheckOrderRequest(body);
    ASSERT_EQ(check.kind, SOrderRequestCheck::Kind::Replace);
    const std::string text = "FUN=204501&TBL_IN=100,599,719,684;x,SH,110030,2.0;";
    // 727 bytes before the text and one zero after it. 2.0 is a character longer than 20, so both
    // the size and the length at 707 have to be computed anew.
    ASSERT_EQ(check.body.size(), text.size() + 728);
    EXPECT_TRUE(std::equal(body.begin(), body.begin() + 707, check.body.begin()));
    // This length counts the closing zero.
    EXPECT_EQ(check.body[707], text.size() + 1);
    EXPECT_EQ(check.body[708], 0);
    EXPECT_EQ(std::vector<BYTE>(check.body.begin() + 711, check.body.begin() + 727), std::vector<BYTE>(16, 0));
    EXPECT_EQ(std::string(check.body.begin() + 727, check.body.end() - 1), text);
    EXPECT_EQ(check.body.back(), 0);
}

TEST(OrderRequestBody, RefusalAnswersLocallyWithATextAnswer)
{
    // The refused request turns into the body of an answer, whose head has 20 bytes where a
    // request has 727.
    const SOrderRequestCheck check = CheckOrderRequest(RequestBody("FUN=204501&TBL_IN=1,599,719,684;x,SH,110030,25;"));
    ASSERT_EQ(check.kind, SOrderRequestCheck::Kind::Refuse);
    const std::string text = LocalRefusalText();
    ASSERT_EQ(check.body.size(), text.size() + 21);
    // The length lies at offset 0, low byte first, and leaves out the closing zero, unlike the
    // length in a request.
    EXPECT_EQ(check.body[0] | check.body[1] << 8, static_cast<int>(text.size()));
    EXPECT_EQ(std::vector<BYTE>(check.body.begin() + 4, check.body.begin() + 20), std::vector<BYTE>(16, 0));
    EXPECT_EQ(std::string(check.body.begin() + 20, check.body.end() - 1), text);
}

TEST(OrderRequestBody, ShortOrUnchangedBodiesStayAsTheyAre)
{
    // One byte short of the 727 that come before the text.
    EXPECT_EQ(CheckOrderRequest(std::vector<BYTE>(726, 0)).kind, SOrderRequestCheck::Kind::Unchanged);
    const auto unchanged = CheckOrderRequest(RequestBody("FUN=204501&TBL_IN=1,599,719,684;x,SZ,128030,25;"));
    EXPECT_EQ(unchanged.kind, SOrderRequestCheck::Kind::Unchanged);
    // An unchanged request gives no copy, so the caller's own body remains the one to use.
    EXPECT_TRUE(unchanged.body.empty());
}

TEST(TextAnswerBody, IsReplacedWithTheAdaptedText)
{
    const std::string text = "FUN=304101&TBL_OUT=1,599,719,684;a,SH,110030,3;";
    std::vector<BYTE> body(20 + text.size() + 1, 0);
    // One byte is enough for this short text; the higher length bytes stay zero.
    body[0] = static_cast<BYTE>(text.size());
    std::copy(text.begin(), text.end(), body.begin() + 20);
    const auto adapted = AdaptTextAnswer(body);
    ASSERT_TRUE(adapted);
    const std::string expected = "FUN=304101&TBL_OUT=1,599,719,684;a,SH,110030,30;";
    EXPECT_EQ(*adapted, MakeTextAnswerBody(expected));
    // 30 is one character longer than 3, so the length must follow the new text.
    EXPECT_EQ((*adapted)[0], expected.size());
    // 19 bytes cannot hold the 20-byte head, so there is no text to adapt.
    EXPECT_FALSE(AdaptTextAnswer(std::vector<BYTE>(19, 0)));
}

}  // namespace
