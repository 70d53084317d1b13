// The bond order view against the trading-server peer through the central plug-in as the
// program runs it: an investor logs in, buys 10 bonds at the proposed price, reads the order's
// number, and sees the new position in the holdings list and the available funds lowered.
#include "Business/Lumeno/EndToEnd/LumenoPeerFixture.h"
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Business/Lumeno/OrderEntry/CBondTradeView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class BondOrderAgainstThePeer : public LumenoPeerFixture {
protected:
    void SetUp() override
    {
        LumenoPeerFixture::SetUp();
        if (HasFatalFailure())
            return;
        bond = OpenOrderWindow<CBondTradeView>("\\债券\\债券买入");
        ASSERT_NE(bond, nullptr);
    }
    void CloseWindows() override
    {
        if (bond != nullptr)
            bond->Close();
    }

    [[nodiscard]] std::string Text(int id) const { return bond->GetDlgItemText(id); }
    // The holdings list's row of code; -1 when it has none.
    [[nodiscard]] int HoldingRow(const std::string& code) const
    {
        const CTextTable* table = bond->HoldingsList()->GetHoldTable();
        for (int row = 1; table != nullptr && row < table->GetRowCount(); ++row)
            if (table->GetValue(row, "stkcode") != nullptr && code == table->GetValue(row, "stkcode"))
                return row;
        return -1;
    }

    CBondTradeView* bond = nullptr;
};

TEST_F(BondOrderAgainstThePeer, BuysTenBondsAndSeesThePositionAndTheLowerFunds)
{
    ASSERT_TRUE(Await([&] { return bond->HoldingsList()->List()->GetItemCount() > 0; }));
    EXPECT_EQ(HoldingRow("019547"), -1);
    // The funds were answered before the holdings; without a bond they have no currency to
    // show, and no false zero is shown.
    EXPECT_EQ(Text(1122), "");

    QTest::keyClicks(static_cast<QLineEdit*>(bond->GetDlgItem(1001)), "019547");
    // The best ask is proposed and the maximum at it answered; the funds of the account shown.
    ASSERT_TRUE(Await([&] { return Text(1113) == "100.160" && Text(1117) != "0" && !Text(1117).empty(); }))
        << Text(1113) << " " << Text(1117);
    // The demo account's renminbi only (its 1200.00 Hong Kong dollars buy no bond), and the
    // maximum the counter works out from them at the proposed price, in lots of 10.
    EXPECT_TRUE(Await([&] { return Text(1122) == "185320.500"; })) << Text(1122);
    EXPECT_EQ(Text(1108), "2024年记账式附息(一期)国债");
    const double fundsBefore = std::atof(Text(1122).c_str());
    EXPECT_EQ(Text(1117), "1850");

    QTest::keyClicks(static_cast<QLineEdit*>(bond->GetDlgItem(1071)), "10");
    EXPECT_EQ(Text(1148), "10张\t金额：1001.60元");
    // Not a check: with CALVOX_SCREENSHOT_DIR set, the filled form with the quoted panel.
    if (const QString folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(bond->GetWidget()->grab().save(folder + "/bond-buy-filled.png"));
    }
    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& dialog) {
        confirmation = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(bond->GetDlgItem(1119))->click();
    EXPECT_EQ(confirmation, "买入交易确认");
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text.rfind("委托已提交，合同号是", 0), 0u) << presenter.Boxes().back().text;
    EXPECT_EQ(Text(1001), "");

    // The answer reloads the holdings (the new position) and the funds, lowered by the amount.
    ASSERT_TRUE(Await([&] { return HoldingRow("019547") > 0; }));
    EXPECT_EQ(Text(1122), "");  // the code was cleared with the order
    QTest::keyClicks(static_cast<QLineEdit*>(bond->GetDlgItem(1001)), "019547");
    EXPECT_TRUE(Await([&] { return std::abs(fundsBefore - std::atof(Text(1122).c_str()) - 1001.6) < 0.01; }))
        << fundsBefore << " " << Text(1122);
}

}  // namespace
