#pragma once

// The fixture of the order views' tests: the view made under a shown window, the stock
// plug-in's object with its risk-tip settings, a manager that records every request and
// answers as the central plug-in parses, and the user's steps (typing, answering).
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Pentrix/OrderEntry/OrderViewTestKit.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Platform/FakeClock.h"
#include "Platform/WindowMessages.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace order_view_test {

using reqdata_test::Event;
using reqdata_test::TextAnswer;

// Every order form has its code edit under this id.
inline constexpr int kCodeId = 1002;

// The synchronous steps' requests answered once their wait runs, as the channel would.
inline void AnswerStepLater(const reqdata_test::SentRequest& request, const std::string& firstTrade)
{
    std::string function;
    std::string table;
    if (request.text.rfind("FUN=410453&", 0) == 0) {
        function = "410453";
        table = "custprop;0;";
    } else if (request.text.rfind("FUN=411022&", 0) == 0) {
        function = "411022";
        table = "resultcode;" + firstTrade + ";";
    } else if (request.text.rfind("FUN=411017&", 0) == 0) {
        function = "411017";
        table = "risksignsno;77;";
    } else if (request.text.rfind("FUN=411023&", 0) == 0) {
        function = "411023";
        table = "result;0;";
    } else {
        return;
    }
    QTimer::singleShot(0, [id = request.id, reply = request.reply, function, table] {
        (void)plat::SendMessage(reply, ::WM_KYVERN_EVENT, TextAnswer(id, reply, function, table)->Param());
    });
}
// Delivers an order's time-out or drop to the window that waits for the order's outcome (run
// inside that wait) and says whether the wait ended at it: the submit given back there and
// then. A wait the event left running is ended by moving the fake clock past every deadline,
// so the test fails at once instead of waiting out the real one.
inline bool OutcomeEndsTheWait(FakeClock& clock, int outcome, unsigned id, HWND window, const QWidget* submit)
{
    const Event event(outcome, id, window, RequestKindTextTable, {});
    (void)plat::SendMessage(window, ::WM_KYVERN_EVENT, event.Param());
    if (submit->isEnabled())
        return true;
    clock.Advance(24ull * 60 * 60 * 1000);
    return false;
}
// A view of one kind, for a table of cases over several views.
template <class View> COrderViewBase* NewView()
{
    return new View;
}

// An order view made under a shown window, with the plug-in's object and a manager that
// records every request; the buy view unless a test makes another.
class OrderViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = std::make_unique<PluginWithRiskTips>(RiskTipFile());
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1000, 480);
        parent.GetWidget()->show();
        view = MakeView();
        ASSERT_EQ(view->CreateUnder(&parent), TRUE);
        view->MoveWindow(0, 0, 1000, 480);
        view->ShowWindow(SW_SHOW);
        M().onSend = [this](const reqdata_test::SentRequest& request) { AnswerStepLater(request, firstTrade); };
    }
    void TearDown() override
    {
        M().onSend = nullptr;
        if (view != nullptr)
            view->Close();
    }

    virtual COrderViewBase* MakeView() const { return new CViewLimitedBuy; }
    // The form's code edit.
    [[nodiscard]] virtual int CodeId() const { return kCodeId; }
    template <class View> View* As() const { return static_cast<View*>(view); }
    virtual std::string RiskTipFile() const
    {
        return "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=0\nRiskTips=read\n";
    }
    OrderViewManager& M() { return plugin->manager; }
    template <class T = QWidget> T* Item(int id) { return qobject_cast<T*>(view->GetDlgItem(id)); }
    QLineEdit* Edit(int id) { return Item<QLineEdit>(id); }
    std::string Text(int id) { return view->GetDlgItemText(id); }
    void Deliver(const Event& event) { (void)plat::SendMessage(event.record.window, ::WM_KYVERN_EVENT, event.Param()); }
    void Answer(const std::string& function, const std::string& table)
    {
        const reqdata_test::SentRequest* request = M().Last(function);
        ASSERT_NE(request, nullptr) << function;
        Deliver(*TextAnswer(request->id, view->GetSafeHwnd(), function, table));
    }
    void AnswerQuote(float ask1, float bid1, float last, float close)
    {
        for (auto it = M().sent.rbegin(); it != M().sent.rend(); ++it)
            if (it->code == RequestKindQuote && it->reply == view->GetSafeHwnd()) {
                Deliver(Event(KyvernEventAnswer, it->id, view->GetSafeHwnd(), RequestKindQuote,
                              QuoteBytes(ask1, bid1, last, close)));
                return;
            }
        ADD_FAILURE() << "no quote was asked";
    }
    // Types the code and answers its security information; the form is then filled.
    void Enter(const SSecurity& security, const std::string& maximum = "1000")
    {
        Edit(CodeId())->clear();
        Edit(CodeId())->setText(QString::fromStdString(security.code));
        Answer("410203", security.Table());
        Answer(M().Last("410614") != nullptr ? "410614" : "410410", "maxstkqty;" + maximum + ";");
    }
    void Type(int id, const char* text)
    {
        Edit(id)->clear();
        QTest::keyClicks(Edit(id), text);
    }

    ScriptedPresenter presenter;
    std::unique_ptr<PluginWithRiskTips> plugin;
    CWidgetWnd parent;
    COrderViewBase* view = nullptr;
    std::string firstTrade = "0";
};

using LimitOrderViewTest = OrderViewTest;

}  // namespace order_view_test
