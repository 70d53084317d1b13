// The financing repo of the demo's repo code 204001 through the repo view against the
// trading-server peer, as an investor places it: the code is a repo (no "请输入回购代码！"), the
// maximum and the repo days are shown, the typed quantity is taken and the order goes with it.
#include "Business/Lumeno/EndToEnd/LumenoPeerFixture.h"
#include "Business/Lumeno/OrderEntry/CMarginTradingRepurchaseView.h"
#include "Platform/Widgets/CDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class BondRepoAgainstThePeer : public LumenoPeerFixture {
protected:
    void SetUp() override
    {
        LumenoPeerFixture::SetUp();
        if (HasFatalFailure())
            return;
        repo = OpenOrderWindow<CMarginTradingRepurchaseView>("\\债券\\融资回购");
        ASSERT_NE(repo, nullptr);
    }
    void CloseWindows() override
    {
        if (repo != nullptr)
            repo->Close();
    }
    [[nodiscard]] std::string Text(int id) const { return repo->GetDlgItemText(id); }

    CMarginTradingRepurchaseView* repo = nullptr;
};

TEST_F(BondRepoAgainstThePeer, TheRepoCodeShowsItsMaximumAndTakesTheTypedQuantity)
{
    QTest::keyClicks(static_cast<QLineEdit*>(repo->GetDlgItem(1001)), "204001");
    // The rate proposed from the quote, the maximum and the repo days asked and shown.
    ASSERT_TRUE(Await([&] { return !Text(1113).empty() && !Text(1117).empty() && !Text(1118).empty(); }))
        << Text(1113) << " / " << Text(1117) << " / " << Text(1118);
    EXPECT_EQ(Text(1108), "GC001");
    EXPECT_GT(std::atoi(Text(1117).c_str()), 0) << Text(1117);
    EXPECT_EQ(Text(1118), "实际占款天数：1 天\r\n请按照实际年化利率报价");
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
    EXPECT_TRUE(static_cast<QPushButton*>(repo->GetDlgItem(1119))->isEnabled());

    auto* quantity = static_cast<QLineEdit*>(repo->GetDlgItem(1071));
    quantity->setFocus();
    QTest::keyClicks(quantity, "10");
    EXPECT_EQ(Text(1071), "10");
    EXPECT_EQ(repo->Quantity(), 10);

    std::string confirmation;
    presenter.RunNextDialog([&](CDialog& dialog) {
        confirmation = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(repo->GetDlgItem(1119))->click();
    EXPECT_EQ(confirmation, "融资交易确认");
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text.rfind("委托已提交，合同号是", 0), 0u) << presenter.Boxes()[0].text;
    // The repo view keeps its form after the order.
    EXPECT_EQ(Text(1001), "204001");
    EXPECT_EQ(Text(1071), "10");
}

}  // namespace
