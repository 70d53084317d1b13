// The fund lists against the trading-server peer through the central plug-in as the program
// runs it: every path of the generic fund list and the holdings opened under a window of the
// demo account, dated paths asked for the last seven days, every request answered, every list
// filled with the demo's rows and no box shown.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/FundList/CFundListDataView.h"
#include "Business/Mirelle/FundList/CFundSharesView.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/PeerTextRequests.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace central_test;

namespace {

struct ListCase {
    const char* name;
    const char* path;
    int rows;  // listed once every answer is in
};

const ListCase kLists[] = {
    {"companies", "\\基金\\场外基金\\基金开户信息\\基金公司", 2},
    {"accounts", "\\基金\\场外基金\\基金开户信息\\基金账号", 2},
    {"fundCodes", "\\基金\\场外基金\\场外基金查询\\基金代码查询", 2500},
    // 105 rows of history over two pages, and today's two orders after them.
    {"otcOrders", "\\基金\\场外基金\\场外基金查询\\基金委托查询", 107},
    {"otcTrades", "\\基金\\场外基金\\场外基金查询\\基金成交查询", 105},
    {"coolingOff", "\\基金\\场外基金\\场外基金查询\\基金冷静期查询", 2},
    {"eContracts", "\\基金\\资管产品电子合同\\电子合同查询", 3},
    {"eContractState", "\\基金\\资管产品电子合同\\电子合同状态查询", 3},
    {"fundRiskLevel", "\\基金\\客户风险级别查询", 2},
    {"stockRiskLevel", "\\股票\\客户风险级别查询", 2},
    {"exchangeOrders", "\\基金\\场内基金\\场内基金查询\\当日委托查询", 5},
    {"exchangeTrades", "\\基金\\场内基金\\场内基金查询\\当日成交查询", 1},
    {"exchangeOrderHistory", "\\基金\\场内基金\\场内基金查询\\历史委托查询", 2},
    {"exchangeTradeHistory", "\\基金\\场内基金\\场内基金查询\\历史成交查询", 2},
    {"shares", kFundSharesPath, 3},
};

class FundListsAgainstThePeer : public CentralWithHost, public ::testing::WithParamInterface<ListCase> {
protected:
    static constexpr int kFlowCapMs = 20'000;

    void SetUp() override
    {
        std::filesystem::create_directories(temp.File("app/Settings"));
        std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml",
                                   temp.File("app/Settings/DataListCfg.xml"));
        CentralWithHost::SetUp();
        settings.ReadEContract(CALVOX_SOURCE_DIR "deploy/Settings/EContract.ini");
        peer = StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        SetPluginManager(object->Manager());
        // The system date, as the downloads after a login take it from the peer: today.
        const SYSTEMTIME now = plat::Clock().LocalTime();
        object->Manager()->GetSystemStatus()->systemDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->Close();
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CFundListFrame* window = nullptr;
};

TEST_P(FundListsAgainstThePeer, OpenAndFillWithEveryRequestAnswered)
{
    const ListCase& c = GetParam();
    const bool shares = std::string(c.path) == kFundSharesPath;
    window = shares ? static_cast<CFundListFrame*>(new CFundSharesView) : new CFundListDataView(c.path);
    ASSERT_EQ(window->Create(&hostView), TRUE);
    const SFundListPath* row = FindFundListPath(c.path);
    if (row != nullptr && row->dateRange)
        static_cast<QPushButton*>(window->RefreshButton())->click();
    const auto outstanding = [this] {
        for (int kind = 0; kind < static_cast<int>(EFundKind::Count); ++kind)
            if (window->RequestId(static_cast<EFundKind>(kind)) != 0)
                return true;
        return false;
    };
    ASSERT_EQ(plat::PumpUntil([&] { return !outstanding() && window->List()->GetItemCount() > 0; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(window->List()->GetItemCount(), c.rows);
    EXPECT_NE(window->ListedRows().front(), -1);
    // Every column has its title and the first row its texts.
    ASSERT_GT(window->List()->GetColumnCount(), 0);
    EXPECT_FALSE(window->List()->ShownText(0, 0).isEmpty());
    if (std::string(c.name) == "otcOrders") {
        EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "411808"), 2u);
        EXPECT_EQ(peers::trading::TextRequestsOf(*peer, "410815"), 1u);
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundListsAgainstThePeer, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
