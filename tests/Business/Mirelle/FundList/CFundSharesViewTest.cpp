// The OTC fund holdings: what a refresh asks, the rows' gain and colour, the band's lines per
// currency with the list below them, the band's widths, and the export.
#include "Business/Mirelle/FundList/CFundSharesView.h"

#include "Business/Mirelle/FundList/FundListFixture.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "support/DpiHostScope.h"

#include <QAbstractItemModelTester>

namespace {

// The four columns given here are the ones Row reads, in the same order, so both have to change
// together.
class FundSharesFixture : public FundListFixture<CFundSharesView> {
protected:
    CFundSharesView& OpenShares()
    {
        GiveLayout(kFundSharesPath, {"ofcode", "taname", "nav", "totalprofitqty"});
        return Open(new CFundSharesView);
    }
    // The funds request is recorded as funds and not under a number, while its answer carries
    // 410502. If no such request was sent this does nothing, and the test then fails at its next
    // expectation.
    void AnswerFunds(const std::string& table)
    {
        if (const reqdata_test::SentRequest* request = Request("funds"))
            Deliver(*reqdata_test::TextAnswer(request->id, view->GetSafeHwnd(), "410502", table));
    }
    [[nodiscard]] std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> texts;
        for (int col = 0; col < 4; ++col)
            texts.push_back(Shown(row, col));
        return texts;
    }
};

TEST_F(FundSharesFixture, ARefreshAsksCompaniesFundsAndShares)
{
    OpenShares();
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"417416", "funds", "410809"}));
    Answer("417416", "fund_company,exchange_name;HX,华夏基金;");
    manager.sent.clear();
    view->Refresh();
    // The companies are held after the first answer, so a refresh leaves them out but asks funds
    // and shares anew.
    EXPECT_EQ(SentFunctions(), (std::vector<std::string>{"funds", "410809"}));
}

TEST_F(FundSharesFixture, AGainIsRedAndPositiveAndNoGainIsBlue)
{
    OpenShares();
    Answer("417416", "fund_company,exchange_name;HX,华夏基金;");
    Answer("410809", "ofcode,tacode,ofbal,nav,currentcost,marketvalue;"
                     "F1,HX,1000,1.2000,1.0000,1200;F2,HX,500,1.0000,1.0000,500;F3,EF,100,0.9000,1.0000,90;");
    ASSERT_EQ(ListRows(), 3);
    // The gain is worked out from the row: 1000 shares times (1.2000 - 1.0000) is 200.00. For F3
    // it is 100 times (0.9000 - 1.0000), which gives -10.00.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"F1", "华夏基金", "1.2000", "200.00"}));
    EXPECT_EQ(TextColour(0), kRed);
    EXPECT_EQ(Row(1)[3], "0.00");
    // Zero does not count as a gain, so the row is blue like a loss.
    EXPECT_EQ(TextColour(1), kBlue);
    EXPECT_EQ(Row(2)[3], "-10.00");
    EXPECT_EQ(TextColour(2), kBlue);
    EXPECT_EQ(CountText(CFundSharesView::kCount), "共3条");
    view->Export();
    EXPECT_EQ(manager.exported.name, "基金持仓");
    ASSERT_EQ(manager.exported.rows.size(), 4u);
    // The exported row has to equal the shown one, including the company name and the gain, which
    // the answer does not hold in that form.
    EXPECT_EQ(manager.exported.rows[1], Row(0));
}

TEST_F(FundSharesFixture, EachCurrencyLineSumsItsOwnFundsAndTheListMovesDown)
{
    OpenShares();
    Answer("410809", "ofcode,ofbal,nav,currentcost,marketvalue;F1,1,1,1,1200.5;F2,1,1,1,300;");
    AnswerFunds("moneytype,fundbal,fundavl,marketvalue;0,100.00,90.00,5000.00;");
    // Each currency line takes 25 pixels: one line puts the list at 25, and the three lines
    // further down put it at 75.
    EXPECT_EQ(view->List()->geometry().top(), 25);
    // A row without a currency is a renminbi fund.
    EXPECT_EQ(view->BandLines().at(0).at(3), "基金市值：1500.50");

    view->Refresh();
    // Renminbi and US-dollar funds; the Hong Kong line holds none.
    Answer("410809", "ofcode,moneytype,ofbal,nav,currentcost,marketvalue;"
                     "F1,0,1,1,1,10010.00;F2,0,1,1,1,5010.00;F5,2,1,1,1,804.00;");
    AnswerFunds("moneytype,fundbal,fundavl,marketvalue;0,100.00,90.00,5000.00;1,20.00,10.00,1200.00;"
                "2,5.00,5.00,900.00;");
    const SummaryBandLines lines = view->BandLines();
    ASSERT_EQ(lines.size(), 3u);
    // The market value is the sum of the holdings in that currency, 10010.00 + 5010.00 = 15020.00.
    // The last figure is the 5000.00 of the funds answer and is not recalculated from that sum.
    EXPECT_EQ(lines[0],
              (std::vector<QString>{"人民币：", "余额：100.00", "可用：90.00", "基金市值：15020.00", "资产：5000.00"}));
    // A currency without holdings keeps its line and sums to 0.00. The 1200.00 from the funds
    // answer must not slip in as its fund value.
    EXPECT_EQ(lines[1],
              (std::vector<QString>{"港币：", "余额：20.00", "可用：10.00", "基金市值：0.00", "资产：1200.00"}));
    EXPECT_EQ(lines[2].at(3), "基金市值：804.00");
    EXPECT_EQ(view->List()->geometry().top(), 75);
}

TEST_F(FundSharesFixture, ABalanceWiderThanTwoHundredPixelsGetsAFiftyPixelSlot)
{
    OpenShares();
    // Sixty digits make the balance text wider than the 200 pixel limit. Just that slot falls back
    // to 50, and the one beside it keeps its measured width.
    AnswerFunds("moneytype,fundbal,fundavl,marketvalue;0," + std::string(60, '9') + ",90.00,5000.00;");
    const std::vector<int> widths = view->BandSlotWidths();
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_EQ(widths[1], 50);
    EXPECT_GT(widths[2], 5);
    EXPECT_LT(widths[2], 200);
    // The rule at 120 dpi scales its bounds and its fallback.
    EXPECT_EQ(SummaryBandSlotWidth(263, 120), 62);
    EXPECT_EQ(SummaryBandSlotWidth(240, 120), 240);
    EXPECT_EQ(SummaryBandSlotWidth(5, 120), 62);
    EXPECT_EQ(SummaryBandSlotWidth(std::nullopt, 96), 50);
}

TEST_F(FundSharesFixture, NoHoldingShowsTheRedLineAndModelPassesTheTester)
{
    OpenShares();
    // The tester watches the change from the line for no rows to a real row, where the row count
    // stays at 1 but the content and its meaning change.
    QAbstractItemModelTester tester(view->List()->GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Answer("410809", "ofcode,ofbal,nav,currentcost,marketvalue;");
    EXPECT_EQ(Shown(0, 0), CFundSharesView::kNoRowsText);
    EXPECT_FALSE(view->GetDlgItem(CFundSharesView::kOutput)->isEnabled());
    view->Refresh();
    Answer("410809", "ofcode,ofbal,nav,currentcost,marketvalue;F1,1,1,1,1;");
    EXPECT_EQ(ListRows(), 1);
    // The export comes back once there is a holding, so the disabled state must not outlast the
    // empty answer.
    EXPECT_TRUE(view->GetDlgItem(CFundSharesView::kOutput)->isEnabled());
}

}  // namespace
