// The fund lists against the trading-server peer through the central plug-in as the program
// runs it: every path of the generic fund list and the holdings opened under a window of the
// demo account, dated paths asked for the last seven days, every request answered, every list
// filled with the demo's rows and no box shown.
#include "Business/Mirelle/EndToEnd/MirellePeerFixture.h"
#include "Business/Mirelle/FundCancel/CCancelOrderWnd.h"
#include "Business/Mirelle/FundList/CFundListDataView.h"
#include "Business/Mirelle/FundList/CFundSharesView.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/PeerTextRequests.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

// "基金委托查询" after an OTC purchase and a redemption of the day, sent as the buying and the
// redemption windows send them: the two new rows show every column, the fund company and name
// and the amount (0 for the redemption, which is in shares) as the demo's own rows do, and
// every time as "HH:MM:SS".
class OrdersOfTheDayAgainstThePeer : public MirellePeerFixture {
protected:
    // The downloads of the login name the order states.
    void SetUp() override
    {
        MirellePeerFixture::SetUp();
        central_test::CStandInProgress progress;
        ASSERT_TRUE(object->PostLoginDownloads(&progress));
        progress.CloseWindow();
    }
    // Sends one row of fields under function for the demo account and waits for its answer,
    // which *answer receives when given (an error answer leaves it empty).
    void Send(const char* function, std::initializer_list<std::pair<const char*, const char*>> fields,
              CTextTable* answer = nullptr)
    {
        CRequestTable table(function);
        table.BeginRow();
        for (const auto& [name, value] : fields)
            table.AddField(name, value);
        table.EndRow();
        CWnd reply;
        ASSERT_TRUE(reply.CreateMessageWindow());
        bool answered = false;
        reply.OnMessage(WM_KYVERN_EVENT, [&](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            std::string parsed;
            if (answer != nullptr && record != nullptr && record->event == KyvernEventAnswer &&
                record->functionCode == RequestKindTextTable)
                (void)object->Manager()->ParseAnswer(record->data, &parsed, answer, FALSE);
            answered = true;
            return 0;
        });
        unsigned id = 0;
        ASSERT_TRUE(SendTextTableRequest(*object->Manager(), table, &id, reply.GetSafeHwnd()));
        EXPECT_EQ(plat::PumpUntil([&] { return answered; }, kFlowCapMs), plat::WaitOutcome::Done) << function;
        reply.DestroyWindow();
    }
    // A purchase of 960001 for the demo account.
    void Purchase(const char* amount, CTextTable* answer = nullptr)
    {
        Send("410801",
             {{"fundid", "100200300"},
              {"tacode", "0"},
              {"ofcode", "960001"},
              {"trdid", "240022"},
              {"orderamt", amount},
              {"orderqty", ""}},
             answer);
    }
};

// The demo account's available renminbi funds as the counter answers them.
double AvailableFunds(const CTextTable& funds)
{
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (std::string(funds.GetValue(row, "moneytype")) == "0")
            return std::atof(funds.GetValue(row, "fundavl"));
    ADD_FAILURE() << "no renminbi row";
    return 0;
}

// A list's cell of the item whose 委托编号 (or 基金撤单's sno column) is number, by column title.
std::string CellOf(const CMgListCtrlBase& list, const char* numberTitle, const std::string& number, const char* title)
{
    int numberColumn = -1;
    int wanted = -1;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        if (list.GetColumn(column).title == numberTitle)
            numberColumn = column;
        if (list.GetColumn(column).title == title)
            wanted = column;
    }
    for (int item = 0; numberColumn >= 0 && wanted >= 0 && item < list.GetItemCount(); ++item)
        if (list.GetItemText(item, numberColumn) == number)
            return list.GetItemText(item, wanted);
    return "(none)";
}

// A peer started again with the file it keeps its fund order numbers in hands none out twice:
// the purchase after the restart (whose book no longer knows the cancelled one) takes the next.
TEST_F(OrdersOfTheDayAgainstThePeer, APeerStartedAgainNumbersPastTheOrdersOfItsEarlierRun)
{
    const std::string file = temp.File("fund-serial.txt");
    std::vector<std::string> numbers;
    for (int run = 0; run < 2; ++run) {
        peer->Stop();
        peer = central_test::StartDemoPeer(Program(), {}, {}, std::nullopt, file);
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        CTextTable placed;
        Purchase("1000", &placed);
        ASSERT_EQ(placed.GetRowCount(), 2);
        numbers.push_back(placed.GetValue(1, "sno"));
        CTextTable cancelled;
        Send("410804", {{"fundid", "100200300"}, {"sno", numbers.back().c_str()}}, &cancelled);
        EXPECT_EQ(cancelled.GetRowCount(), 2) << numbers.back();
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"8001", "8002"}));
}

// A purchase holds its amount out of the available funds at once; its cancel in 基金撤单 is
// done when the counter says so, gives the amount back, and both the cancel list and
// 基金委托查询 show the order 已撤 from then on; a second cancel of it is refused.
TEST_F(OrdersOfTheDayAgainstThePeer, APurchaseLowersTheFundsAndItsCancelRestoresThemAndShowsItCancelled)
{
    const auto funds = [&] {
        CTextTable answer;
        Send("410502", {{"fundid", "100200300"}, {"moneytype", "0"}}, &answer);
        return AvailableFunds(answer);
    };
    const double before = funds();
    ASSERT_GT(before, 3000.0);
    CTextTable placed;
    Purchase("3000", &placed);
    ASSERT_EQ(placed.GetRowCount(), 2);
    const std::string number = placed.GetValue(1, "sno");
    EXPECT_NEAR(funds(), before - 3000.0, 0.001);

    auto* cancel = new CCancelOrderWnd;
    window = cancel;
    ASSERT_EQ(cancel->Create(&hostView), TRUE);
    cancel->GetWidget()->show();
    const CMgListCtrlBase& list = *cancel->List();
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && list.GetItemCount() == 3; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(CellOf(list, "委托编号", number, "委托状态"), "未报");
    EXPECT_EQ(CellOf(list, "委托编号", number, "委托金额"), "3000.00");
    int item = -1;
    for (int i = 0; i < list.GetItemCount(); ++i)
        for (int column = 0; column < list.GetColumnCount(); ++column)
            if (list.GetColumn(column).title == "委托编号" && list.GetItemText(i, column) == number)
                item = i;
    ASSERT_GE(item, 0);
    const auto cancelIt = [&] {
        presenter.RunNextDialog([](CDialog&) { return IDOK; });
        presenter.AnswerNextBox(IDOK);
        const std::size_t boxes = presenter.Boxes().size();
        cancel->CancelItem(item);
        return plat::PumpUntil([&] { return presenter.Boxes().size() > boxes; }, kFlowCapMs) == plat::WaitOutcome::Done;
    };
    ASSERT_TRUE(cancelIt());
    EXPECT_EQ(presenter.Boxes().back().text, "共提交1笔撤单，其中成功1笔，失败0笔！");
    EXPECT_NEAR(funds(), before, 0.001);

    static_cast<QAbstractButton*>(cancel->GetDlgItem(CCancelOrderWnd::kRefresh))->click();
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && list.GetItemCount() == 3; }, kFlowCapMs),
              plat::WaitOutcome::Done);
    EXPECT_EQ(CellOf(list, "委托编号", number, "委托状态"), "已撤");
    // Cancelled once, the order cannot be cancelled again, and the funds stay as they are.
    ASSERT_TRUE(cancelIt());
    EXPECT_EQ(presenter.Boxes().back().caption, "错误");
    EXPECT_EQ(presenter.Boxes().back().text, "错误代码：1 委托" + number + "已撤单，不能再撤");
    EXPECT_NEAR(funds(), before, 0.001);
    cancel->Close();
    window = nullptr;

    window = new CFundListDataView("\\基金\\场外基金\\场外基金查询\\基金委托查询");
    ASSERT_EQ(window->Create(&hostView), TRUE);
    static_cast<QPushButton*>(window->RefreshButton())->click();
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 108; }, kFlowCapMs),
              plat::WaitOutcome::Done)
        << window->List()->GetItemCount();
    EXPECT_EQ(CellOf(*window->List(), "委托编号", number, "委托状态"), "已撤");
    EXPECT_EQ(CellOf(*window->List(), "委托编号", number, "委托金额"), "3000.00");
}

// The new rows are filled in every column; every row, of the history and of the day alike,
// shows its time with colons and its amount and shares with two decimals (the history answers
// "0" where the day's orders answer "0.00").
TEST_F(OrdersOfTheDayAgainstThePeer, EveryColumnOfTheNewRowsIsFilledAndEveryRowShowsTimesAndFiguresAlike)
{
    Purchase("1000.00");
    Send("410803", {{"fundid", "100200300"},
                    {"tacode", "0"},
                    {"ofcode", "960005"},
                    {"trdid", "240024"},
                    {"orderamt", ""},
                    {"orderqty", "100"},
                    {"redeemtype", "0"}});
    window = new CFundListDataView("\\基金\\场外基金\\场外基金查询\\基金委托查询");
    ASSERT_EQ(window->Create(&hostView), TRUE);
    static_cast<QPushButton*>(window->RefreshButton())->click();
    // 105 rows of history, the demo's two of today and the two new ones.
    ASSERT_EQ(plat::PumpUntil([&] { return !Outstanding() && window->List()->GetItemCount() == 109; }, kFlowCapMs),
              plat::WaitOutcome::Done)
        << window->List()->GetItemCount();
    const CMgListCtrlBase& list = *window->List();
    const auto columnOf = [&](const char* title) {
        for (int column = 0; column < list.GetColumnCount(); ++column)
            if (list.GetColumn(column).title == title)
                return column;
        ADD_FAILURE() << title;
        return 0;
    };
    const auto rowOf = [&](const char* number) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, columnOf("委托编号")) == number)
                return row;
        ADD_FAILURE() << number;
        return 0;
    };
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    const QRegularExpression figure(QStringLiteral("^\\d+\\.\\d\\d$"));
    for (int row = 0; row < list.GetItemCount(); ++row) {
        EXPECT_TRUE(time.match(QString::fromStdString(list.GetItemText(row, columnOf("委托时间")))).hasMatch())
            << row << " " << list.GetItemText(row, columnOf("委托时间"));
        for (const char* title : {"委托金额", "委托份额"})
            EXPECT_TRUE(figure.match(QString::fromStdString(list.GetItemText(row, columnOf(title)))).hasMatch())
                << row << " " << title << " " << list.GetItemText(row, columnOf(title));
    }
    EXPECT_EQ(list.GetItemText(rowOf("4001"), columnOf("委托份额")), "0.00");
    EXPECT_EQ(list.GetItemText(rowOf("8002"), columnOf("委托份额")), "100.00");
    struct Expected {
        const char* number;
        const char* company;
        const char* name;
        const char* amount;
    };
    for (const Expected& e : {Expected{"8001", "演示基金管理有限公司", "演示债券型基金0001", "1000.00"},
                              Expected{"8002", "演示基金管理有限公司", "演示美元债基金0005", "0.00"}}) {
        SCOPED_TRACE(e.number);
        const int row = rowOf(e.number);
        for (int column = 0; column < list.GetColumnCount(); ++column)
            EXPECT_FALSE(list.GetItemText(row, column).empty()) << list.GetColumn(column).title;
        EXPECT_EQ(list.GetItemText(row, columnOf("基金公司")), e.company);
        EXPECT_EQ(list.GetItemText(row, columnOf("基金名称")), e.name);
        EXPECT_EQ(list.GetItemText(row, columnOf("委托金额")), e.amount);
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
