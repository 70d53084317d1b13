/*
 * Checks the fall-back calculator in two steps: first the lines and verdicts that
 * CalcDownRateLines makes from given values, then the conditions under which the sell editor opens
 * the calculator at all. FixedCheck answers the questions about the condition with preset numbers,
 * so the text can be tested apart from the real range rules.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgCalcDownRate.h"

#include "Business/Pentrix/ConditionalOrder/Editing/IDownPolicyCheck.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace sell_editor_test;

// As constructed it describes a complete condition of type 3 with every range met; tests overwrite
// single answers.
class FixedCheck final : public IDownPolicyCheck {
public:
    int type = 3;
    int complete = 1;
    int range[4] = {1, 1, 1, 1};
    int GetPolicyType() override { return type; }
    int HasCompleteInput() override { return complete; }
    int CheckRange1() override { return range[0]; }
    int CheckRange2() override { return range[1]; }
    int CheckRange3() override { return range[2]; }
    int CheckRange4() override { return range[3]; }
};

// "text|value|verdict" per line.
std::vector<std::string> Rendered(const std::vector<SCalcLine>& lines)
{
    std::vector<std::string> out;
    for (const SCalcLine& line : lines)
        out.push_back(line.text + "|" + line.value + "|" + line.verdict);
    return out;
}

TEST(FallBackCalculator, LinesAndVerdictsPerConditionType)
{
    // All four percentages differ, so a value printed in the wrong row shows up.
    const SCalcValues values{2, "60分钟", 20.0, 37.5, 12.25, 5.0};
    const std::string head[] = {"卖出类型：60分钟线||", "根据您填写的买入成本以及基准区间最高价计算得出的：||"};
    struct Case {
        const char* name;
        int type, complete;
        int range[4];
        std::vector<std::string> rows;  // after the two head lines
    };
    // The condition type picks the rows and the range answers pick the marks. For type 5 the
    // answers 1, 0, 1 give met, not met, met in row order, and one unmet row is enough to turn the
    // closing line. With incomplete input the values still appear, but the verdicts stay empty.
    const Case cases[] = {
        {"fallBack1Met",
         3,
         1,
         {1, 1, 1, 0},
         {"区间最大涨幅：|20.00%|（已符合√）", "当前行情回落幅度：|37.50%|（已符合√）",
          "区间涨幅（相对于买入成本）：|5.00%|（已符合√）", "当前符合回落卖出1条件||"}},
        {"fallBack2HasNoFallBackRow",
         4,
         1,
         {1, 0, 0, 0},
         {"区间最大涨幅：|20.00%|（已符合√）", "区间涨幅（相对于买入成本）：|5.00%|（未符合×）",
          "当前不符合回落卖出2条件||"}},
        {"fallBack3FromTheHigh",
         5,
         1,
         {1, 0, 1, 0},
         {"区间最大涨幅：|20.00%|（已符合√）", "当前跌幅(相对于区间最高价)：|12.25%|（未符合×）",
          "区间涨幅（相对于买入成本）：|5.00%|（已符合√）", "当前不符合回落卖出3条件||"}},
        {"extendedIncomplete",
         6,
         0,
         {0, 0, 0, 0},
         {"区间最大涨幅：|20.00%|", "当前行情回落幅度：|37.50%|", "区间涨幅（相对于买入成本）：|5.00%|",
          "请填写相关数值后再查看本界面||"}},
    };
    for (const Case& c : cases) {
        FixedCheck check;
        check.type = c.type;
        check.complete = c.complete;
        std::copy(std::begin(c.range), std::end(c.range), check.range);
        std::vector<std::string> expected(std::begin(head), std::end(head));
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(Rendered(CalcDownRateLines(values, check)), expected) << c.name;
    }
    // Sell type 2 has 线 added to its text, while the text of type 0 is shown as it is.
    SCalcValues daily = values;
    daily.sellType = 0;
    daily.sellTypeText = "日线";
    FixedCheck check;
    EXPECT_EQ(CalcDownRateLines(daily, check).front().text, "卖出类型：日线");
}

class SellEditorCalculator : public SellEditorFixture {};

TEST_F(SellEditorCalculator, OpensOnlyWithCostRangeHighAndAQuote)
{
    struct Case {
        const char* cost;
        const char* high;
        float last;
        const char* refusal;  // nullptr: the calculator opens
    };
    // Each refused case passes the checks before it, so the expected text also fixes their order:
    // cost, range high, their relation, then the quote. A last price of 0 counts as no quote.
    const Case cases[] = {
        {"", "12.00", 11.0f, "请输入买入成本！"},
        {"10.00", "", 11.0f, "请输入基准区间最高价！"},
        {"10.00", "9.00", 11.0f, "基准区间最高价不能小于买入成本！"},
        {"10.00", "12.00", 0.0f, "暂时无法获取到当前行情价格！"},
        {"10.00", "12.00", 11.0f, nullptr},
    };
    for (const Case& c : cases) {
        SPolicyGroup group = SellGroup("600000");
        data.lastPrices["600000"] = c.last;
        FixedCheck check;
        bool opened = false;
        Run(group, 0, 1, [&](CDlgSellPolicy& d) {
            d.SetDlgItemText(CDlgSellPolicy::kBuyCostId, c.cost);
            d.SetDlgItemText(CDlgSellPolicy::kRangeHighId, c.high);
            // The answer must be queued first, because the box or the calculator opens inside
            // OpenFallbackCalculator and waits there.
            if (c.refusal != nullptr)
                presenter.AnswerNextBox(IDOK);
            else
                presenter.RunNextDialog([&](CDialog& calc) {
                    opened = calc.GetWindowText() == "提示";
                    calc.EndDialog(IDOK);
                    return IDOK;
                });
            d.OpenFallbackCalculator(&check);
        });
        EXPECT_EQ(opened, c.refusal == nullptr) << c.cost << "/" << c.high;
        if (c.refusal != nullptr) {
            // Guards the call to back(), which is undefined on an empty list.
            ASSERT_FALSE(presenter.Boxes().empty());
            EXPECT_EQ(presenter.Boxes().back().text, c.refusal);
        }
    }
}

}  // namespace
