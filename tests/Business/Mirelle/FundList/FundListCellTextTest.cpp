// The fund lists' cell texts: every rule of both rule tables, on its paths and off them, the
// header row, the risk-level lists' two rows, and the two view-specific converters.
#include "Business/Mirelle/FundList/FundListCellText.h"

#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Business/Mirelle/FundList/IFundDataOutput.h"
#include "Business/Mirelle/FundList/MirelleListTestManager.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// The converters choose their rules by comparing the menu path, so the same key can give different
// texts on different paths. These constants cover paths on which a rule applies and paths on which
// it does not.
constexpr const char* kOrdersMenu = "\\基金\\场外基金\\场外基金查询\\基金委托查询";
constexpr const char* kCoolingOff = "\\基金\\场外基金\\场外基金查询\\基金冷静期查询";
constexpr const char* kOtcTrades = "\\基金\\场外基金\\场外基金查询\\基金成交查询";
constexpr const char* kAccountsMenu = "\\基金\\场外基金\\基金开户信息\\基金账号";
constexpr const char* kCompaniesMenu = "\\基金\\场外基金\\基金开户信息\\基金公司";
constexpr const char* kShares = "\\基金\\场外基金\\场外基金查询\\基金份额查询";
constexpr const char* kDividend = "\\基金\\场外基金\\基金分红设置";
constexpr const char* kContracts = "\\基金\\资管产品电子合同\\电子合同查询";
constexpr const char* kContractStateMenu = "\\基金\\资管产品电子合同\\电子合同状态查询";
constexpr const char* kSigning = "\\基金\\资管产品电子合同\\电子合同签署";
constexpr const char* kExOrders = "\\基金\\场内基金\\场内基金查询\\当日委托查询";
constexpr const char* kExOrderHistory = "\\基金\\场内基金\\场内基金查询\\历史委托查询";
constexpr const char* kExTradesMenu = "\\基金\\场内基金\\场内基金查询\\当日成交查询";
constexpr const char* kExTradeHistory = "\\基金\\场内基金\\场内基金查询\\历史成交查询";
// Two menu entries, one under funds and one under stocks, share the two-line risk display, so
// tests of it run over both.
constexpr const char* kFundRisk = "\\基金\\客户风险级别查询";
constexpr const char* kStockRisk = "\\股票\\客户风险级别查询";

// Stands in for a view with plain fields that a test sets directly, so cell texts can be checked
// without a window or a request.
class FakeOutput final : public IFundDataOutput {
public:
    // A null table stands for a view that has not been answered yet. The switch is separate from
    // the table, so a test can take the table away and bring it back unchanged.
    const CTextTable* GetDataTable() const override { return hasTable ? &table : nullptr; }
    const std::vector<SListColItem>& GetColumnItems() const override { return columns; }
    const char* GetMenuPath() const override { return path.c_str(); }
    // An unknown code gives an empty name. The search ignores case: the company is stored as ef
    // and a row holding EF still finds it.
    std::string GetFundCompanyName(const char* code) const override
    {
        return LookUpInTable(companies, "fund_company", code, "exchange_name");
    }

    void Load(const std::string& tableText)
    {
        ASSERT_TRUE(table.Parse(plat::Utf8ToGbk(tableText))) << tableText;
        // The view remembers where its columns lie in the table. The table object stays the same
        // when it is parsed again, so nothing else would tell it that the positions are out of
        // date.
        ForgetCellIndex();
    }

    CTextTable table;
    CTextTable companies;
    std::vector<SListColItem> columns;
    std::string path;
    bool hasTable = true;
};

// Each test starts with a manager, empty flag maps and two known companies. One company code is in
// capitals and one in small letters for the case rule.
class FundCellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is reached through a global pointer and lives in this fixture, so it is set
        // here and must be taken out again in TearDown before the fixture is gone.
        SetPluginManager(&manager);
        // Both flag maps outlive a single test. Without clearing them a flag for F1 left by one
        // test could change the text expected by another.
        ListViewDealFlags().clear();
        SigningViewDealFlags().clear();
        ASSERT_TRUE(view.companies.Parse(plat::Utf8ToGbk("fund_company,exchange_name;HX,华夏基金;ef,易方达;")));
    }
    void TearDown() override { SetPluginManager(nullptr); }

    // The text of the first column of row 1 over a one-column layout of key.
    std::string Cell(const char* path, const char* key, const std::string& tableText, int row = 1)
    {
        // Path, columns and table are all replaced, so calls do not affect each other. The view
        // keeps this state afterwards, and some tests go on reading from it.
        view.path = path;
        view.columns = FundColumns({key});
        view.Load(tableText);
        return GetFundListCellText(&view, row, 0);
    }

    MirelleListTestManager manager;
    FakeOutput view;
};

// One rule on one path. The names double as test suffixes, so they must be unique.
struct CellCase {
    const char* name;
    // Most keys appear with a path where the rule holds and one where it does not. opertime 093015
    // becomes 09:30:15 for on-exchange orders but stays as it is in the cooling-off list.
    const char* path;
    const char* key;
    // Some tables carry a second column because the rule reads it: nav divides marketvalue by
    // ofbal, so 2500 and 2000 give 1.2500 in place of the answered 1.0. An ofbal of 0 cannot be
    // divided by, and the answered nav stays.
    const char* table;  // a title row and one data row
    // Three outcomes must be kept apart: an empty text when a lookup finds nothing, the answered
    // value when a rule does not fit it, and the default - when the answer lacks the column.
    // Dictionary texts read as the dictionary's name, a colon and the code.
    const char* expected;
};

// Every row of both rule tables, on its path and off it.
const CellCase kCellCases[] = {
    {"statusOfFundAccounts", kAccountsMenu, "status", "status;0;", "Nzhzt:0"},
    {"statusOfOrders", kOrdersMenu, "status", "status;2;", "Ewtzt:2"},
    {"statusOfCoolingOff", kCoolingOff, "status", "status;2;", "Ewtzt:2"},
    {"statusElsewhere", kCompaniesMenu, "status", "status;1;", "Njjzt:1"},
    {"statusMissingFromTheDictionaryIsEmpty", kCompaniesMenu, "status", "status;missing;", ""},
    {"orderstatus", kOrdersMenu, "orderstatus", "orderstatus;3;", "Ewtzt:3"},
    {"sex", kAccountsMenu, "sex", "sex;1;", "Bkhxb:1"},
    {"investmentperiod", kAccountsMenu, "investmentperiod", "investmentperiod;1;", "Ntzqx:1"},
    {"investmenttype", kAccountsMenu, "investmenttype", "investmenttype;1;", "Ntzpz:1"},
    {"exincometype", kAccountsMenu, "exincometype", "exincometype;1;", "Bsdxyqsy:1"},
    {"risklevelOffTheRiskPaths", kAccountsMenu, "risklevel", "risklevel;4;", "Bkhfxjb:4"},
    {"ectypeOne", kContracts, "ectype", "ectype;1;", "电子合同"},
    {"ectypeTwo", kContracts, "ectype", "ectype;2;", "纸质合同"},
    {"ectypeThree", kContracts, "ectype", "ectype;3;", "证券业务电子签名约定书"},
    {"ectypeOtherNumberKeepsValue", kContracts, "ectype", "ectype;7;", "7"},
    {"ectypeOffItsPath", kContractStateMenu, "ectype", "ectype;1;", "1"},
    {"opertimeSixDigits", kExOrders, "opertime", "opertime;093015;", "09:30:15"},
    {"opertimeEightDigits", kExOrderHistory, "opertime", "opertime;09301500;", "09:30:15"},
    {"opertimeFiveDigitsUnchanged", kExOrders, "opertime", "opertime;93015;", "93015"},
    {"opertimeAlreadyFormatted", kExOrders, "opertime", "opertime;14:30:00;", "14:30:00"},
    {"opertimeOfOtcOrders", kOrdersMenu, "opertime", "opertime;090100;", "09:01:00"},
    {"opertimeOffItsPaths", kCoolingOff, "opertime", "opertime;093015;", "093015"},
    {"matchtimeSixDigits", kExTradesMenu, "matchtime", "matchtime;143000;", "14:30:00"},
    {"matchtimeOfHistory", kExTradeHistory, "matchtime", "matchtime;093000;", "09:30:00"},
    {"matchtimeOtherLength", kExTradesMenu, "matchtime", "matchtime;93000;", "93000"},
    {"matchtimeOffItsPaths", kExOrders, "matchtime", "matchtime;143000;", "143000"},
    {"bsflag", kExOrders, "bsflag", "bsflag;B;", "买入"},
    {"cancelflagT", kExOrders, "cancelflag", "cancelflag;T;", "撤单"},
    {"cancelflagLowerT", kExOrders, "cancelflag", "cancelflag;t;", "撤单"},
    {"cancelflagF", kExOrders, "cancelflag", "cancelflag;F;", "正常"},
    {"cancelflagEmpty", kExOrders, "cancelflag", "cancelflag,x;,1;", "正常"},
    {"tanameOfOrders", kOrdersMenu, "taname", "taname,tacode;raw,HX;", "华夏基金"},
    {"tanameIgnoresCase", kCoolingOff, "taname", "taname,tacode;raw,EF;", "易方达"},
    {"tanameOfShares", kShares, "taname", "taname,tacode;raw,HX;", "华夏基金"},
    {"tanameOfDividend", kDividend, "taname", "taname,tacode;raw,HX;", "华夏基金"},
    {"tanameUnknownCompanyIsEmpty", kOrdersMenu, "taname", "taname,tacode;raw,ZZ;", ""},
    {"tanameWithoutTacodeKeepsRaw", kOrdersMenu, "taname", "taname,x;raw,1;", "raw"},
    {"tanameWithoutEitherKeepsDefault", kOrdersMenu, "taname", "x;1;", "-"},
    {"tanameOffItsPaths", kCompaniesMenu, "taname", "taname,tacode;raw,HX;", "raw"},
    {"navOfShares", kShares, "nav", "nav,marketvalue,ofbal;1.0,2500,2000;", "1.2500"},
    {"navOfDividend", kDividend, "nav", "nav,marketvalue,ofbal;1.0,300,100;", "3.0000"},
    {"navWithOfbalZeroKeepsRaw", kShares, "nav", "nav,marketvalue,ofbal;1.0500,2500,0;", "1.0500"},
    {"navWithOfbalZeroAndNoNavKeepsDefault", kShares, "nav", "marketvalue,ofbal;2500,0;", "-"},
    {"navOffItsPaths", kOrdersMenu, "nav", "nav,marketvalue,ofbal;1.0,2500,2000;", "1.0"},
    {"orderstatusOfTodaysTrades", kExTradesMenu, "orderstatus", "orderstatus,matchtype;0,1;", "撤单成交"},
    {"orderstatusWithoutMatchtype", kExTradesMenu, "orderstatus", "orderstatus;0;", "Ewtzt:0"},
    {"remarkOfTodaysTrades", kExTradesMenu, "remark", "remark,market;x,1;", "上海A股"},
    {"remarkOfAnUnknownMarket", kExTradesMenu, "remark", "remark,market;x,9;", ""},
    {"remarkOffItsPath", kExTradeHistory, "remark", "remark,market;x,1;", "x"},
    // The OTC orders' and trades' amounts and shares: one figure, one text, whatever the
    // counter wrote.
    {"orderqtyWhole", kOrdersMenu, "orderqty", "orderqty;0;", "0.00"},
    {"orderqtyTwoDecimals", kOrdersMenu, "orderqty", "orderqty;0.00;", "0.00"},
    {"orderqtyOneDecimal", kOrdersMenu, "orderqty", "orderqty;100.5;", "100.50"},
    {"orderqtyThreeDecimalsRounded", kOrdersMenu, "orderqty", "orderqty;5000.126;", "5000.13"},
    {"orderamtOfOrders", kOrdersMenu, "orderamt", "orderamt;1010;", "1010.00"},
    {"orderamtOfCoolingOff", kCoolingOff, "orderamt", "orderamt;3000.0;", "3000.00"},
    {"matchqtyOfOtcTrades", kOtcTrades, "matchqty", "matchqty;998;", "998.00"},
    {"matchamtOfOtcTrades", kOtcTrades, "matchamt", "matchamt;1000.5;", "1000.50"},
    {"orderqtyEmptyStaysEmpty", kOrdersMenu, "orderqty", "orderqty,x;,1;", ""},
    {"orderqtyNotANumberKeepsValue", kOrdersMenu, "orderqty", "orderqty;--;", "--"},
    {"orderqtyWithoutValueKeepsDefault", kOrdersMenu, "orderqty", "x;1;", "-"},
    {"orderqtyOfExchangeOrdersAsAnswered", kExOrders, "orderqty", "orderqty;100;", "100"},
    {"matchqtyOfExchangeTradesAsAnswered", kExTradesMenu, "matchqty", "matchqty;300;", "300"},
};

class FundCellRules : public FundCellFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(FundCellRules, GiveTheirText)
{
    const CellCase& c = GetParam();
    // The default row 1 is the first data row, since row 0 holds the titles.
    EXPECT_EQ(Cell(c.path, c.key, c.table), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundCellRules, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FundCellFixture, MatchTypeNamesEveryKindAndOrdinaryForTheRest)
{
    const std::pair<char, const char*> kinds[] = {{'0', "普通成交"}, {'1', "撤单成交"}, {'2', "废单"},
                                                  {'3', "内部撤单"}, {'4', "撤单废单"}, {'9', "普通成交"},
                                                  {'\0', "普通成交"}};
    // The 9 and the zero character are kinds without a name of their own. A zero character is also
    // what the first character of an empty C string gives. The kind is printed as a number,
    // because a zero character would not be readable in a failure message.
    for (const auto& [kind, name] : kinds)
        EXPECT_EQ(GetMatchTypeName(kind), name) << static_cast<int>(kind);
}

TEST_F(FundCellFixture, HeaderRowGivesTitlesInRangeOnly)
{
    view.path = kOrdersMenu;
    view.columns = FundColumns({"a", "b"});
    view.Load("a,b;1,2;");
    // Titles come from the column layout and not from the answer, so they read Ta and Tb and not a
    // and b.
    EXPECT_EQ(GetFundListCellText(&view, 0, 0), "Ta");
    EXPECT_EQ(GetFundListCellText(&view, 0, 1), "Tb");
    // With two columns, 2 is the first index past the end. Both it and -1 must give an empty text
    // and not reach into the column list.
    EXPECT_EQ(GetFundListCellText(&view, 0, 2), "");
    EXPECT_EQ(GetFundListCellText(&view, 0, -1), "");
}

TEST_F(FundCellFixture, NothingWithoutViewTableManagerOrRow)
{
    EXPECT_EQ(GetFundListCellText(nullptr, 0, 0), "");
    // The table has one data row, so row 2 is past its end. This call also sets up the path, the
    // column and the table that the checks below use.
    EXPECT_EQ(Cell(kOrdersMenu, "a", "a;1;", 2), "");
    EXPECT_EQ(GetFundListCellText(&view, 1, 5), "");
    view.hasTable = false;
    EXPECT_EQ(GetFundListCellText(&view, 1, 0), "");
    view.hasTable = true;
    // Data cells need the manager and turn empty without it. The title row does not, so it is
    // still given.
    SetPluginManager(nullptr);
    EXPECT_EQ(GetFundListCellText(&view, 1, 0), "");
    EXPECT_EQ(GetFundListCellText(&view, 0, 0), "Ta");
}

TEST_F(FundCellFixture, ATableReplacedBehindTheViewIsReadByItsNewColumns)
{
    // The column b lies at position 1 in this table and its place is now remembered.
    EXPECT_EQ(Cell(kOrdersMenu, "b", "a,b;1,2;"), "2");
    // The same table object parsed again with its columns in another order.
    ASSERT_TRUE(view.table.Parse("b,a,c;3,4,5;"));
    view.ForgetCellIndex();
    // After the new parse b lies at position 0 and holds 3. A remembered position 1 would give 4,
    // the value of a.
    EXPECT_EQ(GetFundListCellText(&view, 1, 0), "3");
}

TEST_F(FundCellFixture, DealStatesComeFromTheListViewsFlags)
{
    // Flags 0, 1 and 2 have texts. F4 has a flag without a text and F9 has no flag at all, and
    // both keep the answered value.
    ListViewDealFlags() = {{"F1", "0"}, {"F2", "1"}, {"F3", "2"}, {"F4", "7"}};
    const std::pair<const char*, const char*> rows[] = {
        {"F1", "待核对"}, {"F2", "核对通过"}, {"F3", "核对需补正"}, {"F4", "raw"}, {"F9", "raw"}};
    // The signing path is included because this converter reads the list view's flags there too;
    // the signing view's own flags are used by GetECSignCellText.
    for (const char* path : {kContractStateMenu, kSigning})
        for (const auto& [fund, text] : rows)
            EXPECT_EQ(Cell(path, "statusexplan", std::string("statusexplan,ofcode;raw,") + fund + ";"), text)
                << path << " " << fund;
    // A fund absent from the flags and a row without the column show the column's default.
    EXPECT_EQ(Cell(kContractStateMenu, "statusexplan", "ofcode;F9;"), "-");
    // F1 has a flag, but the rule does not apply on this path, so the answered value is shown.
    EXPECT_EQ(Cell(kContracts, "statusexplan", "statusexplan,ofcode;raw,F1;"), "raw");
}

TEST_F(FundCellFixture, StoringDealFlagsReplacesTheMapAndSkipsRowsWithoutFund)
{
    // The old entry is there to show that storing replaces the map. If the new flags were merely
    // added, OLD would survive and a fund could keep a state the counter no longer reports.
    ListViewDealFlags() = {{"OLD", "1"}};
    CTextTable answer;
    ASSERT_TRUE(answer.Parse("fundcode,dealflag;F1,2;F2,0;"));
    StoreDealFlags(ListViewDealFlags(), answer);
    EXPECT_EQ(ListViewDealFlags(), (FundDealFlagMap{{"F1", "2"}, {"F2", "0"}}));
}

TEST_F(FundCellFixture, RiskLevelListsShowTheirOneRowAsTypeAndScore)
{
    for (const char* path : {kFundRisk, kStockRisk}) {
        view.path = path;
        view.columns = FundColumns({"infotype", "risklevel", "remark"});
        // The answer has its own risklevel and remark columns, with 3 and note. On these paths
        // neither is shown: risklevel takes the rating name in row 1 and the score in row 2, and
        // remark is empty.
        view.Load("RATING_LVL_NAME,SURVEY_SCORE,risklevel,remark;稳健型,55,3,note;");
        EXPECT_EQ(GetFundListCellText(&view, 1, 0), "当前风险评价类型") << path;
        EXPECT_EQ(GetFundListCellText(&view, 1, 1), "稳健型") << path;
        EXPECT_EQ(GetFundListCellText(&view, 1, 2), "") << path;
        EXPECT_EQ(GetFundListCellText(&view, 2, 0), "当前风险评价得分") << path;
        EXPECT_EQ(GetFundListCellText(&view, 2, 1), "55") << path;
        EXPECT_EQ(GetFundListCellText(&view, 2, 2), "") << path;
        // Row 2 exists here although the answer has a single data row, but the display ends with
        // it, so row 3 is empty.
        EXPECT_EQ(GetFundListCellText(&view, 3, 0), "") << path;
    }
    // Elsewhere a second row beyond the answer is nothing.
    EXPECT_EQ(Cell(kOrdersMenu, "infotype", "infotype;x;", 2), "");
}

TEST_F(FundCellFixture, SigningCellsUseTheirOwnFlagsAndDictionaries)
{
    view.path = kSigning;
    view.columns = FundColumns({"status", "statusexplan", "orderstatus", "ofname"});
    view.Load("status,statusexplan,orderstatus,ofcode;1,raw,2,F1;1,raw,2,F2;");
    // F1 is flagged in one map and F2 in the other. Row 1 must find its flag, and row 2 must show
    // raw, which proves that this converter does not read the list view's map.
    SigningViewDealFlags() = {{"F1", "1"}};
    ListViewDealFlags() = {{"F2", "2"}};
    EXPECT_EQ(GetECSignCellText(&view, 0, 1), "Tstatusexplan");
    EXPECT_EQ(GetECSignCellText(&view, 1, 0), "Njjzt:1");
    EXPECT_EQ(GetECSignCellText(&view, 1, 1), "核对通过");
    // orderstatus has no dictionary in this converter, so the plain 2 is shown where the list
    // converter would give Ewtzt:2.
    EXPECT_EQ(GetECSignCellText(&view, 1, 2), "2");
    // The answer has no ofname column, so the column's default is shown.
    EXPECT_EQ(GetECSignCellText(&view, 1, 3), "-");
    EXPECT_EQ(GetECSignCellText(&view, 2, 1), "raw");
    EXPECT_EQ(GetECSignCellText(&view, 3, 1), "");
}

// Each result contains the code it was asked for, so a wrong code passed by the converter shows up
// in the cell text.
class PlanNames final : public IFundPlanNames {
public:
    std::string TaAccountOf(const char* tacode) const override { return std::string("TA-") + tacode; }
    std::string FundNameOf(const char* ofcode) const override { return std::string("基金") + ofcode; }
};

TEST_F(FundCellFixture, PlanCellsNameModesFlagsAndFillWhatTheAnswerLacks)
{
    view.path = "\\基金\\基金定投";
    view.columns = FundColumns({"actionmode", "dealflag", "taname", "taacc", "ofname"});
    // Row 1 and row 2 use known codes, row 3 uses 9 and 8, which have no name. The columns taname,
    // taacc and ofname are absent from the answer and are filled by way of tacode and ofcode.
    view.Load("actionmode,dealflag,tacode,ofcode;0,1,HX,F1;3,2,ZZ,F2;9,8,HX,F3;");
    const PlanNames names;
    // An unknown mode or flag gets a text of its own, while the unknown company ZZ gives an empty
    // name. Its account is still filled, because that comes from PlanNames and not from the
    // company table.
    const std::vector<std::vector<std::string>> expected = {
        {"每月", "处理成功", "华夏基金", "TA-HX", "基金F1"},
        {"每周", "处理失败", "", "TA-ZZ", "基金F2"},
        {"未知", "未知", "华夏基金", "TA-HX", "基金F3"},
    };
    // Rows start at 1 because row 0 holds the titles, hence the row - 1 when reading the expected
    // texts.
    for (int row = 1; row <= 3; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(GetFundAIPCellText(&view, &names, row, col), expected[row - 1][col]) << row << "," << col;
    EXPECT_EQ(GetFundAIPCellText(&view, &names, 0, 4), "Tofname");
    EXPECT_EQ(GetFundAIPCellText(&view, &names, 4, 0), "");
}

}  // namespace
