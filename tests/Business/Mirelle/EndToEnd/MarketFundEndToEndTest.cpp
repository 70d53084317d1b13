// The on-exchange fund trade view against the trading-server peer as the program runs it: the
// central plug-in logged in with the demo account over a real channel, the view made under a
// shown window. The peer answers the fund, its maximum, the counter's steps and the document
// service from its fixtures and takes the order at its paper counter.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/MarketTrade/CMarketFundTradeView.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/CTOConfirmDlg.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/PluginGlobals.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace central_test;

namespace {

using V = CMarketFundTradeView;

class MarketFundAgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        SetPluginManager(object->Manager());
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1100, 480);
        parent.GetWidget()->show();
        fund = new CMarketFundTradeView("\\基金\\场内基金\\场内开放式基金\\申购申赎");
        V::SSubmitSettings settings;
        settings.bookType = "11";
        settings.bookVersion = "1.0";
        settings.isOpenRiskTipBook = "1";
        settings.deployment = ReadMirelleDeployment();
        settings.deployment.documentPrefix = "https://docs.example/path/path/";
        settings.links = ProgramOrderViewLinks();
        fund->SetSubmitSettings(settings);
        ASSERT_EQ(fund->CreateUnder(&parent), TRUE);
        fund->MoveWindow(0, 0, 1100, 480);
        fund->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (fund != nullptr)
            fund->Close();
        parent.DestroyWindow();
        SetPluginManager(nullptr);
        peer.reset();
        CentralWithHost::TearDown();
    }

    std::string Text(int id) const { return fund->GetDlgItemText(id); }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(fund->GetDlgItem(id)); }
    // The texts of the requests of function the peer received, in order.
    [[nodiscard]] std::vector<std::string> Received(const std::string& function) const
    {
        std::vector<std::string> texts;
        for (const auto& received : peer->Received())
            if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=" + function + "&", 0) == 0)
                texts.emplace_back(RequestTextOf(received.body));
        return texts;
    }
    [[nodiscard]] int HoldingRows() const { return fund->HoldingsList()->List()->GetModel()->rowCount(); }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
    CMarketFundTradeView* fund = nullptr;
};

TEST_F(MarketFundAgainstThePeer, PurchasesAListedFundForAThousandAndTheHoldingsRefresh)
{
    ASSERT_TRUE(PumpUntilOrCap([&] { return HoldingRows() == 4; }))
        << HoldingRows() << " rows after " << Received("410503").size() << " asks; boxes " << presenter.Boxes().size();
    const std::size_t holdingsAsked = Received("410503").size();

    QTest::keyClicks(Edit(V::kCode), "510300");
    // The paper counter works the maximum out of the funds: 185,320.50 at 3.905 in lots of 100.
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(V::kName).empty() && Text(V::kMaximum) == "47400"; }))
        << Text(V::kName) << " " << Text(V::kMaximum);
    EXPECT_EQ(Text(V::kName), "沪深300交易型开放式指数证券投资基金");
    EXPECT_EQ(Text(V::kFunds), "185320.500");

    QTest::keyClicks(Edit(V::kQuantity), "1000");
    // The summary and the first trade's disclosure, each read and signed, then the confirmation.
    std::vector<std::string> dialogs;
    std::string confirmation;
    for (int i = 0; i < 3; ++i)
        presenter.RunNextDialog([&](CDialog& dialog) {
            if (dynamic_cast<CFundInfoBrowserDlg*>(&dialog) != nullptr)
                dialogs.emplace_back("summary");
            else if (dynamic_cast<CFundRiskTipBrowserDlg*>(&dialog) != nullptr)
                dialogs.emplace_back("riskBook");
            else if (auto* confirm = dynamic_cast<CTOConfirmDlg*>(&dialog)) {
                dialogs.emplace_back("confirm");
                confirmation = confirm->Text();
            }
            return IDOK;
        });
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(fund->GetDlgItem(V::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"summary", "riskBook", "confirm"}));
    EXPECT_EQ(confirmation.rfind("操作类型：基金申购\r\n股票代码：510300 ", 0), 0u) << confirmation;
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    ASSERT_EQ(Received("410411").size(), 1u);
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    const std::string order = Received("410411").back();
    EXPECT_NE(order.find(",510300,03,3.905,1000,0,,,"), std::string::npos) << order;
    EXPECT_EQ(Received("411023").size(), 1u);
    EXPECT_TRUE(qobject_cast<QPushButton*>(fund->GetDlgItem(V::kSubmit))->isEnabled());

    // The answer refreshes the funds and the holdings list.
    ASSERT_TRUE(PumpUntilOrCap([&] { return Received("410503").size() > holdingsAsked && HoldingRows() >= 4; }));
}

// The REITs path is not in the demo's function tree, so the crawl never opens it: here it opens
// against the demo and a "180" code takes its placement windows from the demo's answers, every
// request answered (an unanswered one would end in a box).
TEST_F(MarketFundAgainstThePeer, TheReitsPathTakesThePlacementWindowsOfTheDemosCode)
{
    fund->Close();
    fund = new CMarketFundTradeView("\\基金\\场内基金\\场内开放式基金\\REITs非定向扩募");
    ASSERT_EQ(fund->CreateUnder(&parent), TRUE);
    fund->MoveWindow(0, 0, 1100, 480);
    fund->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilOrCap([&] { return HoldingRows() == 4; })) << HoldingRows();

    QTest::keyClicks(Edit(V::kCode), "180101");
    // Both windows of the demo are open: the placement to the original holders at its minimum.
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(V::kName).empty() && Text(V::kPrice) == "2.35"; }))
        << Text(V::kName) << " " << Text(V::kPrice);
    EXPECT_EQ(Text(V::kName), "演示产业园封闭式基础设施证券投资基金");
    EXPECT_EQ(qobject_cast<QComboBox*>(fund->GetDlgItem(V::kOperation))->currentText().toStdString(), "向原持有人配售");
    EXPECT_EQ(Text(V::kMaximum), "50000");
    EXPECT_EQ(Received("411091").size(), 1u);
    EXPECT_TRUE(Received("410205").empty());
    // The funds of the code's market, asked with its quote once the windows were read.
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(V::kFunds).empty() && Text(V::kFunds) != "0.000"; }))
        << Text(V::kFunds);
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
}

}  // namespace
