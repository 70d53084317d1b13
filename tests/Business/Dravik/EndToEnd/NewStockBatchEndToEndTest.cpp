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

// The first box is answered yes, the confirmation dialog OK, and the summary box OK. All three
// answers are queued before the click, since the presenter needs them ready when the windows
// appear.
TEST_F(NewStockBatchAgainstThePeer, OneClickSendsThreeIssuesAndShowsOneSummaryWithTheRefusal)
{
    V* view = Open<V>(V::kPath);
    ASSERT_NE(view, nullptr);
    // Waits for both conditions: ids of zero mean no request is outstanding, and the three rows
    // show that the issues have been listed.
    ASSERT_TRUE(Await([&] {
        const auto ids = view->RequestIds();
        return std::all_of(ids.begin(), ids.end(), [](unsigned id) { return id == 0; }) &&
               view->List()->GetItemCount() == 3;
    }));
    CMgListCtrlBase* list = view->List();
    // The STAR issue asks for more than the STAR quota of 8000: the counter refuses it.
    int star = -1;
    // The column is looked up by its key, so the test does not depend on the layout's order. The
    // -1 start value lets the ASSERT stop the test before a missing column is used as a cell
    // index.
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
    // Selecting the text first makes the typed digits replace the quantity already in the cell
    // instead of being added to it.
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
    // Counted before the click, so the wait below looks only for the two new boxes, the question
    // and the summary. The confirmation is a dialog and is captured separately.
    const std::size_t boxes = presenter.Boxes().size();
    qobject_cast<QAbstractButton*>(view->GetDlgItem(V::kOneClick))->click();
    ASSERT_TRUE(Await([&] { return presenter.Boxes().size() == boxes + 2; }));
    EXPECT_EQ(confirmation, V::kConfirmCaption);
    EXPECT_EQ(presenter.Boxes().back().text, "新股批量申购已提交，总共提交次数3，已提交成功次数2\r\n"
                                             "证券系统返回的可能原因：申购数量9000超过可申购额度8000 \r\n");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    // Three requests went out and the one for 9000 was refused against 8000, so two orders remain,
    // matching the summary's counts of 3 and 2.
    EXPECT_EQ(peer->AcceptedOrderCount(), 2u);
    EXPECT_FALSE(view->Batch().InFlight());
    EXPECT_TRUE(view->GetDlgItem(V::kSubmit)->isEnabled());
}

// The answer is set before the view opens, because the view's own query on opening must already
// receive the two lots. Each number typed into a row and closed with Return submits one setting: 5
// is accepted, 150 lies outside 1 to 99 and is refused. The summary therefore reports 2 submitted
// and 1 successful.
TEST_F(NewStockBatchAgainstThePeer, TwoPaymentNumbersGiveOneSummaryWithTheCountersRefusalOf150)
{
    // Two lots awaiting payment, in Shanghai and Shenzhen.
    peer->SetAnswer("411547", "FUN=411547&TBL_OUT=matchdate,market,secuid,stkcode,stkfullname,status,clearsno,"
                              "hitqty,hitamt,payamt;"
                              "20261215,1,A100200300,732001,沪市新股申购,0,1,500,4940.00,0;"
                              "20261215,0,0100200300,301001,创业板新股申购,0,2,500,7800.00,0;");
    auto* view = Open<CViewPaySequence>(CViewPaySequence::kPath);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Await([&] { return !view->RequestsOut() && view->List()->GetItemCount() == 2; }));
    CMgListCtrlBase* list = view->List();
    int number = -1;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        if (view->Columns()[static_cast<std::size_t>(column)].key == "clearsno")
            number = column;
    ASSERT_GE(number, 0);
    // Both questions are answered OK, then the summary that follows the second answer.
    for (int box = 0; box < 3; ++box)
        presenter.AnswerNextBox(IDOK);
    for (const auto& [row, typed] : {std::pair{0, "5"}, std::pair{1, "150"}}) {
        list->ShowCellEdit(true, row, number, list->GetCellRect(row, number));
        list->Edit()->selectAll();
        QTest::keyClicks(list->Edit(), typed);
        QTest::keyClick(list->Edit(), Qt::Key_Return);
    }
    // No answers left means that both questions and the summary have been shown, so the last box
    // is the summary.
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    EXPECT_EQ(presenter.Boxes().back().text, "新股中签交收顺序设置已提交，总共提交次数2，已提交成功次数1\r\n"
                                             "证券系统返回的可能原因：缴款顺序150超出有效范围1到99 \r\n");
    EXPECT_FALSE(view->Settings().InFlight());
}

// Takes screenshots only when the settings can be read. Otherwise SetUp skips and returns before
// the base SetUp, so neither the fixture's setup nor the test body runs.
class NewStockBatchScreens : public NewStockBatchAgainstThePeer {
protected:
    void SetUp() override
    {
        if (!ReadScreenshotSettings(shots, {&pluginHost.dpi, &host.dpi}))
            GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
        NewStockBatchAgainstThePeer::SetUp();
    }
    SScreenshotSettings shots;
};

TEST_F(NewStockBatchScreens, TheBatchAndPaymentOrderWindowsWithTheDemosRows)
{
    // Scales a 900 by 480 layout from 96 dpi; at 144 dpi the widget becomes 1350 by 720.
    // Multiplying before dividing keeps the integer result from being rounded early.
    parent.GetWidget()->resize(900 * shots.dpi / 96, 480 * shots.dpi / 96);
    for (const auto& [path, shot] :
         {std::pair{V::kPath, "new-stock-batch"}, std::pair{CViewPaySequence::kPath, "new-stock-pay-sequence"}}) {
        // Both windows are opened through their common base, which is enough to wait until no
        // request is out and the rows have arrived.
        auto* view = Open<CNewStockListView>(path);
        ASSERT_NE(view, nullptr) << path;
        ASSERT_TRUE(Await([&] { return !view->RequestsOut(); }));
        EXPECT_TRUE(SaveShot(shots, shot));
        // Both views share the parent widget that SaveShot grabs, so the first is hidden before
        // the second is opened and photographed.
        view->ShowWindow(SW_HIDE);
    }
}

}  // namespace
