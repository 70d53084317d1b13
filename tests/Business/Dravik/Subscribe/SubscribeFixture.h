#pragma once

// A subscription view under a test view, shown (so it asks its quotas, funds and issues), with
// the scripted central plug-in and scripted message boxes. Answers are sent to the window as
// the channel sends them; the demo-like issues cover a Shanghai main-board issue, a STAR "W"
// issue, a Shenzhen "J" issue and one that cannot be subscribed.
#include "Business/Dravik/DravikTestManager.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuyBJ.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace subscribe_test {

using V = CViewNewGoodsBuy;

inline const char* kQuotas = "market,secuid,custquota,kccustquota;0,0123456789,5000,0;1,A123456789,10000,8000;";
inline const char* kFunds = "fundid,moneytype,fundavl;880001,0,185320.50;880001,1,100.00;";
inline const char* kIssues =
    "market,stkcode,stkname,stkfullname,stktype,stkattr,noprofit,fixprice,minqty,maxqty,chkmktvalueflag,notes;"
    "1,732001,沪新申购,沪市新股申购,0,,,9.88,1000,12000,1,;"
    "1,787001,科创申购,科创板新股申购,W,i,Y,25.30,500,6000,1,;"
    "0,301001,创业申购,,J,,,15.60,500,20000,1,;"
    "1,732002,停售申购,,0,,,6.50,1000,9000,0,;";
inline const char* kBeijingIssues =
    "market,stkcode,stkname,stkfullname,minprice,maxprice,minqty,maxqty,chkmktvalueflag;"
    "B,920001,北交申购,北交所新股申购,10.00,12.00,100,500000,1;";
// The code lookups (410203) of the issues: market, price unit, buy unit, currency, type.
inline const std::map<std::string, std::string> kSecurities{
    {"732001", "1,732001,10,1000,0,0"}, {"787001", "1,787001,10,500,0,W"}, {"301001", "0,301001,10,500,0,J"},
    {"920001", "B,920001,10,100,0,0"},  {"600000", "1,600000,10,100,0,0"},
};

class SubscribeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
        SListColCfg layout;
        for (const char* key : {"stkcode", "stkfullname", "fixprice", "market", "notes"})
            layout.items.push_back({std::string("T-") + key, 60, 0, 0, {}, key});
        manager.layouts[V::kForm.path] = layout;
        manager.layouts[CViewNewGoodsBuyBJ::kForm.path] = layout;
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 520);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    // Makes and shows the view; with answered, its three queries are answered.
    template <typename View = V> View& Open(bool answered = true)
    {
        auto* made = new View;
        view = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 500);
        made->ShowWindow(SW_SHOW);
        if (answered) {
            Answer("410610", kQuotas);
            Answer("funds", kFunds, "410502");
            Answer(made->Form().listFunction, made->Form().beijing ? kBeijingIssues : kIssues);
        }
        return *made;
    }

    const reqdata_test::SentRequest& Sent(const std::string& function) { return LastSent(manager, function); }
    [[nodiscard]] int CountSent(const std::string& function) const { return ::CountSent(manager, function); }
    // Answers the last request of function (answerFunction: the function the answer names).
    void Answer(const std::string& function, const std::string& table, std::string answerFunction = {})
    {
        Deliver(*reqdata_test::TextAnswer(Sent(function).id, view->GetSafeHwnd(),
                                          answerFunction.empty() ? function : answerFunction, table));
    }
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }

    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(view->GetDlgItem(id)); }
    std::string Text(int id) const { return view->GetDlgItemText(id); }
    QComboBox* Shareholders() const { return qobject_cast<QComboBox*>(view->GetDlgItem(V::kShareholder)); }
    void Click(int id) const { qobject_cast<QAbstractButton*>(view->GetDlgItem(id))->click(); }

    // Types the code and answers its lookup.
    void Pick(const std::string& code)
    {
        QTest::keyClicks(Edit(V::kCode), QString::fromStdString(code));
        const auto security = kSecurities.find(code);
        ASSERT_NE(security, kSecurities.end());
        Answer("410203", "market,stkcode,priceunit,buyunit,moneytype,stktype;" + security->second + ";");
    }
    void TypeQuantity(const char* quantity)
    {
        Edit(V::kQuantity)->clear();
        QTest::keyClicks(Edit(V::kQuantity), quantity);
    }

    ScriptedPresenter presenter;
    DravikTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CViewNewGoodsBuy* view = nullptr;
};

}  // namespace subscribe_test
