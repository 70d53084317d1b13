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
#include "Business/Pentrix/EndToEnd/FreshProgramFolder.h"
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
        if (freshInstall)
            LayOutProgramFolder(Program());
        CentralWithHost::SetUp();
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        fundHost.manager = object->Manager();
        if (freshInstall) {
            // The host starts the fund plug-in from the program folder before anyone logs in;
            // the login brings the risk tips as its public file.
            fundHost.appDir = Program();
            plugin = new CMirelleObject;
            ASSERT_EQ(plugin->Initialize(&fundHost), TRUE);
            ASSERT_FALSE(std::filesystem::exists(Program() + "Settings/RiskTipInfo.ini"));
        }
        // The login, and its downloads, which name the dictionaries' codes.
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        CStandInProgress progress;
        ASSERT_TRUE(object->PostLoginDownloads(&progress));
        progress.CloseWindow();
        if (freshInstall) {
            ASSERT_TRUE(FetchRiskTipsAsTheLoginDoes(*object));
        } else {
            // The fund plug-in started on a program folder with its risk-tip settings.
            std::filesystem::create_directories(temp.File("fund/Settings"));
            std::ofstream(temp.File("fund/Settings/RiskTipInfo.ini"))
                << "[RiskTip]\nRiskTipBookType=11\nRiskTipBookVersion=1.0\nIsOpenRiskTipBook=1\nSDX_PARAM=21,1.0\n"
                   "BSD_PARAM=22,1.0\nRiskTips=read\n";
            fundHost.appDir = temp.File("fund/");
            plugin = new CMirelleObject;
            ASSERT_EQ(plugin->Initialize(&fundHost), TRUE);
        }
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

    // Opens the buying window (purchase: "基金申购") and types a listed fund's code and an amount.
    void OpenAndFill(bool purchase, const char* fund, const char* amount)
    {
        window = static_cast<COTCFundBuy*>(COTCFundBuy::MakePrototype("", purchase));
        ASSERT_EQ(window->Create(&hostView), TRUE);
        window->GetWidget()->show();
        ASSERT_TRUE(Await([&] { return window->AvailableMoney() > 0.0; }));
        auto* code = static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kCode));
        code->setFocus();
        QTest::keyClicks(code, fund);
        ASSERT_TRUE(Await([&] { return window->List()->GetItemCount() == 1; }));
        QTest::keyClicks(static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kAmount)), amount);
    }
    // Answers the next dialogs of the submit with answer, noting each one's kind and the
    // suitability notice's text.
    void NoteDialogs(int count, int answer = IDOK)
    {
        for (int i = 0; i < count; ++i)
            presenter.RunNextDialog([this, answer](CDialog& d) {
                if (dynamic_cast<CFundInfoBrowserDlg*>(&d) != nullptr) {
                    dialogs.push_back("summary");
                } else if (dynamic_cast<CFundRiskTipBrowserDlg*>(&d) != nullptr) {
                    dialogs.push_back("riskBook");
                } else if (auto* web = dynamic_cast<mirelle::CWebConfirmDlg*>(&d)) {
                    dialogs.push_back(web->IsAddress() ? "page" : "notice");
                    if (!web->IsAddress())
                        noticeText = web->PageText();
                } else {
                    dialogs.push_back("other");
                }
                return answer;
            });
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PluginTestHost fundHost;
    CMirelleObject* plugin = nullptr;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    COTCFundBuy* window = nullptr;
    bool freshInstall = false;
    std::vector<std::string> dialogs;  // the kinds NoteDialogs saw
    std::string noticeText;
};

TEST_F(OTCFundBuyAgainstThePeer, ASubscriptionGoesOutAndShowsInTodaysFundOrders)
{
    OpenAndFill(false, "970001", "1000.00");
    EXPECT_EQ(static_cast<QLineEdit*>(window->GetDlgItem(COTCFundBuy::kName))->text().toStdString(),
              "演示新发成长混合");

    // The summary, the first-trade book, the suitability notice and the high-risk page.
    NoteDialogs(4);
    // The central plug-in's confirmation dialog, then the order's answer.
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    auto* submit = static_cast<QPushButton*>(window->GetDlgItem(COTCFundBuy::kSubmit));
    submit->click();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"summary", "riskBook", "notice", "page"}));
    // The brokerage's name, from the deployment settings the program ships.
    EXPECT_NE(noticeText.find("演示证券股份有限公司"), std::string::npos) << noticeText;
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

// A fund that does not suit the investor (960004: risk level 5 against the investor's 成长型,
// type 股票型 outside the investor's types, a period that agrees): the warning names the demo's
// fields by their names and the confirmation lists the two fields that do not match, and only
// those; the high-risk page follows, and cancelling it sends no order.
TEST_F(OTCFundBuyAgainstThePeer, AnUnsuitableFundsWarningNamesTheFieldsThatDoNotMatch)
{
    OpenAndFill(true, "960004", "1000.00");
    NoteDialogs(1);
    NoteDialogs(1, IDCANCEL);
    static_cast<QPushButton*>(window->GetDlgItem(COTCFundBuy::kSubmit))->click();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"notice", "page"}));
    for (const char* part :
         {"金融产品不适当警示及客户投资确认书", "您的风险承受能力等级为：<B>[成长型]</B>",
          "您拟投资的金融产品风险等级为：<B>[高风险]</B>", "您的投资期限为：<B>[一个月]</B>",
          "您拟投资的金融产投资期限为：<B>[一年]</B>", "您的投资品种为：<B>[货币型、债券型、混合型]</B>",
          "您拟投资的金融产品投资品种为：<B>[股票型]</B>",
          "1. 该产品的风险等级高于本人的风险承受能力；<BR>2. 该产品的投资品种不在本人的投资品种之内。"})
        EXPECT_NE(noticeText.find(part), std::string::npos) << part << "\n" << noticeText;
    EXPECT_EQ(noticeText.find("投资期限与本人"), std::string::npos) << noticeText;
    EXPECT_EQ(noticeText.find("[]"), std::string::npos) << noticeText;
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410801"), 0u);
}

// The available money a purchase window shows follows the orders: its own purchase of 3,000.00
// lowers it as soon as the order is answered, and another purchase window, which still shows the
// money from before, shows the lowered figure after 刷新 (the title bar's refresh of the window).
TEST_F(OTCFundBuyAgainstThePeer, TheAvailableMoneyFollowsThePurchaseAndTheRefresh)
{
    const auto funds = [](COTCFundBuy* view) {
        return static_cast<QLineEdit*>(view->GetDlgItem(COTCFundBuy::kFunds))->text().toStdString();
    };
    OpenAndFill(true, "960001", "3000.00");
    COTCFundBuy* buying = window;
    EXPECT_EQ(funds(buying), "185320.50");
    // A second purchase window beside it, with another fund taken.
    OpenAndFill(true, "960002", "100.00");
    COTCFundBuy* other = window;
    EXPECT_EQ(funds(other), "185320.50");
    window = buying;

    NoteDialogs(3);
    presenter.RunNextDialog([](CDialog&) { return IDOK; });  // the central plug-in's confirmation
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(buying->GetDlgItem(COTCFundBuy::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金委托发送成功，委托编号：8001\r\n");
    EXPECT_TRUE(Await([&] { return funds(buying) == "182320.50"; })) << funds(buying);
    EXPECT_DOUBLE_EQ(buying->AvailableMoney(), 182320.50);
    EXPECT_EQ(static_cast<QLineEdit*>(buying->GetDlgItem(COTCFundBuy::kName))->text().toStdString(),
              "演示债券型基金0001");

    // The other window learns of the order only when it is refreshed.
    EXPECT_EQ(funds(other), "185320.50");
    static_cast<ITradeBusiWnd*>(other)->Refresh();
    EXPECT_TRUE(Await([&] { return funds(other) == "182320.50"; })) << funds(other);
    other->Close();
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

// A fresh install as scripts/run.sh lays it out: the fund plug-in started before the login on a
// program folder without risk tips, the login as the program makes it, and then "基金申购" of
// the demo's 960001 goes through at once, without a restart: the first-trade risk disclosure,
// the suitability notice (the fund suits the investor, and says so with the demo's names) and
// the confirmation, then the order's answer.
class FreshInstallFundBuyAgainstThePeer : public OTCFundBuyAgainstThePeer {
protected:
    void SetUp() override
    {
        freshInstall = true;
        OTCFundBuyAgainstThePeer::SetUp();
    }
};

TEST_F(FreshInstallFundBuyAgainstThePeer, TheLoginBringsTheRiskTipsAndAPurchaseGoesThroughAtOnce)
{
    OpenAndFill(true, "960001", "1000.00");
    NoteDialogs(2);
    presenter.RunNextDialog([](CDialog&) { return IDOK; });  // the central plug-in's confirmation
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(window->GetDlgItem(COTCFundBuy::kSubmit))->click();
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金委托发送成功，委托编号：8001\r\n");
    for (const auto& box : presenter.Boxes())
        EXPECT_EQ(box.text.find("RiskTipInfo"), std::string::npos) << box.text;
    EXPECT_EQ(dialogs, (std::vector<std::string>{"riskBook", "notice"}));
    for (const char* part :
         {"适当性匹配结果确认书（一式两份）", "您的风险承受能力等级为：<B>[成长型]</B>",
          "风险等级为：<B>[中低风险]</B>", "投资期限为：<B>[三个月]</B>", "所属投资品种为：<B>[债券型]</B>"})
        EXPECT_NE(noticeText.find(part), std::string::npos) << part << "\n" << noticeText;
    EXPECT_EQ(noticeText.find("[]"), std::string::npos) << noticeText;
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410801"), 1u);
}

}  // namespace
