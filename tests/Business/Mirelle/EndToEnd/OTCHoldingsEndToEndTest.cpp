// The OTC holdings order forms against the trading-server peer through the central plug-in as
// the program runs it: the demo account logs in, redeems 100 shares of a fund it holds, the
// order's answer arrives, the next holdings answer shows the available shares lowered and today's
// fund orders list it; a conversion's target is looked up within the source's fund company.
#include "Business/Mirelle/EndToEnd/MirellePeerFixture.h"
#include "Business/Mirelle/FundList/CFundSharesView.h"
#include "Business/Mirelle/OTCHoldings/CFundConvertView.h"
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"
#include "Business/Mirelle/OTCHoldings/CMoreRedeemInfoDlg.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PeerTextRequests.h"

#include <QLineEdit>
#include <QTest>

#include <map>
#include <string>

namespace {

class HoldingsAgainstThePeer : public MirellePeerFixture {
protected:
    // Opens a holdings form and waits until the demo account's three holdings are listed.
    template <typename View> View* OpenHoldings()
    {
        auto* view = new View;
        window = view;
        EXPECT_EQ(window->Create(&hostView), TRUE);
        EXPECT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 3; }, kFlowCapMs),
                  plat::WaitOutcome::Done);
        return view;
    }
    void Type(int id, const char* text) { QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(id)), text); }
};

using RedeemAgainstThePeer = HoldingsAgainstThePeer;

TEST_F(RedeemAgainstThePeer, RedeemingAHeldFundLowersItsAvailableShares)
{
    CFundRedeemWnd* redeem = OpenHoldings<CFundRedeemWnd>();
    const int holding = redeem->HoldingRow("960005");
    ASSERT_GT(holding, 0);
    EXPECT_EQ(redeem->HoldingValue(holding, "ofavl"), "800.00");
    // The investor types the code; the redeemable answers come (none dated: the available shares).
    Type(CFundRedeemWnd::kCode, "960005");
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && redeem->FieldText(CFundRedeemWnd::kRedeemable) != "0.0"; },
                              kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(redeem->FieldText(CFundRedeemWnd::kRedeemable), "800.00");
    Type(CFundRedeemWnd::kShares, "100");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    redeem->Submit();
    ASSERT_EQ(plat::PumpUntil([&] { return !presenter.Boxes().empty(); }, kFlowCapMs), plat::WaitOutcome::Done);
    EXPECT_EQ(presenter.Boxes()[0].caption, "委托提示");
    EXPECT_EQ(presenter.Boxes()[0].text.rfind("此次基金赎回委托发送成功，委托编号：", 0), 0u)
        << presenter.Boxes()[0].text;
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410803"), 1u);
    redeem->Refresh();
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 3; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(redeem->HoldingValue(redeem->HoldingRow("960005"), "ofavl"), "700.00");
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    // Today's fund orders list it after the demo's own two.
    redeem->RequestFundOrders(nullptr);
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding(); }, kFlowCapMs), plat::WaitOutcome::Done);
    const CTextTable& orders = redeem->Table(EFundKind::FundOrders);
    ASSERT_EQ(orders.GetRowCount(), 4);
    EXPECT_STREQ(orders.GetValue(3, "ofcode"), "960005");
    EXPECT_STREQ(orders.GetValue(3, "businesscode"), "024");
    EXPECT_STREQ(orders.GetValue(3, "orderqty"), "100.00");
    EXPECT_STREQ(orders.GetValue(3, "ordersno"), orders.GetValue(3, "poststr"));
}

// One holding, one figure in every window: 可赎回明细 sums the dates the demo lists for 960001
// to the shares it holds, and the redemption list, the conversion list and 基金份额查询 show the
// same 浮动盈亏 in one format for each fund.
TEST_F(RedeemAgainstThePeer, TheRedeemableDetailAndTheGainsAgreeWithTheHoldings)
{
    CFundRedeemWnd* redeem = OpenHoldings<CFundRedeemWnd>();
    const int holding = redeem->HoldingRow("960001");
    ASSERT_GT(holding, 0);
    EXPECT_EQ(redeem->HoldingValue(holding, "ofbal"), "10000.00");
    Type(CFundRedeemWnd::kCode, "960001");
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && redeem->FieldText(CFundRedeemWnd::kRedeemable) != "0.0"; },
                              kFlowCapMs),
              plat::WaitOutcome::Done);
    std::string held;
    presenter.RunNextDialog([&](CDialog& d) {
        held = d.GetDlgItemText(CMoreRedeemInfoDlg::kHeld);
        return IDOK;
    });
    redeem->ShowMore();
    EXPECT_EQ(held, "当前持有份额：10000.00份");
    // Of them, the shares redeemable today.
    EXPECT_EQ(redeem->FieldText(CFundRedeemWnd::kRedeemable), "6000.00");

    const auto gains = [](const CFundListFrame& list) {
        std::map<std::string, std::string> byCode;
        int gain = -1;
        for (int column = 0; column < list.List()->GetColumnCount(); ++column)
            if (list.List()->ColumnTitle(column).toStdString() == "浮动盈亏")
                gain = column;
        EXPECT_GE(gain, 0);
        for (int item = 0; gain >= 0 && item < list.List()->GetItemCount(); ++item)
            byCode[list.List()->ShownText(item, 0).toStdString()] = list.List()->ShownText(item, gain).toStdString();
        return byCode;
    };
    const std::map<std::string, std::string> expected{{"960001", "210.00"}, {"960002", "-240.00"}, {"960005", "0.00"}};
    EXPECT_EQ(gains(*redeem), expected);
    redeem->Close();
    window = nullptr;
    EXPECT_EQ(gains(*OpenHoldings<CFundConvertView>()), expected);
    window->Close();
    window = new CFundSharesView;
    ASSERT_EQ(window->Create(&hostView), TRUE);
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 3; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(gains(*window), expected);
    // Its band: a line per currency of the account, each fund's market value on the line of the
    // fund's currency, the US-dollar fund 960005 on the 美元 line.
    ASSERT_EQ(
        plat::PumpUntil([&] { return static_cast<CFundSharesView*>(window)->BandLines().size() == 3; }, kFlowCapMs),
        plat::WaitOutcome::Done);
    const SummaryBandLines band = static_cast<CFundSharesView*>(window)->BandLines();
    EXPECT_EQ(band[0][0].toStdString() + band[0][3].toStdString(), "人民币：基金市值：15020.00");
    EXPECT_EQ(band[1][0].toStdString() + band[1][3].toStdString(), "港币：基金市值：0.00");
    EXPECT_EQ(band[2],
              (std::vector<QString>{"美元：", "余额：1000.00", "可用：1000.00", "基金市值：804.00", "资产：1000.00"}));
}

using ConvertAgainstThePeer = HoldingsAgainstThePeer;

TEST_F(ConvertAgainstThePeer, TheListsFundAccountIsTheAccountTheOrdersNameAndTheDemosAccountsAgree)
{
    CFundConvertView* convert = OpenHoldings<CFundConvertView>();
    // The confirmations and orders of the holdings forms name the holding's "taacc": the
    // column titled 基金账户 shows that account, as the fund accounts answer (410812) has it.
    CMgListCtrlBase* list = convert->List();
    int column = -1;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        if (list->ColumnTitle(c).toStdString() == "基金账户")
            column = c;
    ASSERT_GE(column, 0);
    const int holding = convert->HoldingRow("960001");
    ASSERT_GT(holding, 0);
    EXPECT_EQ(convert->HoldingValue(holding, "taacc"), "TA98000001");
    bool listed = false;
    for (int item = 0; item < list->GetItemCount(); ++item)
        if (list->ShownText(item, 0).toStdString() == "960001") {
            EXPECT_EQ(list->ShownText(item, column).toStdString(), "TA98000001");
            listed = true;
        }
    EXPECT_TRUE(listed);
    convert->RequestFundAccounts(nullptr);
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding(); }, kFlowCapMs), plat::WaitOutcome::Done);
    const CTextTable& accounts = convert->Table(EFundKind::FundAccounts);
    ASSERT_GT(accounts.GetRowCount(), 1);
    EXPECT_STREQ(accounts.GetValue(1, "tacode"), "98");
    EXPECT_STREQ(accounts.GetValue(1, "taacc"), "TA98000001");
}

TEST_F(ConvertAgainstThePeer, ATargetOfAnotherCompanyIsNotFoundInTheSourcesCompany)
{
    CFundConvertView* convert = OpenHoldings<CFundConvertView>();
    // 960002 is held at company 99; 960001 is a fund of company 98.
    Type(CFundConvertView::kCode, "960002");
    Type(CFundConvertView::kTarget, "960001");
    Type(CFundConvertView::kShares, "100");
    presenter.AnswerNextBox(IDOK);
    convert->Submit();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "在基金公司 [示例资产管理有限公司] 中未查到基金代码 960001 。");
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410810"), 1u);
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "411018") + peers::trading::TextRequestsOf(*peer, "410805"), 0u);
    EXPECT_TRUE(window->GetDlgItem(CFundConvertView::kSubmit)->isEnabled());
}

}  // namespace
