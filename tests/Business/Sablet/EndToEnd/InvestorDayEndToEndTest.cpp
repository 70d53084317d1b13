// A day at the demo brokerage as an investor spends it, through the windows of four plug-ins
// against the trading-server peer: a buy that fills in part, a sell, the cancel of the buy's
// open rest, a bond bought, money brought in from the bank; then the funds and positions view,
// whose figures must agree with each other in every currency: the balance and the reference
// market value make the assets, and the positions' shares add up to the whole.
#include "Business/Lumeno/OrderEntry/CBondTradeView.h"
#include "Business/Ostavi/Plugin/COstaviObject.h"
#include "Business/Ostavi/Transfer/CViewTransAccount.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"
#include "Business/Sablet/EndToEnd/OrdersPeerFixture.h"
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Business/Sablet/QueryList/CViewOrderCancel.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/PluginTestHost.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using BuyView = CViewLimitedBuy;
using SellView = CViewLimitedSell;

// The number a success box gives the order: "合同编号：<n>".
std::string ContractNumber(const std::string& box)
{
    const std::string label = "合同编号：";
    const std::size_t at = box.find(label);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + label.size();
    return box.substr(from, box.find_first_of(" \r\n", from) - from);
}

// The amount after a band text's label ("资产：420250.50" gives 420250.50).
double Amount(const std::string& text)
{
    const std::size_t colon = text.find("：");
    return colon == std::string::npos ? 0.0 : std::atof(text.c_str() + colon + std::string("：").size());
}

class InvestorDayAgainstThePeer : public OrdersPeerFixture {
protected:
    void SetUp() override
    {
        OrdersPeerFixture::SetUp();
        if (HasFailure())
            return;
        pluginHost.manager = object->Manager();
        bank = new COstaviObject;
        ASSERT_EQ(bank->Initialize(&pluginHost), TRUE);
    }
    void TearDown() override
    {
        // The windows go before the plug-in that made one of them.
        for (ITradeBusiWnd* window : std::exchange(windows, {}))
            window->Close();
        if (bank != nullptr)
            bank->Uninitialize();
        OrdersPeerFixture::TearDown();
    }

    template <typename View> View& Open(ITradeBusiWnd* prototype)
    {
        EXPECT_NE(prototype, nullptr);
        auto* made = dynamic_cast<View*>(prototype->NewInstance());
        prototype->Close();
        return Show(made);
    }
    static QLineEdit* Edit(CWidgetWnd& view, int id) { return qobject_cast<QLineEdit*>(view.GetDlgItem(id)); }
    static void Click(CWidgetWnd& view, int id) { qobject_cast<QAbstractButton*>(view.GetDlgItem(id))->click(); }

    // Types an order into a limit view and sends it, confirmed; the success box's text.
    template <typename View> std::string Order(View& view, const char* price, const char* quantity)
    {
        QTest::keyClicks(Edit(view, View::kCode), "600000");
        EXPECT_TRUE(Await([&] { return !view.GetDlgItemText(View::kPrice).empty(); }));
        Edit(view, View::kPrice)->setText(price);
        QTest::keyClicks(Edit(view, View::kQuantity), quantity);
        const std::size_t boxes = presenter.Boxes().size();
        presenter.RunNextDialog([](CDialog&) { return IDOK; });
        presenter.AnswerNextBox(IDOK);
        Click(view, View::kSubmit);
        EXPECT_TRUE(
            Await([&] { return presenter.Boxes().size() > boxes && view.GetDlgItemText(View::kCode).empty(); }));
        return presenter.Boxes().empty() ? std::string() : presenter.Boxes().back().text;
    }

    PluginTestHost pluginHost;
    COstaviObject* bank = nullptr;
};

TEST_F(InvestorDayAgainstThePeer, AfterADaysTradesTheFundsAndPositionsAddUp)
{
    // 1,500 at 10.53: the 1,000 asked there fill, 500 stay open.
    auto& buy = Show(new BuyView);
    const std::string bought = Order(buy, "10.53", "1500");
    const std::string number = ContractNumber(bought);
    ASSERT_FALSE(number.empty()) << bought;
    EXPECT_NE(bought.find("委托序号：" + number + " "), std::string::npos) << "one number names the order: " << bought;
    buy.ShowWindow(SW_HIDE);

    auto& sell = Show(new SellView);
    EXPECT_NE(Order(sell, "10.52", "300").find("委托成功"), std::string::npos);
    sell.ShowWindow(SW_HIDE);

    // The buy's open rest, cancelled from the cancel list by the number its box gave.
    auto& cancel = Show(new CViewOrderCancel);
    ASSERT_TRUE(Await([&] { return cancel.IsLoaded() && cancel.OutstandingId() == 0; }));
    const std::vector<int> listed = cancel.ListedRows();
    bool found = false;
    for (std::size_t item = 0; item < listed.size(); ++item) {
        const bool ours = std::string(cancel.Table()->GetValue(listed[item], "ordersno")) == number;
        EXPECT_TRUE(!ours || std::string(cancel.Table()->GetValue(listed[item], "matchqty")) == "1000");
        cancel.List()->SetRowCheck(static_cast<int>(item), ours);
        found = found || ours;
    }
    ASSERT_TRUE(found) << "the cancel list names the order " << number;
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    std::size_t boxes = presenter.Boxes().size();
    Click(cancel, CViewOrderCancel::kCancelButtonId);
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() > boxes; }));
    EXPECT_EQ(presenter.Boxes().back().text, "撤单已提交！\r\n");
    cancel.ShowWindow(SW_HIDE);

    // Ten bonds at the proposed price.
    auto& bond = Open<CBondTradeView>(CBondTradeView::MakePrototype("\\债券\\债券买入", true));
    QTest::keyClicks(Edit(bond, 1001), "019547");
    ASSERT_TRUE(Await([&] { return bond.GetDlgItemText(1113) == "100.160" && !bond.GetDlgItemText(1117).empty(); }));
    QTest::keyClicks(Edit(bond, 1071), "10");
    presenter.RunNextDialog([](CDialog&) { return IDOK; });
    presenter.AnswerNextBox(IDOK);
    boxes = presenter.Boxes().size();
    Click(bond, 1119);
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() > boxes; }));
    EXPECT_EQ(presenter.Boxes().back().text.rfind("委托已提交", 0), 0u) << presenter.Boxes().back().text;
    bond.ShowWindow(SW_HIDE);

    // 500.00 from the bank, with the bank's password.
    ITradeBusiWnd* transferPrototype = object->BusinessWnds().Find(CViewTransAccount::kPath);
    auto& transfer = Show(dynamic_cast<CViewTransAccount*>(transferPrototype->NewInstance()));
    ASSERT_TRUE(Await([&] { return transfer.IsBankListLoaded() && !transfer.AnyRulePending(); }));
    transfer.BankPassword()->SetText("111111");
    QTest::keyClicks(transfer.AmountEdit(), "500.00");
    presenter.AnswerNextBox(IDYES);
    presenter.AnswerNextBox(IDOK);
    boxes = presenter.Boxes().size();
    Click(transfer, CViewTransAccount::kSubmit);
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() >= boxes + 2; }));
    EXPECT_EQ(presenter.Boxes().back().text.rfind("转账请求已提交", 0), 0u) << presenter.Boxes().back().text;
    transfer.ShowWindow(SW_HIDE);

    // The funds and positions: in each currency the balance and the reference market value make
    // the assets, and the renminbi positions' shares make the whole.
    auto& funds = Open<CViewQueryFundGoods>(CViewQueryFundGoods::MakePrototype(kFundGoodsStockPath, true));
    ASSERT_TRUE(Await([&] { return funds.GetHoldTable() != nullptr && !funds.BandLines().empty(); }));
    // The maximum draw comes after the funds: every line's "可取：" has its amount.
    ASSERT_TRUE(Await([&] {
        const std::vector<FundBandTexts> lines = funds.BandLines();
        return std::all_of(lines.begin(), lines.end(), [](const FundBandTexts& line) { return line[3] != "可取："; }) &&
               funds.List()->GetItemCount() >= 5;
    }));
    for (const FundBandTexts& line : funds.BandLines()) {
        SCOPED_TRACE(line[0]);
        EXPECT_NEAR(Amount(line[1]) + Amount(line[4]), Amount(line[5]), 0.005)
            << line[1] << " " << line[4] << " " << line[5];
        EXPECT_NEAR(Amount(line[2]), Amount(line[3]), 0.005) << "what may be drawn is what is available";
    }
    const std::vector<SListColItem>& columns = *funds.GetColumnItems();
    int share = -1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].key == "assetspercent")
            share = static_cast<int>(c);
    ASSERT_GE(share, 0);
    double shares = 0;
    int positions = 0;
    for (int row = 0; row < funds.List()->GetItemCount(); ++row) {
        const int tableRow = funds.TableRowOf(row);
        if (tableRow > 0 && std::string(funds.GetHoldTable()->GetValue(tableRow, "moneytype")) == "0") {
            shares += std::atof(funds.GetCellText(tableRow, share).c_str());
            ++positions;
        }
    }
    EXPECT_GE(positions, 5) << "the demo's four holdings and the bond bought";
    EXPECT_NEAR(shares, 100.0, 0.01 * positions);
}

}  // namespace
