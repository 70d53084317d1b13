// The suitability check without a window: the record taken from the two answers, the matching
// rule, the two notices, the pieces of a list, and the addresses of fund documents.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/FundRequest/SplitString.h"
#include "Business/Mirelle/Shared/SMirelleDeployment.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace fundreq_test;

namespace {

struct MatchCase {
    const char* name;
    SSuitabilityMatchRecord record;
    bool suits;
};

// GoogleTest finds this function by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameters are ordered for reading in pairs, but the record is filled by position: both
// levels, both periods, then both types. The periods default to "1" and "1", which match, so a
// case that leaves them out tests level and type alone.
SSuitabilityMatchRecord Record(std::string investorLevel, std::string fundLevel, std::string investorTypes,
                               std::string fundType, std::string investorPeriod = "1", std::string fundPeriod = "1")
{
    return {"000001",      investorLevel, fundLevel, std::move(investorPeriod), std::move(fundPeriod),
            investorTypes, fundType};
}

// Level 4 suits a fund of level 3, but level 3 does not. The fund's type must equal a whole piece
// of the investor's list: "1,3,5" contains 3, while "1,35" and "13" do not. A fund period of 1
// fails against the investor's 2, and 2 passes against 1; an investor period beginning with 3
// accepts even "0".
const MatchCase kMatches[] = {
    {"level4Fund3", Record("4", "3", "3", "3"), true},
    {"level3Fund3", Record("3", "3", "3", "3"), false},
    {"types135HoldThree", Record("5", "1", "1,3,5", "3"), true},
    {"types1And35DoNot", Record("5", "1", "1,35", "3"), false},
    {"type13IsNotThree", Record("5", "1", "13", "3"), false},
    {"shorterFundPeriod", Record("5", "1", "3", "3", "2", "1"), false},
    {"investorPeriodThreeTakesAny", Record("5", "1", "3", "3", "3x", "0"), true},
    {"longerFundPeriod", Record("5", "1", "3", "3", "1", "2"), true},
    {"noProfile", Record("", "0", "", "0", "", "0"), false},
};

class SuitabilityMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SuitabilityMatch, FollowsLevelTypeAndPeriod)
{
    EXPECT_EQ(IsSuitable(GetParam().record), GetParam().suits);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Mirelle, SuitabilityMatch, ::testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuitabilityRecord, EachFieldIsCutToItsWidthAndTheInvestorTypesKeptWhole)
{
    CTextTable profile;
    ASSERT_TRUE(
        profile.Parse("risklevel,investmentperiod,investmenttype;4567,2,1#C2#C3#C4#C5#C6#C7#C8#C9#C10#C11#C12;"));
    CTextTable funds;
    ASSERT_TRUE(funds.Parse("ofcode,risklevel,investmentperiod,investmenttype;x,1,2,3;y,3,1234,7;"));
    // Fund rows are counted from 1: row 2 is the one with "y", whose values 3, 1234 and 7 are
    // expected below.
    const SSuitabilityMatchRecord record = MakeSuitabilityMatchRecord("00000123", profile, funds, 2);
    // The fund code keeps 7 characters, so "00000123" loses its last one. Level and period keep 3,
    // making "4567" into "456" and "1234" into "123".
    EXPECT_EQ(record.fundCode, "0000012");
    EXPECT_EQ(record.investorRiskLevel, "456");
    EXPECT_EQ(record.investorPeriod, "2");
    // The separators arrive as "#C" and end up as commas. All twelve types must survive, since a
    // shortened list could turn a suitable fund into an unsuitable one.
    EXPECT_EQ(record.investorTypes, "1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(record.fundRiskLevel, "3");
    EXPECT_EQ(record.fundPeriod, "123");
    EXPECT_EQ(record.fundType, "7");
    // No profile row and no fund row leave those fields empty.
    CTextTable empty;
    ASSERT_TRUE(empty.Parse("risklevel;"));
    // Row 5 is beyond the two rows of the table and must give empty fields, not a failure.
    const SSuitabilityMatchRecord none = MakeSuitabilityMatchRecord("1", empty, funds, 5);
    EXPECT_EQ(none.investorRiskLevel, "");
    EXPECT_EQ(none.fundRiskLevel, "");
    EXPECT_FALSE(IsSuitable(none));
}

TEST(SplitString, CutsAtTheSeparatorAsTheFlagsSay)
{
    struct Case {
        const char* text;
        bool skipEmpty;
        bool noTail;
        std::vector<std::string> pieces;
    };
    // skipEmpty drops every empty piece, so an empty text gives none. noTail drops just the empty
    // piece after a final separator: "1,2," gives two pieces with it and three without. It leaves
    // "abc" alone, since a last piece with text is no empty tail.
    const Case cases[] = {
        {"1,,3", true, false, {"1", "3"}},
        {"1,,3", false, false, {"1", "", "3"}},
        {"1,2,", false, false, {"1", "2", ""}},
        {"1,2,", false, true, {"1", "2"}},
        {"1,2,", true, false, {"1", "2"}},
        {"", false, false, {""}},
        {"", true, false, {}},
        {"abc", false, true, {"abc"}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry of its own to prove that SplitString appends and does not
        // clear what was there.
        std::vector<std::string> out{"before"};
        SplitString(&out, c.text, ',', c.skipEmpty, c.noTail);
        std::vector<std::string> expected{"before"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text << " " << c.skipEmpty << c.noTail;
    }
}

class DictManager : public ScriptedManager {
public:
    const char* GetDictItemName(const char* dictionary, const char* code) override
    {
        // The text is kept in a member because the returned pointer must outlive the call; it
        // changes with the next one.
        m_last = std::string(dictionary) + ":" + code;
        // Code 9 gets a name containing markup, which shows whether dictionary names are escaped
        // as well as the record's values.
        if (std::string(code) == "9")
            return "<b>高</b>";
        return m_last.c_str();
    }

private:
    std::string m_last;
};

TEST(SuitabilityNotice, PastedValuesAreEscapedAndTheInvestorTypesNamedOnce)
{
    DictManager manager;
    FundOwner owner(&manager);
    const SSuitabilityMatchRecord record = Record("9", "2", "1,,3", "3", "2", "1");
    const std::string unsuitable = owner.data->BuildUnsuitableNoticeHtml(record, "演示证券 & Co");
    // The list "1,,3" gives two names: the empty piece in the middle is skipped and leaves no
    // doubled separator.
    EXPECT_NE(unsuitable.find("您的投资品种为：<B>[Ntzpz:1、Ntzpz:3]</B>"), std::string::npos);
    EXPECT_NE(unsuitable.find("&lt;b&gt;高&lt;/b&gt;"), std::string::npos);
    // The notice writes its own tags in capitals, so a lower-case <b> could only have come from
    // the dictionary's name.
    EXPECT_EQ(unsuitable.find("<b>"), std::string::npos);
    EXPECT_NE(unsuitable.find("演示证券 &amp; Co"), std::string::npos);
    EXPECT_NE(unsuitable.find("金融产品不适当警示及客户投资确认书"), std::string::npos);
    // The closing tags are 8 + 8 + 7 + 7 = 30 characters long, so finding them at size() - 30
    // means that the text ends with them and was not cut off.
    EXPECT_EQ(unsuitable.rfind("</TBODY></TABLE></BODY></HTML>"), unsuitable.size() - 30);

    SSuitabilityMatchRecord hostile = record;
    // A fund code with a tag and a quotation mark checks that values taken straight from the
    // record are escaped too.
    hostile.fundCode = "<i>\"";
    const std::string suitable = owner.data->BuildSuitableNoticeHtml(hostile, "演示证券");
    EXPECT_EQ(suitable.find("<i>"), std::string::npos);
    EXPECT_NE(suitable.find("[<U>&lt;i&gt;&quot;</U>]"), std::string::npos);
    EXPECT_NE(suitable.find("适当性匹配结果确认书（一式两份）"), std::string::npos);
    EXPECT_NE(suitable.find("您的风险承受能力等级为：<B>[&lt;b&gt;高&lt;/b&gt;]</B>"), std::string::npos);
    EXPECT_EQ(suitable.rfind("</TBODY></TABLE></BODY></HTML>"), suitable.size() - 30);
}

// The investor's confirmation of a warning lists the fields of the fund that do not match, and
// only those, numbered from 1; a field the counter left empty and a code the dictionary lacks
// are named as such, never as "[]" or a bare code.
TEST(SuitabilityNotice, TheWarningListsOnlyTheFieldsThatDoNotMatch)
{
    constexpr const char* kLevel = "该产品的风险等级高于本人的风险承受能力";
    constexpr const char* kPeriod = "该产品的投资期限与本人的投资期限不匹配";
    constexpr const char* kType = "该产品的投资品种不在本人的投资品种之内";
    struct Case {
        const char* name;
        SSuitabilityMatchRecord record;
        std::string points;
    };
    // The first three cases each fail on one point, which is numbered 1 whichever it is. In the
    // last, the empty level, the period 2 against 1 and the empty type list all fail, giving
    // points 1 to 3 joined by "；<BR>" and ended by "。".
    const Case cases[] = {
        {"level", Record("3", "3", "3", "3"), std::string("1. ") + kLevel + "。"},
        {"period", Record("5", "1", "3", "3", "2", "1"), std::string("1. ") + kPeriod + "。"},
        {"type", Record("5", "1", "1,35", "3"), std::string("1. ") + kType + "。"},
        {"all", Record("", "0", "", "0", "2", "1"),
         std::string("1. ") + kLevel + "；<BR>2. " + kPeriod + "；<BR>3. " + kType + "。"},
    };
    DictManager manager;
    FundOwner owner(&manager);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string html = owner.data->BuildUnsuitableNoticeHtml(c.record, "演示证券");
        // The search text reaches from the end of the opening tag to the closing one, so an
        // additional point before or after the expected ones would make it fail.
        EXPECT_NE(html.find("FONT-WEIGHT: bold\">" + c.points + "</P>"), std::string::npos) << html;
    }

    class PartialDictionary final : public ScriptedManager {
    public:
        const char* GetDictItemName(const char*, const char* code) override
        {
            return std::string(code) == "1" ? "一个月" : "";
        }
    } partial;
    FundOwner lacking(&partial);
    // The investor's level and types are empty and become 未提供. Fund level 7 is present but has no
    // name, so its code is shown in the text. Period 1 has a name and appears normally.
    const std::string html = lacking.data->BuildUnsuitableNoticeHtml(Record("", "7", "", "1", "1", "1"), "演示证券");
    EXPECT_NE(html.find("您的风险承受能力等级为：<B>[未提供]</B>"), std::string::npos) << html;
    EXPECT_NE(html.find("您拟投资的金融产品风险等级为：<B>[未知（代码7）]</B>"), std::string::npos) << html;
    EXPECT_NE(html.find("您的投资期限为：<B>[一个月]</B>"), std::string::npos) << html;
    EXPECT_NE(html.find("您的投资品种为：<B>[未提供]</B>"), std::string::npos) << html;
    EXPECT_EQ(html.find("[]"), std::string::npos) << html;
}

TEST(SuitabilityNotice, AListOfManyTypesIsNeverCut)
{
    DictManager manager;
    FundOwner owner(&manager);
    std::string types;
    // The numbers 0 to 399 are each followed by a comma, so the list also ends with an empty
    // piece.
    for (int i = 0; i < 400; ++i)
        types += std::to_string(i) + ",";
    const std::string html = owner.data->BuildUnsuitableNoticeHtml(Record("1", "2", types, "3"), "演示证券");
    // The names alone take 400 × 6 bytes for "Ntzpz:", 1,090 for the digits and 399 × 3 for the
    // separators, together 4,687. A result held in 4,096 bytes could not contain them.
    EXPECT_GT(html.size(), 4096u);
    // The bracket directly after 399 shows that the last type is present and that the final comma
    // added no further entry.
    EXPECT_NE(html.find("Ntzpz:399]"), std::string::npos);
    EXPECT_EQ(html.rfind("</TBODY></TABLE></BODY></HTML>"), html.size() - 30);
}

TEST(FundDocumentAddress, IsThePrefixOfTheChosenHostAndASafePath)
{
    SMirelleDeployment deployment;
    deployment.documentPrefix = "https://docs.example/path/path/";
    deployment.testDocumentPrefix = "https://test.example/filePath/upload/";
    // Prefix and path are joined as they are; the slash between them comes from the end of the
    // prefix. The second argument selects the host: 0 takes documentPrefix, 1 takes
    // testDocumentPrefix.
    EXPECT_EQ(FundDocumentAddress(deployment, 0, "a/b.pdf"), "https://docs.example/path/path/a/b.pdf");
    EXPECT_EQ(FundDocumentAddress(deployment, 1, "a/b.pdf"), "https://test.example/filePath/upload/a/b.pdf");
    // A refused path gives an empty address, never the bare prefix. The list covers an empty path,
    // other schemes, a step to the parent folder, paths beginning with a slash, and a quotation
    // mark, line break or backslash inside the name.
    for (const char* refused :
         {"", "javascript:alert(1)", "file:///etc/passwd", "../x", "//host/x", "/x", "a\"b", "a\nb", "a\\b"})
        EXPECT_EQ(FundDocumentAddress(deployment, 0, refused), "") << refused;
    deployment.documentPrefix.clear();
    // Without a prefix even a good path gives nothing, so a relative address never reaches the
    // browser.
    EXPECT_EQ(FundDocumentAddress(deployment, 0, "a.pdf"), "");
}

}  // namespace
