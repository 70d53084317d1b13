// The OTC fund subscription against the trading-server peer through the central plug-in as the
// program runs it: the demo account logged in, "基金认购" opened, a code typed, 1,000.00 filled,
// the document, suitability and high-risk dialogs passed (the notice naming the brokerage of the
// shipped deployment settings) and the order confirmed. The order's answer arrives and the peer
// lists the order among today's fund orders.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/OTCTrade/COTCFundBuy.h"
#include "Business/Mirelle/Plugin/CMirelleObject.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/PeerTextRequests.h"
#include "support/PluginTestHost.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace central_test;

namespace {

class OTCFundBuyAgainstThePeer : public CentralWithHost {
protected:
    static constexpr int kFlowCapMs = 20'000;

    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        // The fund plug-in started on a program folder with its risk-tip settings.
        std::filesystem::create_directories(temp.File("fund/Settings"));
        std::ofstream(temp.File("fund/Settings/RiskTipInfo.ini"))
            << "[RiskTip]\nRiskTipBookType=11\nRiskTipBookVersion=1.0\nIsOpenRiskTipBook=1\nSDX_PARAM=21,1.0\n"
               "BSD_PARAM=22,1.0\nRiskTips=read\n";
        fundHost.manager = object->Manager();
        fundHost.appDir = temp.File("fund/");
        plugin = new CMirelleObject;
        ASSERT_EQ(plugin->Initialize(&fundHost), TRUE);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->Close();
        if (plugin != nullptr)
            plugin->Uninitialize();
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }

    [[nodiscard]] bool Await(const std::function<bool()>& done)
    {
        return plat::PumpUntil(done, kFlowCapMs) == plat::WaitOutcome::Done;
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PluginTestHost fundHost;
    CMirelleObject* plugin = nullptr;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    COTCFundBuy* window = nullptr;
};

TEST_F(OTCFundBuyAgainstThePeer, ASubscriptionGoesOutAndShowsInTodaysFundOrders)
{
    window = static_cast<COTCFundBuy*>(COTCFundBuy::MakePrototype("", false));
    ASSERT_EQ(window->Create(&hostView), TRUE);
    window->GetWidget()->show();
    ASSERT_TRUE(Await([&] { return window->AvailableMoney() > 0.0; }));
    auto* code = static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kCode));
    code->setFocus();
    QTest::keyClicks(code, "970001");
    ASSERT_TRUE(Await([&] { return window->List()->GetItemCount() == 1; }));
    EXPECT_EQ(static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kName))->text().toStdString(),
              "演示新发成长混合");
    QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kAmount)), "1000.00");

    // The summary, the first-trade book, the suitability notice and the high-risk page.
    std::vector<std::string> shown;
    std::string notice;
    for (int i = 0; i < 4; ++i)
        presenter.RunNextDialog([&shown, &notice](CDialog& d) {
            if (dynamic_cast<CFundInfoBrowserDlg*>(&d) != nullptr) {
                shown.push_back("summary");
            } else if (dynamic_cast<CFundRiskTipBrowserDlg*>(&d) != nullptr) {
                shown.push_back("riskBook");
            } else if (auto* web = dynamic_cast<mirelle::CWebConfirmDlg*>(&d)) {
                shown.push_back(web->IsAddress() ? "page" : "notice");
                if (!web->IsAddress())
                    notice = web->PageText();
            }
            return IDOK;
        });
    // The central plug-in's confirmation dialog, then the order's answer.
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    auto* submit = static_cast<QPushButton*>(window->GetDlgItem(COTCFundBuy::kSubmit));
    submit->click();
    EXPECT_EQ(shown, (std::vector<std::string>{"summary", "riskBook", "notice", "page"}));
    // The brokerage's name, from the deployment settings the program ships.
    EXPECT_NE(notice.find("演示证券股份有限公司"), std::string::npos) << notice;
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().caption, "委托提示");
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金委托发送成功，委托编号：8001\r\n");
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410801"), 1u);
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "411018"), 3u);

    // Today's fund orders list it after the demo's own two.
    window->RequestFundOrders(nullptr);
    ASSERT_TRUE(Await([&] { return window->RequestId(EFundKind::FundOrders) == 0; }));
    const CTextTable& orders = window->Table(EFundKind::FundOrders);
    ASSERT_EQ(orders.GetRowCount(), 4);
    EXPECT_STREQ(orders.GetValue(3, "ordersno"), "8001");
    EXPECT_STREQ(orders.GetValue(3, "ofcode"), "970001");
    EXPECT_STREQ(orders.GetValue(3, "orderamt"), "1000.00");
    EXPECT_STREQ(orders.GetValue(3, "businesscode"), "020");
}

// The purchase window lists the open fund typed, with its name and net value beside it; a code
// typed over that one (a digit replaced, so the field never gets shorter) shows only what the
// counter answers for the new code: for a fund in its offering period, nothing.
TEST_F(OTCFundBuyAgainstThePeer, APurchaseListsTheOpenFundTypedAndNothingOfTheCodeBefore)
{
    window = static_cast<COTCFundBuy*>(COTCFundBuy::MakePrototype("", true));
    ASSERT_EQ(window->Create(&hostView), TRUE);
    window->GetWidget()->show();
    ASSERT_TRUE(Await([&] { return window->AvailableMoney() > 0.0; }));
    auto* code = static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kCode));
    const auto text = [&](int id) { return static_cast<QLineEdit*>(window->GetDlgItem(id))->text().toStdString(); };
    code->setFocus();
    QTest::keyClicks(code, "960002");
    ASSERT_TRUE(Await([&] { return window->List()->GetItemCount() == 1; }));
    EXPECT_EQ(window->List()->GetItemText(0, 0), "960002");
    EXPECT_EQ(window->List()->GetItemText(0, 1), "演示混合型基金0002");
    EXPECT_EQ(text(COTCFundBuy::kName), "演示混合型基金0002");
    EXPECT_EQ(text(COTCFundBuy::kNav), "1.0020");

    // A digit typed over another: 970002, another open fund, then 970001, in its offering period.
    const auto typeOver = [&](int position, const char* digit) {
        const std::size_t asked = peers::trading::TextRequestsOf(*peer, "410810");
        code->setFocus();
        code->setSelection(position, 1);
        QTest::keyClicks(code, digit);
        return Await([&] {
            return peers::trading::TextRequestsOf(*peer, "410810") > asked &&
                   window->RequestId(EFundKind::OtcFundList) == 0;
        });
    };
    ASSERT_TRUE(typeOver(1, "7"));
    ASSERT_EQ(window->List()->GetItemCount(), 1);
    EXPECT_EQ(window->List()->GetItemText(0, 0), "970002");
    EXPECT_EQ(text(COTCFundBuy::kName), "演示稳健债券");
    EXPECT_EQ(text(COTCFundBuy::kNav), "1.0236");
    ASSERT_TRUE(typeOver(5, "1"));
    ASSERT_EQ(code->text(), "970001");
    EXPECT_EQ(window->List()->GetItemCount(), 0);
    EXPECT_EQ(text(COTCFundBuy::kName), "");
    EXPECT_EQ(text(COTCFundBuy::kNav), "");
}

TEST_F(OTCFundBuyAgainstThePeer, AnUnknownFundCodeIsRefusedByTheCounter)
{
    window = static_cast<COTCFundBuy*>(COTCFundBuy::MakePrototype("", true));
    ASSERT_EQ(window->Create(&hostView), TRUE);
    presenter.AnswerNextBox(IDOK);
    QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kCode)), "999999");
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text, "基金代码999999不存在");
    EXPECT_EQ(window->List()->GetItemCount(), 0);
}

}  // namespace
