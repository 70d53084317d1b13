// The OTC holdings order forms against the trading-server peer through the central plug-in as
// the program runs it: the demo account logs in, redeems 100 shares of a fund it holds, the
// order's answer arrives, and the next holdings answer shows the available shares lowered.
#include "Business/Mirelle/EndToEnd/MirellePeerFixture.h"
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PeerTextRequests.h"

#include <QLineEdit>
#include <QTest>

#include <string>

namespace {

using RedeemAgainstThePeer = MirellePeerFixture;

TEST_F(RedeemAgainstThePeer, RedeemingAHeldFundLowersItsAvailableShares)
{
    auto* redeem = new CFundRedeemWnd;
    window = redeem;
    ASSERT_EQ(window->Create(&hostView), TRUE);
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 3; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    const int holding = redeem->HoldingRow("960005");
    ASSERT_GT(holding, 0);
    EXPECT_EQ(redeem->HoldingValue(holding, "ofavl"), "800.00");
    // The investor types the code; the redeemable answers come (none dated: the available shares).
    QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(CFundRedeemWnd::kCode)), "960005");
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && redeem->FieldText(CFundRedeemWnd::kRedeemable) != "0.0"; },
                              kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(redeem->FieldText(CFundRedeemWnd::kRedeemable), "800.00");
    QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(CFundRedeemWnd::kShares)), "100");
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
}

}  // namespace
