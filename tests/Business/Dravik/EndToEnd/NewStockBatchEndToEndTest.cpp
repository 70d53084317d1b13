// The batch subscription against the trading-server peer: logged in with the demo account,
// "一键申购" sends the three listed issues at once, the counter refuses one, and the investor
// sees one summary of the batch.
#include "Business/Dravik/EndToEnd/DravikPeerFixture.h"
#include "Business/Dravik/Queries/CViewPaySequence.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBatchBuy.h"
#include "Business/Pentrix/EndToEnd/ScreenshotSettings.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using V = CViewNewGoodsBatchBuy;

class NewStockBatchAgainstThePeer : public DravikPeerFixture {};

TEST_F(NewStockBatchAgainstThePeer, OneClickSendsThreeIssuesAndShowsOneSummaryWithTheRefusal)
{
    V* view = Open<V>(V::kPath);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Await([&] {
        const auto ids = view->RequestIds();
        return std::all_of(ids.begin(), ids.end(), [](unsigned id) { return id == 0; }) &&
               view->List()->GetItemCount() == 3;
    }));
    CMgListCtrlBase* list = view->List();
    // The STAR issue asks for more than the STAR quota of 8000: the counter refuses it.
    int star = -1;
    int quantity = -1;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        if (view->Columns()[static_cast<std::size_t>(column)].key == "qty")
            quantity = column;
    ASSERT_GE(quantity, 0);
    for (int row = 0; row < list->GetItemCount(); ++row)
        for (int column = 0; column < list->GetColumnCount(); ++column)
            if (list->GetItemText(row, column) == "787001")
                star = row;
    ASSERT_GE(star, 0);
    list->ShowCellEdit(true, star, quantity, list->GetCellRect(star, quantity));
    list->Edit()->selectAll();
    QTest::keyClicks(list->Edit(), "9000");
    QTest::keyClick(list->Edit(), Qt::Key_Return);

    std::string confirmation;
    presenter.AnswerNextBox(IDYES);
    presenter.RunNextDialog([&](CDialog& dialog) {
        confirmation = dialog.GetWindowText();
        return IDOK;
    });
    presenter.AnswerNextBox(IDOK);
    const std::size_t boxes = presenter.Boxes().size();
    qobject_cast<QAbstractButton*>(view->GetDlgItem(V::kOneClick))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == boxes + 2; }));
    EXPECT_EQ(confirmation, V::kConfirmCaption);
    EXPECT_EQ(presenter.Boxes().back().text, "新股批量申购已提交，总共提交次数3，已提交成功次数2\r\n"
                                             "证券系统返回的可能原因：申购数量9000超过可申购额度8000 \r\n");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(peer->AcceptedOrderCount(), 2u);
    EXPECT_FALSE(view->Batch().InFlight());
    EXPECT_TRUE(view->GetDlgItem(V::kSubmit)->isEnabled());
}

class NewStockBatchScreens : public NewStockBatchAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&dravikHost.dpi, &host.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        NewStockBatchAgainstThePeer::SetUp();
    }
    SScreenshotSettings shots;
};

TEST_F(NewStockBatchScreens, TheBatchAndPaymentOrderWindowsWithTheDemosRows)
{
    parent.GetWidget()->resize(900 * shots.dpi / 96, 480 * shots.dpi / 96);
    for (const auto& [path, shot] :
         {std::pair{V::kPath, "new-stock-batch"}, std::pair{CViewPaySequence::kPath, "new-stock-pay-sequence"}}) {
        auto* view = Open<CNewStockListView>(path);
        ASSERT_NE(view, nullptr) << path;
        ASSERT_TRUE(Await([&] { return !view->RequestsOut(); }));
        EXPECT_TRUE(SaveShot(shots, shot));
        view->ShowWindow(SW_HIDE);
    }
}

}  // namespace
