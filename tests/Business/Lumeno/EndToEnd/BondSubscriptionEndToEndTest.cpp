// The convertible-bond subscription windows against the trading-server peer through the central
// plug-in as the program runs it: an investor logs in, subscribes to one issue at the proposed
// (largest) quantity, reads the order's number and finds the order among today's orders; then
// subscribes to every issue in one batch, one of them beyond its upper limit, and reads the one
// summary with the counter's reason.
#include "Business/Lumeno/EndToEnd/LumenoPeerFixture.h"
#include "Business/Lumeno/Subscription/CBondBatchApplyView.h"
#include "Business/Lumeno/Subscription/CTanBondApplyView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Widgets/CDialog.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Has no SetUp of its own: each test opens the window it needs through Open, and the base TearDown
// closes it through CloseWindows.
class BondSubscriptionAgainstThePeer : public LumenoPeerFixture {
protected:
    void CloseWindows() override
    {
        // Still null when a test ended before it opened a window.
        if (window != nullptr)
            window->Close();
        reply.DestroyWindow();
    }

    template <class View> View* Open()
    {
        auto* made = new View;
        // Kept before the window is created, so CloseWindows reaches it even if the creation
        // fails.
        window = made;
        // An EXPECT because the function returns a value, and GoogleTest's ASSERT macros work only
        // in functions returning void.
        EXPECT_TRUE(made->CreateUnder(&parent));
        made->MoveWindow(0, 0, 1000, 480);
        made->ShowWindow(SW_SHOW);
        return made;
    }
    // Confirms the next confirmation and takes its caption.
    void ConfirmNext(std::string& caption)
    {
        // The caption is taken by reference and written when the dialog runs, so the caller's
        // string must outlive the click that opens it.
        presenter.RunNextDialog([&caption](CDialog& dialog) {
            caption = dialog.GetWindowText();
            return IDOK;
        });
    }
    // Today's orders (410510) as the counter answers them now, into table.
    void TodaysOrders(CTextTable& table)
    {
        std::vector<BYTE> answer;
        // A failure here leaves this function but not the test; the table then stays empty and the
        // caller's search for its order fails.
        ASSERT_TRUE(reply.CreateMessageWindow());
        reply.OnMessage(::WM_KYVERN_EVENT, [&answer](WPARAM w, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(w);
            // The bytes are copied inside the handler, so the parsing below does not depend on the
            // record outliving the message.
            answer.assign(record->data, record->data + record->dataLength);
            return 0;
        });
        unsigned id = 0;
        const std::vector<BYTE> request = MakeTextRequestBuffer("FUN=410510&TBL_IN=fundid;;");
        // The answer is addressed to the reply window and not to the view under test, so this
        // query does not disturb the view.
        EXPECT_TRUE(object->Manager()->SendRequestDefault(&id, 2015, request.data(),
                                                          static_cast<unsigned>(request.size()), reply.GetSafeHwnd()));
        // The answer arrives while Await pumps messages; bytes in the buffer are the sign that it
        // has come.
        EXPECT_TRUE(Await([&] { return !answer.empty(); }));
        std::string function;
        EXPECT_TRUE(object->Manager()->ParseAnswer(answer.data(), &function, &table, FALSE));
    }

    // Receives the answer to the query of TodaysOrders, which creates it when needed.
    CWnd reply;
    ITradeBusiWnd* window = nullptr;
};

TEST_F(BondSubscriptionAgainstThePeer, SubscribesOneIssueAtTheProposedQuantityAndFindsTheOrder)
{
    using View = CTanBondApplyView;
    View* single = Open<View>();
    // The issues must have arrived before the code is entered, since the name and the largest
    // quantity are checked right after it without a wait.
    ASSERT_TRUE(Await([&] { return single->AnswerList().List()->GetItemCount() == 3; }));
    static_cast<QLineEdit*>(single->GetDlgItem(View::kCode))->setText("113688");
    EXPECT_EQ(single->GetDlgItemText(View::kName), "沪市演示可转债");
    EXPECT_EQ(single->GetDlgItemText(View::kLargest), "1000");
    // Takes over the largest quantity, 1000, as the quantity to order.
    static_cast<QPushButton*>(single->GetDlgItem(View::kAll))->click();
    EXPECT_EQ(single->GetDlgItemText(View::kQuantity), "1000");
    // Not a check: with CALVOX_SCREENSHOT_DIR set, the filled form above today's issues.
    if (const QString folder = qEnvironmentVariable("CALVOX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(single->GetWidget()->grab().save(folder + "/bond-apply-filled.png"));
    }

    std::string caption;
    ConfirmNext(caption);
    // Both answers are queued before the click: the first for the confirmation, this one for the
    // box that reports the result.
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(single->GetDlgItem(View::kSubmit))->click();
    // Checked without a wait, as the confirmation runs within the click; the counter's answer
    // comes later and is awaited below.
    EXPECT_EQ(caption, "申购确认");
    // No answer pending means that the result box has been shown and answered.
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const std::string& box = presenter.Boxes()[0].text;
    ASSERT_EQ(box.rfind("委托已提交，合同号是", 0), 0u) << box;

    CTextTable orders;
    TodaysOrders(orders);
    // Row 0 is the heading, so 0 can stand for "not found". With several orders of this code the
    // last row is kept.
    int found = 0;
    for (int row = 1; row < orders.GetRowCount(); ++row)
        if (orders.GetValue(row, "stkcode") != nullptr && std::string(orders.GetValue(row, "stkcode")) == "113688")
            found = row;
    ASSERT_GT(found, 0);
    EXPECT_STREQ(orders.GetValue(found, "orderqty"), "1000");
    // The number told to the investor must be the one the counter lists for this order.
    EXPECT_NE(box.find(orders.GetValue(found, "ordersno")), std::string::npos) << box;
}

TEST_F(BondSubscriptionAgainstThePeer, SubscribesEveryIssueInOneBatchWithOneRefusedBeyondItsLimit)
{
    using View = CBondBatchApplyView;
    View* batch = Open<View>();
    CMgListCtrlBase* list = batch->AnswerList().List();
    ASSERT_TRUE(Await([&] { return list->GetItemCount() == 3; }));
    // Here -1 means "not found", because the list control counts its rows from 0, unlike the text
    // table with its heading.
    int exchangeable = -1;
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == "132088")
            exchangeable = row;
    ASSERT_GE(exchangeable, 0);
    static_cast<QPushButton*>(batch->GetDlgItem(View::kSelectAll))->click();
    // Raises one selected issue to 2000, above its limit of 1000, so the counter refuses that one
    // while the other two go through.
    ASSERT_TRUE(list->SetItemText(exchangeable, 3, "2000"));

    std::string caption;
    ConfirmNext(caption);
    presenter.AnswerNextBox(IDOK);
    static_cast<QPushButton*>(batch->GetDlgItem(View::kSubmit))->click();
    EXPECT_EQ(caption, "债券组合申购确认");
    ASSERT_TRUE(Await([&] { return presenter.PendingAnswers() == 0; }));
    // Three orders end in a single box, not one box per issue.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // Three submissions less the refused one give two successes, and the counter's reason for the
    // refusal follows on its own line.
    EXPECT_EQ(presenter.Boxes()[0].text, "可转债批量申购已提交，总共提交次数3，已提交成功次数2\r\n"
                                         "证券系统返回的可能原因：申购数量2000超过申购上限1000 \r\n");
    // The refused order must count as answered too, or the batch would stay in flight.
    EXPECT_FALSE(batch->Batch().InFlight());
    EXPECT_TRUE(batch->GetDlgItem(View::kSubmit)->isEnabled());
}

}  // namespace
