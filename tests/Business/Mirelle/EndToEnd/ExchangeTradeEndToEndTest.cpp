// The ETF and structured-fund views against the trading-server peer as the program runs them:
// the central plug-in logged in over a real channel, the view made under a shown window, the
// central plug-in's own confirmation. The peer answers the fund, its maximum and the counter's
// steps from its fixtures and takes the order at its paper counter.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Dialogs/CConfirmDlg.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/ExchangeTrade/CETFTradeView.h"
#include "Business/Mirelle/ExchangeTrade/CStructuredFundView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/PluginGlobals.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace central_test;

namespace {

// Takes an ETF purchase and a structured-fund merge from typed keys to an order in the peer's
// book. SetUp starts the peer, and each test then calls Open, which logs the account in, publishes
// the plug-in manager and creates the window; the other helpers need that window. A test types the
// code, waits for the peer's answers to show, types the quantity, queues the confirmation and the
// result box, and submits. It then compares three things: the confirmation's text, the box's text
// and the request the peer received.
class ExchangeTradeAgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
    }
    void TearDown() override
    {
        // Goes from the inside out: the window before its parent, and the global manager pointer
        // is cleared before the base takes down the object it came from. window is null if Open
        // never got as far as setting it.
        if (window != nullptr)
            window->Close();
        parent.DestroyWindow();
        SetPluginManager(nullptr);
        peer.reset();
        CentralWithHost::TearDown();
    }

    // Logs account in and opens view under a shown window.
    void Open(CExchangeFundView* view, const char* account)
    {
        // The parameter hides the base's member of the same name, hence this->view: the login gets
        // the handle of the base's window, not of the one about to be created.
        ASSERT_NE(LogInToPeer(*object, peer->Port(), this->view.GetHwnd(), account), nullptr);
        SetPluginManager(object->Manager());
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1100, 480);
        parent.GetWidget()->show();
        // Kept before the creation is checked, so TearDown closes the window even when CreateUnder
        // fails.
        window = view;
        CExchangeFundView::SSubmitSettings settings;
        settings.bookType = "11";
        settings.bookVersion = "1.0";
        settings.isOpenRiskTipBook = "1";
        settings.url = "https://risk.example/";
        settings.riskTips = "投资有风险";
        settings.deployment = ReadMirelleDeployment();
        // Has to follow the line above, which replaces the whole deployment and would overwrite
        // the prefix.
        settings.deployment.documentPrefix = "https://docs.example/path/path/";
        settings.links = ProgramOrderViewLinks();
        window->SetSubmitSettings(settings);
        ASSERT_EQ(window->CreateUnder(&parent), TRUE);
        window->MoveWindow(0, 0, 1100, 480);
        window->ShowWindow(SW_SHOW);
    }

    std::string Text(int id) const { return window->GetDlgItemText(id); }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(window->GetDlgItem(id)); }
    // The texts of the requests of function the peer received, in order.
    [[nodiscard]] std::vector<std::string> Received(const std::string& function) const
    {
        std::vector<std::string> texts;
        // rfind from position 0 is a test of the prefix only, and the "&" after the number keeps a
        // longer function number from matching.
        for (const auto& received : peer->Received())
            if (received.header.code == 2015 && RequestTextOf(received.body).rfind("FUN=" + function + "&", 0) == 0)
                texts.emplace_back(RequestTextOf(received.body));
        return texts;
    }
    // Confirms the order in the central plug-in's confirmation, noting its text.
    void ConfirmNext()
    {
        // Must be queued before the submit click. A dialog of another type is also answered IDOK
        // but leaves confirmation as it was, so the text checks then fail.
        presenter.RunNextDialog([this](CDialog& dialog) {
            if (auto* confirm = dynamic_cast<CConfirmDlg*>(&dialog))
                confirmation = confirm->Text();
            return IDOK;
        });
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
    CExchangeFundView* window = nullptr;
    std::string confirmation;
};

TEST_F(ExchangeTradeAgainstThePeer, PurchasesAMoneyMarketETFForAThousandYuan)
{
    using E = CETFTradeView;
    Open(new CETFTradeView("\\基金\\场内基金\\货币ETF基金\\基金申购"), "100200300");
    QTest::keyClicks(Edit(E::kCode), "511990");
    // The paper counter works the maximum out of the funds: 185,320.50 at 100.001 in lots of 100.
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(E::kName).empty() && Text(E::kMaximum) == "1800"; }))
        << Text(E::kName) << " " << Text(E::kMaximum);
    EXPECT_EQ(Text(E::kName), "演示货币市场交易型开放式证券投资基金");
    EXPECT_EQ(Text(E::kFunds), "185320.500");
    EXPECT_NE(Received("410410").back().find(",511990,1,"), std::string::npos) << Received("410410").back();

    QTest::keyClicks(Edit(E::kQuantity), "1000");
    // Two replies are queued for one click: IDOK for the confirmation dialog, then IDOK for the
    // box with the counter's result.
    ConfirmNext();
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(window->GetDlgItem(E::kSubmit))->click();
    // No reply left over means the result box has been shown and answered, so the checks below see
    // the finished order.
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(confirmation.rfind("操作类型：申购\r\nETF 代码：511990 ", 0), 0u) << confirmation;
    EXPECT_NE(confirmation.find("申购份额：1000 元"), std::string::npos) << confirmation;
    EXPECT_EQ(presenter.Boxes().back().text, " 委托成功：\r\n 委托序号：1006 \r\n 合同编号：1006 \r\n 委托批号：0 。");
    // One request shows the click sent the order once; the accepted count on the next line shows
    // the counter took it.
    ASSERT_EQ(Received("410411").size(), 1u);
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    EXPECT_NE(Received("410411").back().find(";1,A100200300,100200300,511990,01,1000,,0,"), std::string::npos)
        << Received("410411").back();
    EXPECT_EQ(Received("411022").size(), 1u);
    // Qt ignores a click on a disabled button, so a further order needs it enabled again.
    EXPECT_TRUE(qobject_cast<QPushButton*>(window->GetDlgItem(E::kSubmit))->isEnabled());
}

TEST_F(ExchangeTradeAgainstThePeer, MergesAHeldStructuredFund)
{
    using S = CStructuredFundView;
    Open(new CStructuredFundView("\\基金\\场内基金\\分级基金分拆合并\\基金合并"), "100200330");
    auto holdingRows = [&] { return window->HoldingsList()->List()->GetModel()->rowCount(); };
    // Waits for all three holdings before typing, so the code goes into a window that has its
    // list.
    ASSERT_TRUE(PumpUntilOrCap([&] { return holdingRows() == 3; })) << holdingRows();

    QTest::keyClicks(Edit(S::kCode), "502000");
    ASSERT_TRUE(PumpUntilOrCap([&] { return !Text(S::kName).empty(); }));
    EXPECT_EQ(Text(S::kName), "演示分级证券投资基金");
    QTest::keyClicks(Edit(S::kQuantity), "1000");
    ConfirmNext();
    presenter.AnswerNextBox(IDOK);
    qobject_cast<QPushButton*>(window->GetDlgItem(S::kSubmit))->click();
    ASSERT_TRUE(PumpUntilOrCap([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(confirmation.rfind("操作类型：基金合并\r\n基金代码：502000 演示分级证券投资基金\r\n合并份额：1000 份", 0),
              0u)
        << confirmation;
    ASSERT_EQ(Received("410411").size(), 1u);
    EXPECT_EQ(peer->AcceptedOrderCount(), 1u);
    // The leading ";" ties the match to the start of the data row. The merge sends 86 in the field
    // where the ETF purchase sends 01, with the quantity 1000 right after it.
    EXPECT_NE(Received("410411").back().find(";1,A100200330,100200330,502000,86,1000,,0,"), std::string::npos)
        << Received("410411").back();
    // No suitability step runs for these orders.
    EXPECT_TRUE(Received("410453").empty());
}

}  // namespace
