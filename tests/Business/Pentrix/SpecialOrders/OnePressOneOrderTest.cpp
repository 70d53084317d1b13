// One order per press in every order view of the stock plug-in: a second press before the first
// order's outcome (Enter on the form's last field, which reaches the submit while its button is
// held off; for a batch also one while the first press's confirmation is open) sends nothing,
// and the outcome (answer, refusal, time-out or drop) lets the next press send again.
#include "Business/Pentrix/OrderEntry/CViewBuySell.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedSell.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"
#include "Business/Pentrix/OrderEntry/CViewMarketPriceSell.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchSell.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedBuy.h"
#include "Business/Pentrix/SpecialOrders/CViewStarClosedSell.h"
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace order_view_test;
using reqdata_test::ErrorAnswer;
using reqdata_test::TextAnswer;
using reqdata_test::Timeout;

// Each row of kWindows carries one of these values, and Report turns it into the matching event
// for the order's request.
enum class EOutcome { Answer, Refusal, TimeOut, Dropped };

// Declared ahead because SPressCase holds a pointer to a member function of the fixture, while the
// fixture takes SPressCase as its parameter type and so has to be defined after it.
class OnePressOneOrder;

struct SPressCase {
    const char* name;
    COrderViewBase* (*make)();
    void (OnePressOneOrder::*fill)();  // a form ready to send, its confirmation answered
    int lastField;                     // Enter there presses the submit
    int submit;
    int otherSubmit;  // a second button held with it, 0 for none
    EOutcome outcome;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const SPressCase& c, std::ostream* out)
{
    *out << c.name;
}

// The fills are public because kWindows takes their addresses from outside the class. The test
// runs a case's fill twice, the second time on the form as the first outcome left it, so a fill
// has to set up everything the next press needs, queued confirmations included.
class OnePressOneOrder : public OrderViewTest, public ::testing::WithParamInterface<SPressCase> {
public:
    void FillLimitBuy()
    {
        Enter({});
        Edit(CViewLimitedBuy::kPrice)->setText("10.5");
        Type(CViewLimitedBuy::kQuantity, "100");
        ConfirmTwice();
    }
    void FillLimitSell()
    {
        Enter({});
        Edit(CViewLimitedSell::kPrice)->setText("10.5");
        Type(CViewLimitedSell::kQuantity, "100");
        ConfirmTwice();
    }
    // Serves both the buy and the sell view, so the quantity field's id comes from the case.
    // Unlike the limit fills it queues no dialog answer.
    void FillMarket()
    {
        Enter({});
        AnswerQuote(10.6f, 10.5f, 10.55f, 10.4f);  // the protection price
        Type(GetParam().lastField, "300");
    }
    void FillPaired()
    {
        const SPairedColumnIds& ids = CViewBuySell::ColumnIds(0);
        // Emptied first because a line edit signals no change when it is set to the text it
        // already holds: on the second fill the same code might otherwise start no new security
        // request for the answer below.
        Edit(ids.code)->clear();
        Edit(ids.code)->setText("600000");
        Answer("410203", SSecurity{}.Table());
        Edit(ids.price)->setText("10.5");
        Type(ids.quantity, "100");
    }
    void FillAfterHours()
    {
        Edit(CStarClosedOrderView::kCode)->clear();
        Edit(CStarClosedOrderView::kCode)->setText("688001");
        Answer("410203", "market,stkcode,stkname,stkfullname,stktype,stklevel,priceunit,buyunit,moneytype,fixprice,"
                         "maxrisevalue,maxdownvalue,memotext;1,688001,华兴,华兴源创,0,0,10,200,0,12.3456,15.00,9.00,;");
        Answer("410410", "maxstkqty;100000;");
        // The security answer above gives a buyunit of 200, so 200 is exactly one unit and lies
        // well within the maximum of 100000.
        Type(GetParam().lastField, "200");
    }
    // The answers follow the order in which the view asks: security, quote, then the maximum. A
    // total of 100 at 100 per order makes a single order, so the test can expect one order per
    // press here as in the other views.
    void FillBatch()
    {
        Edit(CBatchOrderView::kCode)->clear();
        Edit(CBatchOrderView::kCode)->setText("600000");
        Answer("410203", SSecurity{}.Table());
        AnswerQuote(10.53f, 10.52f, 10.5f, 10.48f);
        Answer("410410", "maxstkqty;100000;");
        Edit(GetParam().lastField)->setText("100");
        Edit(CBatchOrderView::kPerOrder)->setText("100");
        // The batch's press is held from its start: a press while its confirmation is open
        // sends no batch of its own either.
        plugin->manager.onConfirm = [this] { PressEnter(); };
    }
    void FillConversion()
    {
        using V = CTransferSharesOrSaleBackView;
        Edit(V::kCode)->clear();
        Edit(V::kCode)->setText("113001");
        Answer("410203", "market,stkcode,stkname,stkfullname,stktype,jysstktype,stklevel,priceunit,buyunit,moneytype,"
                         "maxrisevalue,maxdownvalue,bondintr,linkstk,stkattr;"
                         "1,113001,转债,某某转债,1,,0,1,10,0,0,0,1.25,600001,;");
        // The bond's answer names 600001 in its linkstk column, and this second 410203 answer is
        // the one for that linked stock. It has to come before the maximum.
        Answer("410203", "market,stkcode,stkname,stktype,stkattr;1,600001,正股,0,;");
        Answer("410410", "maxstkqty;100;");
        Type(V::kQuantity, "10");
    }
    void FillWarrant()
    {
        using V = CWarrantExerciseView;
        Edit(V::kCode)->clear();
        Edit(V::kCode)->setText("580001");
        Answer("410203", SSecurity{}
                             .With(&SSecurity::code, "580001")
                             .With(&SSecurity::stktype, "W")
                             .With(&SSecurity::name, "某某权证")
                             .Table());
        // No quote is answered in this fill, so the price is typed by hand, and no maximum is
        // answered either.
        Type(V::kPrice, "1.2");
        Type(V::kQuantity, "300");
    }

protected:
    COrderViewBase* MakeView() const override { return GetParam().make(); }
    // The market buy view has a code field id of its own; the other views use the fixture's. The
    // choice rests on the runtime type of the view, so it holds only once the view has been made.
    int CodeId() const override
    {
        return dynamic_cast<CViewMarketPriceBuy*>(view) != nullptr ? static_cast<int>(CViewMarketPriceBuy::kCode)
                                                                   : OrderViewTest::CodeId();
    }

    // The limit views confirm in a dialog of their own: one answer for each press that gets
    // that far, so that a second press that was not held would send.
    void ConfirmTwice()
    {
        for (int i = 0; i < 2; ++i)
            presenter.RunNextDialog([](CDialog&) { return IDOK; });
    }
    [[nodiscard]] std::vector<unsigned> Orders() const
    {
        std::vector<unsigned> ids;
        // The list of sent requests also holds those for securities and maximums, so its size
        // alone says nothing about orders. Only texts that begin with one of the two order
        // functions count, and their ids stay in sending order.
        for (const reqdata_test::SentRequest& request : plugin->manager.sent)
            if (request.text.rfind("FUN=410411&", 0) == 0 || request.text.rfind("FUN=410611&", 0) == 0)
                ids.push_back(request.id);
        return ids;
    }
    // Hands the key to the view's PreTranslateMessage with the focus on the last field. A click
    // could not test the held state, because a disabled button ignores click(). In the batch case
    // onConfirm calls this again while the outer press is still running.
    void PressEnter()
    {
        QApplication::setActiveWindow(view->GetWidget()->window());
        Edit(GetParam().lastField)->setFocus();
        MSG enter{view->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        (void)view->PreTranslateMessage(&enter);
        // Lets posted events run before the caller counts orders, so that an order sent with a
        // delay would be seen too.
        QCoreApplication::processEvents();
    }
    // With a second button, as in the paired view, true means that both are enabled, while false
    // already holds when one of them is off.
    [[nodiscard]] bool SubmitsEnabled()
    {
        const int other = GetParam().otherSubmit;
        return Item<QPushButton>(GetParam().submit)->isEnabled() &&
               (other == 0 || Item<QPushButton>(other)->isEnabled());
    }
    // The order's outcome as the channel reports it; the answer and the refusal are shown in a box.
    void Report(unsigned id)
    {
        const HWND window = view->GetSafeHwnd();
        switch (GetParam().outcome) {
        case EOutcome::Answer:
            // The box's answer is queued before the event that brings the box up is delivered.
            presenter.AnswerNextBox(IDOK);
            Deliver(*TextAnswer(id, window, "410411", "ordersno,orderid,ordergroup;7,P7,0;"));
            break;
        case EOutcome::Refusal:
            presenter.AnswerNextBox(IDOK);
            Deliver(*ErrorAnswer(id, window, "资金不足"));
            break;
        case EOutcome::TimeOut: Deliver(*Timeout(id, window)); break;
        case EOutcome::Dropped: Deliver(Event(KyvernEventDropped, id, window, RequestKindTextTable, {})); break;
        }
    }
};

// The first press is a click and the second an Enter while the button is held off. The order count
// goes 1, 1 and, after the reported outcome and a new fill, 2.
TEST_P(OnePressOneOrder, TwoPressesBeforeTheOutcomeSendOneOrder)
{
    (this->*GetParam().fill)();
    Item<QPushButton>(GetParam().submit)->click();
    // Asserted rather than expected, because Orders().front() below needs at least one element.
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_FALSE(SubmitsEnabled());
    PressEnter();
    EXPECT_EQ(Orders().size(), 1u);
    EXPECT_FALSE(SubmitsEnabled());

    Report(Orders().front());
    EXPECT_TRUE(SubmitsEnabled());
    (this->*GetParam().fill)();
    // Pressing Enter here also proves that the key does reach the submit, so the unchanged count
    // after the earlier Enter comes from the hold and not from a key that does nothing.
    PressEnter();
    EXPECT_EQ(Orders().size(), 2u);
}

using T = OnePressOneOrder;
// Each view meets one outcome, and the rows together cover all four. Only the paired view names a
// second button, the submit of its other column.
const SPressCase kWindows[] = {
    {"limitBuy", NewView<CViewLimitedBuy>, &T::FillLimitBuy, CViewLimitedBuy::kQuantity, CViewLimitedBuy::kSubmit, 0,
     EOutcome::Answer},
    {"limitSell", NewView<CViewLimitedSell>, &T::FillLimitSell, CViewLimitedSell::kQuantity, CViewLimitedSell::kSubmit,
     0, EOutcome::Refusal},
    {"marketBuy", NewView<CViewMarketPriceBuy>, &T::FillMarket, CViewMarketPriceBuy::kQuantity,
     CViewMarketPriceBuy::kSubmit, 0, EOutcome::TimeOut},
    {"marketSell", NewView<CViewMarketPriceSell>, &T::FillMarket, CViewMarketPriceSell::kQuantity,
     CViewMarketPriceSell::kSubmit, 0, EOutcome::Dropped},
    {"paired", NewView<CViewBuySell>, &T::FillPaired, CViewBuySell::ColumnIds(0).quantity,
     CViewBuySell::ColumnIds(0).submit, CViewBuySell::ColumnIds(1).submit, EOutcome::Refusal},
    {"afterHoursBuy", NewView<CViewStarClosedBuy>, &T::FillAfterHours, CViewStarClosedBuy::kQuantity,
     CViewStarClosedBuy::kSubmit, 0, EOutcome::Answer},
    {"afterHoursSell", NewView<CViewStarClosedSell>, &T::FillAfterHours, CViewStarClosedSell::kQuantity,
     CViewStarClosedSell::kSubmit, 0, EOutcome::TimeOut},
    {"batchBuy", NewView<CViewBatchBuy>, &T::FillBatch, CViewBatchBuy::kTotal, CViewBatchBuy::kSubmit, 0,
     EOutcome::Answer},
    {"batchSell", NewView<CViewBatchSell>, &T::FillBatch, CViewBatchSell::kTotal, CViewBatchSell::kSubmit, 0,
     EOutcome::Refusal},
    {"conversion", NewView<CTransferSharesOrSaleBackView>, &T::FillConversion, CTransferSharesOrSaleBackView::kQuantity,
     CTransferSharesOrSaleBackView::kSubmit, 0, EOutcome::Answer},
    {"warrant", NewView<CWarrantExerciseView>, &T::FillWarrant, CWarrantExerciseView::kQuantity,
     CWarrantExerciseView::kSubmit, 0, EOutcome::Refusal},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Windows, OnePressOneOrder, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
