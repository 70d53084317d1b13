// The sell-condition editor against the trading-server peer over a logged-in channel, with the
// conditional-order data downloaded: the security, its quote and its available holding for a
// Shanghai, a Shenzhen and a risk-flagged Shanghai security.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/EndToEnd/PolicyDataFlowFixture.h"
#include "support/Waits.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using policy_server_test::kTue;

// Builds a one-row answer: the column names, then the values in the same order, with type and
// level fixed at 0. For market 1 and code 600000 the row reads "1,600000,<name>,0,0;".
std::string SecurityAnswer(const char* market, const char* code, const char* name)
{
    return std::string("FUN=410203&TBL_OUT=market,stkcode,stkname,stktype,stklevel;") + market + "," + code + "," +
           name + ",0,0;";
}

// The peer's data for the three securities. The expected values in the test's case table are taken
// from here, so a change on one side needs the same change on the other.
peers::trading::STradingServerPeerOptions EditorOptions()
{
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = kyvern_test::RigFixtures();
    options.fixtures.policyStaticCodes = 3;
    // This answer gives 600000 an available quantity of 1000 and the next one gives 600. The test
    // expects 600, so reading the holding from the wrong answer would show. 600002 has a row in
    // the second answer alone.
    options.fixtures.answers["410503"] =
        "FUN=410503&TBL_OUT=stkcode,stkavl,lastprice,poststr;600000,1000,10.80,h1;000001,500,11.90,h2;";
    options.fixtures.answers["410504"] = "FUN=410504&TBL_OUT=moneytype,stkcode,stkavl;0,600000,600;0,000001,400;"
                                         "0,600002,200;";
    // The part after the @ is the security code, so the same function returns a different row for
    // each code asked about.
    options.fixtures.answers["410203@600000"] = SecurityAnswer("1", "600000", "浦发银行");
    options.fixtures.answers["410203@000001"] = SecurityAnswer("0", "000001", "平安银行");
    options.fixtures.answers["410203@600002"] = SecurityAnswer("1", "600002", "风险警示");
    // The third number of each quote is the second price that the test expects: 10.95, 11.40 and
    // 3.18.
    options.fixtures.quotes["600000"] = {10.48f, 10.52f, 10.95f, {10.53f}, {10.52f}, {}, {}};
    options.fixtures.quotes["000001"] = {11.25f, 11.20f, 11.40f, {11.21f}, {11.20f}, {}, {}};
    options.fixtures.quotes["600002"] = {3.10f, 3.05f, 3.18f, {3.06f}, {3.05f}, {}, {}};
    return options;
}

// Makes a stored-looking group of one item dated kTue, the day for which the quote may raise the
// range high.
SPolicyGroup GroupOf(const char* code)
{
    SPolicyGroup group;
    group.Set(policy_group_field::kGroupNo, 1);
    group.Set(policy_group_field::kDirection, WORD{1});
    group.Set(policy_group_field::kTradeDate, kTue);
    STradeSignalItem item;
    item.Set(signal_item_field::kTradeDate, kTue);
    item.SetText(signal_item_field::kStockCode, code);
    item.Set(stock_sell_field::kSellQty, std::int64_t{1000});
    item.Set(stock_sell_field::kBuyCostPrice, std::int64_t{100000});
    // 105000 in ten-thousandths is 10.5. A second price of 10.95 or 11.40 lifts the range high to
    // that price, while 3.18 is lower and leaves 10.5 in place.
    item.Set(stock_sell_field::kBaseRangeHighPrice, std::int64_t{105000});
    (void)group.AddItem(item);
    return group;
}

// Returns the item data in display order, so comparing the vectors checks the order of the modes
// as well as their presence. The id must belong to a combo box.
std::vector<int> ModesOf(CDialog& d, int id)
{
    std::vector<int> modes;
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    for (int i = 0; i < combo->count(); ++i)
        modes.push_back(combo->itemData(i).toInt());
    return modes;
}

class SellEditorFlow : public PolicyDataFlowFixture {
protected:
    SellEditorFlow() : PolicyDataFlowFixture(EditorOptions()) {}

    void SetUp() override
    {
        PolicyDataFlowFixture::SetUp();
        // The editor's data source is built on the downloaded data, so a complete download,
        // reported as 1, comes first; on failure the progress text tells where it stopped.
        ASSERT_EQ(data->RequestAllDataNeeded(), 1) << data->ProgressWindow()->Text();
        source = std::make_unique<CSellEditorData>(*data, calendar, settings);
    }
    void TearDown() override
    {
        // The source was built on the data manager, so it goes before the base teardown destroys
        // that manager.
        source.reset();
        PolicyDataFlowFixture::TearDown();
    }

    std::unique_ptr<CSellEditorData> source;
};

// Runs the editor once per security, with a fresh group and a fresh editor each time.
TEST_F(SellEditorFlow, SecurityQuoteAndHoldingOfEachMarket)
{
    struct Case {
        const char* code;
        const char* name;
        std::vector<int> stopModes;
        int stopMode;  // a new group's
        const char* account;
        float secondPrice;
        const char* available;
    };
    // The Shanghai codes offer mode 40 where the Shenzhen one offers 30. The risk-flagged security
    // has the same choices as the other Shanghai code but starts on 50.
    const Case cases[] = {
        {"600000", "浦发银行", {10, 40, 50}, 40, "A100200300(沪)", 10.95f, "参考：600"},
        {"000001", "平安银行", {10, 30, 50}, 30, "0100200300(深)", 11.40f, "参考：400"},
        {"600002", "风险警示", {10, 40, 50}, 50, "A100200300(沪)", 3.18f, "参考：200"},
    };
    for (const Case& c : cases) {
        // The editor works on this group through a pointer, so the group is declared first and
        // outlives it.
        SPolicyGroup group = GroupOf(c.code);
        CDlgSellPolicy editor(&group, 0, 1, nullptr);
        editor.SetDataSource(source.get());
        presenter.RunNextDialog([&](CDialog& d) {
            // The loaded code was asked for at once; its answer finds the editor on screen.
            editor.ShowWindow(SW_SHOW);
            // Quote and holding come from separate answers, so both are awaited before the checks.
            // A timeout records a failure and goes on, so the dialog is still closed at the end.
            EXPECT_TRUE(PumpUntilOrCap([&] {
                return editor.QuoteSecondPrice() > 0.0f &&
                       d.GetDlgItemText(CDlgSellPolicy::kQuantityReferenceId) == c.available;
            })) << c.code;
            EXPECT_EQ(d.GetDlgItemText(CDlgSellPolicy::kNameId), c.name) << c.code;
            // The expected market follows from the first digit: 600000 and 600002 give '1', 000001
            // gives '0'.
            EXPECT_EQ(editor.Market(), c.code[0] == '6' ? '1' : '0') << c.code;
            EXPECT_EQ(ModesOf(d, quote_control::kStopLossMode), c.stopModes) << c.code;
            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(quote_control::kStopLossMode))->currentData().toInt(),
                      c.stopMode)
                << c.code;
            EXPECT_EQ(d.GetDlgItemText(CDlgSellPolicy::kShareholderId), c.account) << c.code;
            EXPECT_FLOAT_EQ(editor.QuoteSecondPrice(), c.secondPrice) << c.code;
            // The quote's second price raises the entered range high of a group for today.
            EXPECT_NEAR(editor.GetRangeHigh(), c.secondPrice > 10.5f ? c.secondPrice : 10.5, 1e-6) << c.code;
            EXPECT_FALSE(editor.IsModified()) << c.code << ": the editor's own refill is no change";
            // The handler has to end the modal run itself; the result given here is what DoModal
            // returns below.
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
        EXPECT_EQ(editor.DoModal(), IDCANCEL);
    }
    // Checked after the loop, so it covers the three runs together.
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
