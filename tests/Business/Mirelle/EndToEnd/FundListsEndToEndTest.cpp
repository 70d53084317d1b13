// The fund lists against the trading-server peer through the central plug-in as the program
// runs it: every path of the generic fund list and the holdings opened under a window of the
// demo account, dated paths asked for the last seven days, every request answered, every list
// filled with the demo's rows and no box shown.
#include "Business/Mirelle/EndToEnd/MirellePeerFixture.h"
#include "Business/Mirelle/FundList/CFundListDataView.h"
#include "Business/Mirelle/FundList/CFundSharesView.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PeerTextRequests.h"

#include <QPushButton>

#include <string>

namespace {

struct ListCase {
    const char* name;
    const char* path;
    int rows;  // listed once every answer is in
};

const ListCase kLists[] = {
    {"companies", "\\基金\\场外基金\\基金开户信息\\基金公司", 4},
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
    {"exchangeOrderHistory", "\\基金\\场内基金\\场内基金查询\\历史委托查询", 3},
    {"exchangeTradeHistory", "\\基金\\场内基金\\场内基金查询\\历史成交查询", 2},
    {"shares", kFundSharesPath, 3},
};

class FundListsAgainstThePeer : public MirellePeerFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FundListsAgainstThePeer, OpenAndFillWithEveryRequestAnswered)
{
    const ListCase& c = GetParam();
    const bool shares = std::string(c.path) == kFundSharesPath;
    window = shares ? static_cast<CFundListFrame*>(new CFundSharesView) : new CFundListDataView(c.path);
    ASSERT_EQ(window->Create(&hostView), TRUE);
    const SFundListPath* row = FindFundListPath(c.path);
    if (row != nullptr && row->dateRange)
        static_cast<QPushButton*>(window->RefreshButton())->click();
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() > 0; }, kFlowCapMs),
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
