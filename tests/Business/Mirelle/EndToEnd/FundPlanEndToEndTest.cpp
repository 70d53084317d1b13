// The automatic investment plans against the trading-server peer through the central plug-in
// as the program runs it: the demo account logged in, "\基金\基金定投" opened, a monthly plan
// of 500.00 applied for through the plan dialog, the suitability notice and the confirmation,
// listed by the counter beside the demo's own plan, then cancelled with its summary. The OTC
// cancel lists cancel every fund order of the demo's, and the money agrees after each.
#include "Business/Mirelle/FundCancel/CCancelOrderWnd.h"
#include "Business/Mirelle/FundPlan/CFundAIPView.h"
#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"
#include "Business/Mirelle/Plugin/CMirelleObject.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Business/Sablet/EndToEnd/FundsAnswer.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "MirellePeerFixture.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PeerTextRequests.h"
#include "support/PluginTestHost.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

class FundPlanAgainstThePeer : public MirellePeerFixture {
protected:
    void SetUp() override
    {
        MirellePeerFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::ofstream(temp.File("app/Settings/RiskTipInfo.ini"))
            << "[RiskTip]\nRiskTipBookType=11\nRiskTipBookVersion=1.0\nIsOpenRiskTipBook=1\nSDX_PARAM=21,1.0\n"
               "BSD_PARAM=22,1.0\nRiskTips=read\n";
        fundHost.manager = object->Manager();
        fundHost.appDir = temp.File("app/");
        plugin = new CMirelleObject;
        ASSERT_EQ(plugin->Initialize(&fundHost), TRUE);
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->Close();
        window = nullptr;
        if (plugin != nullptr)
            plugin->Uninitialize();
        SetPluginHost(nullptr);
        MirellePeerFixture::TearDown();
    }
    [[nodiscard]] bool Await(const std::function<bool()>& done)
    {
        return plat::PumpUntil(done, kFlowCapMs) == plat::WaitOutcome::Done;
    }
    // The listed item whose cell of column shows text, or -1.
    [[nodiscard]] int ItemShowing(int column, const std::string& text) const
    {
        for (int item = 0; item < window->List()->GetItemCount(); ++item)
            if (window->List()->ShownText(item, column).toStdString() == text)
                return item;
        return -1;
    }

    PluginTestHost fundHost;
    CMirelleObject* plugin = nullptr;
};

TEST_F(FundPlanAgainstThePeer, AMonthlyPlanIsAppliedForListedAndCancelled)
{
    auto* plans = new CFundAIPView;
    window = plans;
    ASSERT_EQ(plans->Create(&hostView), TRUE);
    plans->GetWidget()->show();
    ASSERT_TRUE(Await([&] { return !Outstanding(); }));
    // The peer's day is fixed (2 March 2026): the range is widened to it, as the investor would.
    plans->SetDateRange(QDate(2026, 3, 1), QDate::currentDate());
    static_cast<QAbstractButton*>(plans->GetDlgItem(CFundAIPView::kRefresh))->click();
    ASSERT_TRUE(Await([&] { return !Outstanding() && plans->List()->GetItemCount() == 1; }));
    constexpr int kSnoColumn = 11;  // the deployment's layout of the plans
    EXPECT_EQ(ItemShowing(kSnoColumn, "9000"), 0);

    // The dialog: the code looked up, 500 typed, OK; the suitability notice; the confirmation.
    std::vector<std::string> shown;
    presenter.RunNextDialog([&](CDialog& d) {
        auto& dialog = static_cast<CPeriodicPurchasePlanDlg&>(d);
        auto* code = static_cast<QLineEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kCode));
        code->setFocus();
        QTest::keyClicks(code, "960002");
        EXPECT_TRUE(
            Await([&] { return dialog.List()->GetItemCount() == 1 && dialog.RequestId(EFundKind::RiskProfile) == 0; }));
        EXPECT_EQ(d.GetDlgItemText(CPeriodicPurchasePlanDlg::kName), "演示混合型基金0002");
        QTest::keyClicks(static_cast<QLineEdit*>(d.GetDlgItem(CPeriodicPurchasePlanDlg::kAmount)), "500");
        presenter.RunNextDialog([&shown](CDialog& step) {
            auto* web = dynamic_cast<mirelle::CWebConfirmDlg*>(&step);
            shown.push_back(web != nullptr && !web->IsAddress() ? "notice" : "other");
            return IDOK;
        });
        presenter.RunNextDialog([&shown](CDialog&) {
            shown.push_back("confirmation");
            return IDOK;
        });
        static_cast<QAbstractButton*>(d.GetDlgItem(IDOK))->click();
        return IDCANCEL;
    });
    presenter.AnswerNextBox(IDOK);
    plans->Apply();
    EXPECT_EQ(shown, (std::vector<std::string>{"notice", "confirmation"}));
    ASSERT_TRUE(Await([&] { return !presenter.Boxes().empty(); }));
    EXPECT_EQ(presenter.Boxes().back().caption, "委托提示");
    EXPECT_EQ(presenter.Boxes().back().text, "此次基金委托发送成功，委托编号：9001\r\n");
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410887"), 1u);
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410847"), 1u);
    ASSERT_TRUE(Await([&] { return !Outstanding() && plans->List()->GetItemCount() == 2; }));
    const int item = ItemShowing(kSnoColumn, "9001");
    ASSERT_GE(item, 0);
    EXPECT_EQ(plans->List()->ShownText(item, 0).toStdString(), "960002");
    EXPECT_EQ(plans->List()->ShownText(item, 2).toStdString(), "500.00");
    EXPECT_EQ(plans->List()->ShownText(item, 4).toStdString(), "每月");

    // The cancel: the confirmation of that plan, then the summary.
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    emit plans->List()->RowDoubleClicked(item, 0);
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == 2; }));
    EXPECT_EQ(presenter.Boxes().back().text, "共提交1笔撤单，其中成功1笔，失败0笔！");
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410848"), 1u);
    plans->Refresh();
    ASSERT_TRUE(Await([&] { return !Outstanding() && plans->List()->GetItemCount() == 1; }));
    EXPECT_EQ(ItemShowing(kSnoColumn, "9001"), -1);
}

// Every fund order of the demo's fixture cancelled through the two cancel lists: the open
// purchases held their amounts from the start, so each cancel frees a hold, 可用 and 冻结 keep
// their sum and the balance stays as it was; 5002, a redemption listed 未报, is cancelled too.
TEST_F(FundPlanAgainstThePeer, TheCancelListsCancelEveryFixtureOrderAndTheMoneyStaysWhole)
{
    const auto funds = [&] {
        return AskFundsAnswer(*object->Manager(), [&](std::function<bool()> done) { return Await(done); });
    };
    const auto cents = [](const std::string& text) { return std::llround(std::atof(text.c_str()) * 100); };
    const auto before = funds();
    const std::string balance = FundsCell(*before, "0", "fundbal");
    EXPECT_EQ(balance, "379440.50");
    EXPECT_EQ(FundsCell(*before, "0", "fundavl"), "185320.50");
    // The open buys' 156,120.00 and the purchases' 10,000.00 (5001), 20,000.00 and 8,000.00 (the
    // cooling-off 6001 and 6002).
    EXPECT_EQ(FundsCell(*before, "0", "fundfrz"), "194120.00");
    for (const char* path : {CCancelOrderWnd::kCancelPath, CCancelOrderWnd::kCoolingOffPath}) {
        SCOPED_TRACE(path);
        auto* cancel = new CCancelOrderWnd(path);
        window = cancel;
        ASSERT_EQ(cancel->Create(&hostView), TRUE);
        cancel->GetWidget()->show();
        ASSERT_TRUE(Await([&] { return !Outstanding() && cancel->List()->GetItemCount() == 2; }));
        presenter.RunNextDialog([](CDialog&) { return IDOK; });  // "共有2笔委托需要撤单，请确认"
        presenter.AnswerNextBox(IDOK);
        const std::size_t boxes = presenter.Boxes().size();
        static_cast<QAbstractButton*>(cancel->GetDlgItem(CCancelOrderWnd::kCheckAllId))->click();
        static_cast<QAbstractButton*>(cancel->GetDlgItem(CCancelOrderWnd::kCancelId))->click();
        ASSERT_TRUE(Await([&] { return presenter.Boxes().size() > boxes; }));
        EXPECT_EQ(presenter.Boxes().back().text, "共提交2笔撤单，其中成功2笔，失败0笔！");
        cancel->Close();
        window = nullptr;
        const auto after = funds();
        EXPECT_EQ(FundsCell(*after, "0", "fundbal"), balance);
        EXPECT_EQ(cents(FundsCell(*after, "0", "fundavl")) + cents(FundsCell(*after, "0", "fundfrz")), cents(balance));
    }
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410804"), 2u);
    EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410862"), 2u);
    const auto after = funds();
    EXPECT_EQ(FundsCell(*after, "0", "fundavl"), "223320.50");
    EXPECT_EQ(FundsCell(*after, "0", "fundfrz"), "156120.00") << "the open buys' alone";
}

}  // namespace
