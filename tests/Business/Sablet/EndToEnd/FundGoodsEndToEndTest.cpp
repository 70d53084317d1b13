// The funds and positions view against the trading-server peer through the central plug-in:
// log in with the holdings account, open the view the registration table makes for
// "\股票\查询\资金股份", see the band and both pages of holdings, lose the pin of a stock no
// longer held, pin one, change its cost, and find the pin and the cost after reopening.
#include "Business/Sablet/EndToEnd/SabletPeerFixture.h"
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Business/Sablet/Plugin/SabletWindowTable.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

using namespace central_test;

namespace {

constexpr const char* kAccount = "100200310";
using Stocks = std::vector<std::pair<std::string, std::string>>;

class FundGoodsAgainstThePeer : public SabletPeerFixture {
protected:
    void SetUp() override { StartAndLogIn(kAccount); }
    void TearDown() override
    {
        if (funds != nullptr)
            funds->Close();
        SabletPeerFixture::TearDown();
    }

    // As the central plug-in opens a path: a new instance of the row's prototype.
    CViewQueryFundGoods& OpenFunds()
    {
        ITradeBusiWnd* prototype = nullptr;
        for (const SBusinessWindowEntry& entry : SabletWindowTable())
            if (std::strcmp(entry.menuPath, kFundGoodsStockPath) == 0)
                prototype = entry.makePrototype(entry.menuPath, entry.flag);
        EXPECT_NE(prototype, nullptr);
        funds = static_cast<CViewQueryFundGoods*>(prototype->NewInstance());
        prototype->Close();
        EXPECT_EQ(funds->Create(&hostView), TRUE);
        funds->MoveWindow(0, 0, 980, 560);
        funds->GetWidget()->show();
        return *funds;
    }

    [[nodiscard]] int RowOf(const std::string& code) const
    {
        for (int row = 0; row < funds->List()->GetItemCount(); ++row)
            if (funds->GetCellText(funds->TableRowOf(row), Column("stkcode")) == code)
                return row;
        return -1;
    }
    [[nodiscard]] int Column(const char* key) const
    {
        const std::vector<SListColItem>& columns = *funds->GetColumnItems();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].key == key)
                return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] bool Loaded() const
    {
        return funds->GetHoldTable() != nullptr && funds->List()->GetItemCount() == 104 &&
               funds->BandLines().size() == 3 && funds->BandLines()[0][3] == "可取：300000.00";
    }

    // What a flow that did not arrive got to.
    [[nodiscard]] std::string State() const
    {
        std::string text =
            "holdings " + std::to_string(funds->GetHoldTable() != nullptr ? funds->GetHoldTable()->GetRowCount() : -1) +
            ", listed " + std::to_string(funds->List()->GetItemCount()) + ", funds rows " +
            std::to_string(funds->FundsTable().GetRowCount());
        for (const FundBandTexts& line : funds->BandLines())
            text += "\n" + line[0] + line[1] + line[3];
        text += "\npinned " + std::to_string(funds->PinnedStocks().size()) + ", 7001 " +
                std::to_string(peer->CountReceived(7001)) + ", 7002 " + std::to_string(peer->CountReceived(7002)) +
                ", peer watched " + std::to_string(peer->WatchedStocks(kAccount).size());
        for (const auto& box : presenter.Boxes())
            text += "\nbox " + box.caption + ": " + box.text;
        return text;
    }

    CViewQueryFundGoods* funds = nullptr;
};

TEST_F(FundGoodsAgainstThePeer, BandHoldingsPinAndCostSurviveReopening)
{
    CViewQueryFundGoods& view = OpenFunds();
    ASSERT_TRUE(Await([&] { return Loaded(); })) << State();
    // Two pages of holdings, the third-board row left out; the other fund number's row is not
    // in the band.
    EXPECT_EQ(view.GetHoldTable()->GetRowCount(), 106);
    const std::vector<FundBandTexts> band = view.BandLines();
    EXPECT_EQ(band[0][0], "人民币：");
    EXPECT_EQ(band[0][1], "余额：300000.00");
    // The account holds three currencies, one line each.
    EXPECT_EQ(band[1][0], "港币：");
    EXPECT_EQ(band[1][1], "余额：1200.00");
    EXPECT_EQ(band[2][0], "美元：");
    EXPECT_EQ(band[2][4], "参考市值：2600.000");
    EXPECT_EQ(static_cast<QLabel*>(view.GetDlgItem(CViewQueryFundGoods::kCountId))->text(), "104");

    // The pin of 600519, no longer held, goes; 000001 stays pinned.
    ASSERT_TRUE(Await([&] { return peer->WatchedStocks(kAccount) == Stocks{{"0", "000001"}}; })) << State();
    ASSERT_TRUE(Await([&] { return view.PinnedStocks().size() == 1; }));

    // Pin 600000 through its link cell.
    const int pin = Column(kWatchField);
    ASSERT_GE(pin, 0);
    const int pufa = RowOf("600000");
    ASSERT_GE(pufa, 0);
    QTest::mouseClick(view.List()->viewport(), Qt::LeftButton, {}, view.List()->GetCellRect(pufa, pin).center());
    ASSERT_TRUE(Await([&] { return view.PinnedStocks().size() == 2; }));
    EXPECT_EQ(peer->WatchedStocks(kAccount), (Stocks{{"0", "000001"}, {"1", "600000"}}));

    // Change its cost to 12.5: the server's next holdings report it.
    const int cost = Column("buycost");
    ASSERT_GE(cost, 0);
    QTest::mouseClick(view.List()->viewport(), Qt::LeftButton, {}, view.List()->GetCellRect(pufa, cost).center());
    ASSERT_NE(view.List()->Edit(), nullptr);
    view.List()->Edit()->setText("12.5");
    presenter.AnswerNextBox(IDOK);
    QTest::keyClick(view.List()->Edit(), Qt::Key_Return);
    ASSERT_TRUE(Await([&] {
        const int row = RowOf("600000");
        return Loaded() && row >= 0 && view.List()->GetItemText(row, cost) == "12.500";
    }));
    funds->Close();
    funds = nullptr;

    CViewQueryFundGoods& again = OpenFunds();
    ASSERT_TRUE(Await([&] { return Loaded() && again.PinnedStocks().size() == 2; }));
    const int row = RowOf("600000");
    EXPECT_EQ(again.List()->GetItemText(row, pin), kWatchedMark);
    EXPECT_EQ(again.List()->GetItemText(row, cost), "12.500");
    // Pinned first.
    (void)plat::SendMessage(again.GetSafeHwnd(), WM_COMMAND, CViewQueryFundGoods::kCommandPinOnTop, 0);
    std::vector<std::string> firstTwo;
    for (int viewRow = 0; viewRow < 2; ++viewRow)
        firstTwo.push_back(again.GetCellText(again.TableRowOf(again.List()->RowAt(viewRow)), Column("stkcode")));
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"000001", "600000"}));
}

}  // namespace
