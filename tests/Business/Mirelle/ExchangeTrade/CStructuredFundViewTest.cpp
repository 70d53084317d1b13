/*
 * Tests the form that merges and splits structured funds, where the path selects the flag and the
 * wording and a valid order goes out straight after the confirmation. The tests type a fund and a
 * quantity, call OnSubmit, and compare the sent text, the confirmation or the refusal box. A sent
 * order blocks further ones until its outcome arrives. The remaining tests cover the quote that
 * follows the shown fund and the placement of the two lists that share the right side.
 */
#include "Business/Mirelle/ExchangeTrade/CStructuredFundView.h"

#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"
#include "Business/Mirelle/MarketTrade/MarketFundViewFixture.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/ReqData/SentRequestText.h"
#include "support/OrderFieldInput.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using namespace market_fund_test;
using reqdata_test::SentFieldOf;
using S = CStructuredFundView;
using StructuredView = ExchangeFundViewTest<CStructuredFundView>;

constexpr const char* kMergePath = "\\基金\\场内基金\\分级基金分拆合并\\基金合并";
constexpr const char* kSplitPath = "\\基金\\场内基金\\分级基金分拆合并\\基金分拆";

struct OrderCase {
    const char* name;
    const char* path;
    const char* caption;   // the form's label of the quantity
    const char* quantity;  // as typed
    // Only the values after the field names; the names are the same for both modes and are joined
    // on in the test.
    const char* row;       // the order's row
    const char* confirmation;
};

class StructuredOrders : public StructuredView, public ::testing::WithParamInterface<OrderCase> {};

// Checks the full submission of each mode, from the form's labels to the bytes of the order.
TEST_P(StructuredOrders, ModeSendsItsFlagAfterTheConfirmationAlone)
{
    const OrderCase& c = GetParam();
    // Signing is switched on and a first trade is due, so the missing steps below are the form's
    // own rule and not a result of the settings.
    settings.isOpenRiskTipBook = "1";
    firstTrade = "1";
    Open(c.path);
    EXPECT_EQ(Text(S::kQuantityCaption), c.caption);
    EXPECT_EQ(Text(S::kQuantityUnit), "份");
    Enter("150001");
    EXPECT_EQ(Text(S::kName), "上证基金");
    EXPECT_EQ(manager.Last("410410"), nullptr);  // no maximum for these orders
    Edit(S::kQuantity)->setText(c.quantity);
    const std::size_t before = manager.sent.size();
    // Nothing is queued beforehand, since the confirmation is the only question and the manager
    // answers it.
    view->OnSubmit();
    // No suitability, first-trade or signing step.
    EXPECT_EQ(manager.FunctionsFrom(before), std::vector<std::string>{"410411"});
    ASSERT_EQ(manager.confirmations.size(), 1u);
    EXPECT_EQ(manager.confirmations[0].text, c.confirmation);
    EXPECT_EQ(manager.confirmations[0].caption, "提示");
    EXPECT_EQ(manager.confirmations[0].button, "确认");
    const SentRequest* order = manager.Last("410411");
    ASSERT_NE(order, nullptr);
    // The same thirty fields as an ETF order, but risksignsno at the end stays empty because
    // nothing was signed.
    const std::string text = std::string("FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,qty,price,ordergroup,"
                                         "bankcode,creditid,creditflag,remark,targetseat,promiseno,risksno,autoflag,"
                                         "enddate,linkman,linkway,linkmarket,linksecuid,sorttype,mergematchcode,"
                                         "mergematchdate,oldorderid,prodcode,pricetype,blackflag,dzsaletype,"
                                         "risksignsno;") +
                             c.row;
    EXPECT_EQ(order->text, text);
    // 727 bytes precede the text and one zero ends it, which makes 728 on top of the text's
    // length.
    ASSERT_EQ(order->body.size(), text.size() + 728);
    EXPECT_EQ(std::string(order->body.begin() + 727, order->body.end() - 1), text);
}

// A merge carries flag 86 and a split 85. For the split the form's label and the confirmation put
// the two characters of the verb in opposite order, so the two texts are compared separately.
INSTANTIATE_TEST_SUITE_P(
    Paths, StructuredOrders,
    ::testing::Values(OrderCase{"MergeOfAThousand", kMergePath, "合并份额：", "1000",
                                "1,A123456789,880001,150001,86,1000,,0,,,,,,,,,,,,,,,,,,,,,,;",
                                "操作类型：基金合并\r\n基金代码：150001 上证基金\r\n合并份额：1000 份\r\n"
                                "股东代码：A123456789\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）"},
                      // The split's amount is yuan in the confirmation only.
                      OrderCase{"SplitOfTwelve", kSplitPath, "拆分份额：", "12",
                                "1,A123456789,880001,150001,85,12,,0,,,,,,,,,,,,,,,,,,,,,,;",
                                "操作类型：基金分拆\r\n基金代码：150001 上证基金\r\n分拆份额：12 元\r\n"
                                "股东代码：A123456789\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StructuredCheckCase {
    const char* name;
    const char* path;
    const char* code;
    // Whether the lookup gets its answer; without one even a complete code counts as unknown.
    bool answered;
    const char* quantity;
    const char* text;
};

class StructuredChecks : public StructuredView, public ::testing::WithParamInterface<StructuredCheckCase> {};

// One wrong input per case, each ending in a single box before the confirmation is reached.
TEST_P(StructuredChecks, FormChecksRefuseWithTheirTexts)
{
    const StructuredCheckCase& c = GetParam();
    Open(c.path);
    // Enter also delivers the security, while setText leaves the lookup open.
    if (c.answered)
        Enter(c.code);
    else
        Edit(S::kCode)->setText(c.code);
    Edit(S::kQuantity)->setText(c.quantity);
    presenter.AnswerNextBox(IDOK);
    view->OnSubmit();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, c.text);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_TRUE(manager.confirmations.empty());
}

// The code is tried empty, one digit short and unanswered, then the quantity as text and as 0.9,
// which holds no whole share and so gets the same kind of refusal as no quantity.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructuredChecks,
    ::testing::Values(StructuredCheckCase{"NoCode", kMergePath, "", false, "100", "请输入基金代码！"},
                      StructuredCheckCase{"FiveDigits", kMergePath, "15000", false, "100", "请输入完整的基金代码！"},
                      StructuredCheckCase{"Unanswered", kMergePath, "150001", false, "100", "请输入正确的基金代码！"},
                      StructuredCheckCase{"MergeAbc", kMergePath, "150001", true, "abc", "请输入合并份额！"},
                      StructuredCheckCase{"SplitBelowOne", kSplitPath, "150001", true, "0.9", "请输入拆分份额！"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StructuredConfirmCase {
    const char* name;
    int answer;
    bool sends;
};

class StructuredConfirm : public StructuredView, public ::testing::WithParamInterface<StructuredConfirmCase> {};

// No outcome is delivered here, so after a confirmed order the submit stays disabled, while the
// two other answers leave it enabled. The fields keep their content in all three cases.
TEST_P(StructuredConfirm, OnlyAConfirmedOrderGoesAndAnUnconfirmedOneKeepsTheForm)
{
    const StructuredConfirmCase& c = GetParam();
    manager.confirmAnswer = c.answer;
    Open(kMergePath);
    Enter("150001");
    Edit(S::kQuantity)->setText("1000");
    view->OnSubmit();
    ASSERT_EQ(manager.confirmations.size(), 1u);
    EXPECT_EQ(manager.Last("410411") != nullptr, c.sends);
    EXPECT_EQ(Item(S::kSubmit)->isEnabled(), !c.sends);
    EXPECT_EQ(Text(S::kCode), "150001");
    EXPECT_EQ(Text(S::kName), "上证基金");
    EXPECT_EQ(Text(S::kQuantity), "1000");
}

INSTANTIATE_TEST_SUITE_P(Answers, StructuredConfirm,
                         ::testing::Values(StructuredConfirmCase{"Confirmed", 1, true},
                                           StructuredConfirmCase{"Cancelled", 2, false},
                                           StructuredConfirmCase{"DialogFailed", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A complete fund starts exactly one quote request, and a shortened code takes the name and the
// price panel's content away again.
TEST_F(StructuredView, QuoteRunsWhileAFundIsShownAndANewCodeKeepsTheQuantity)
{
    Open(kSplitPath);
    // Counts afresh on each call, so the same expression serves before and after the code is
    // entered.
    auto quotes = [&] {
        return std::count_if(manager.sent.begin(), manager.sent.end(),
                             [](const SentRequest& r) { return r.code == RequestKindQuote; });
    };
    // Taken after opening, so that a quote requested by the opening itself would not be counted.
    const auto before = quotes();
    Enter("150001");
    EXPECT_EQ(quotes(), before + 1);
    Edit(S::kQuantity)->setText("300");
    // Five digits no longer name a fund; the quantity of 300 has to survive the change.
    Edit(S::kCode)->setText("15000");
    EXPECT_EQ(Text(S::kName), "");
    EXPECT_EQ(Text(S::kQuantity), "300");
    EXPECT_EQ(manager.panel->calls.back(), "clear");
}

// Resizes the form twice and checks that the lists fill the right side without a gap or an
// overlap.
TEST_F(StructuredView, ListsShareTheRightSideSixtyToForty)
{
    Open(kMergePath);
    // The second list takes up its place although it has neither columns nor rows.
    auto* second = Item<CMgListCtrlBase>(S::kSecondList);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetColumnCount(), 0);
    EXPECT_EQ(second->GetItemCount(), 0);
    QWidget* holdings = CWidgetWnd::WidgetOf(view->HoldingsList());
    for (const QSize size : {QSize(1000, 480), QSize(900, 701)}) {
        view->MoveWindow(0, 0, size.width(), size.height());
        const QRect list = holdings->geometry();
        const QRect below = second->geometry();
        // The top is read from the holdings list itself, so the check does not depend on the
        // height of what stands above it.
        const int remaining = size.height() - list.top();
        EXPECT_EQ(list.height(), static_cast<int>(std::lround(remaining * 0.6))) << size.height();
        // QRect's bottom is the last row inside the rectangle, so the next list starts one below
        // it.
        EXPECT_EQ(below.top(), list.bottom() + 1);
        // The second list takes the rest instead of a rounded 40 percent, so it ends on the last
        // row whatever the rounding did.
        EXPECT_EQ(below.bottom(), size.height() - 1);
        EXPECT_EQ(below.left(), list.left());
        EXPECT_EQ(below.width(), list.width());
        EXPECT_TRUE(second->isVisible());
    }
}

// Sixty percent of 101 is 60.6, rounded to 61. The second list then starts at 2 + 61 = 63 and gets
// the remaining 101 - 61 = 40.
TEST(StructuredListsPlacement, SplitsTheAreaAtSixtyPercentRounded)
{
    const auto lists = exchange_order::PlaceStructuredLists(QRect(300, 2, 500, 101));
    EXPECT_EQ(lists.holdings, QRect(300, 2, 500, 61));
    EXPECT_EQ(lists.second, QRect(300, 63, 500, 40));
}

// The quantity typed, pasted and set with the bad inputs: what the field keeps, then the
// submit's box with nothing sent, or the exact "qty" of the one order.
TEST_F(StructuredView, TheQuantityTakesOnlyWholeNumbersAndTheOrderCarriesWhatWasRead)
{
    using namespace order_field_test;
    Open(kMergePath);
    Enter("150001");
    // The first text answers a quantity that reads as 0, the second one that is out of range.
    ExpectQuantityTable(kQuantityInputs, QuantityOutcomes("qty", "请输入合并份额！", "委托数量超出允许范围！"),
                        "合并份额：", "份", false);
}

// Covers a double press and the release of the block when the order is refused.
TEST_F(StructuredView, TwoPressesBeforeTheAnswerSendOneOrder)
{
    // Counts over the whole session, so an extra order from any of the presses shows up.
    const auto orders = [this] {
        const std::vector<std::string> sent = manager.FunctionsFrom(0);
        return std::count(sent.begin(), sent.end(), "410411");
    };
    Open(kMergePath);
    Enter("150001");
    Edit(S::kQuantity)->setText("1000");
    view->OnSubmit();
    view->OnSubmit();
    ASSERT_EQ(orders(), 1);
    presenter.AnswerNextBox(IDOK);
    // The error must carry the id of the sent order, as that is how it finds the request it
    // answers.
    Deliver(*reqdata_test::ErrorAnswer(manager.Last("410411")->id, view->GetSafeHwnd(), "份额不足"));
    view->OnSubmit();
    // The second press was dropped and not held back: the first and third presses alone make up
    // the 2.
    EXPECT_EQ(orders(), 2);
}

}  // namespace
