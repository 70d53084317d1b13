#pragma once

// A bank form under a test view, shown (so it asks its bank list), with the scripted central
// plug-in and scripted message boxes. Answers are sent to the window as the channel sends
// them: two banks, the renminbi one with rules (in: bank password only, out: fund password
// only, balance: both), the dollar one with none.
#include "Business/Ostavi/OstaviTestManager.h"
#include "Business/Ostavi/Transfer/CBankFormView.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace bank_test {

inline const char* kBanks = "bankcode,bankname,moneytype;1001,演示银行,0;1002,外币银行,2;";
inline const char* kRulesOfTheFirst = "orgid,bankcode,moneytype,sourcetype,banktrantype,fundpwdflag,bankpwdflag;"
                                      "0001,1001,0,0,1,0,1;0001,1001,0,0,2,1,0;0001,1001,0,0,4,1,1;";
inline const char* kNoRules = "orgid,bankcode,moneytype,sourcetype,banktrantype,fundpwdflag,bankpwdflag;";

template <typename View> class BankFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 700, 420);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    // Makes and shows the view; with answered, its bank list and both banks' rules come.
    View& Open(bool answered = true)
    {
        view = new View;
        EXPECT_EQ(view->Create(&hostView), TRUE);
        view->MoveWindow(0, 0, 680, 400);
        view->ShowWindow(SW_SHOW);
        if (answered) {
            Answer("410601", kBanks);
            AnswerRules();
        }
        return *view;
    }
    void AnswerRules()
    {
        const auto rules = RequestsOf("410211");
        ASSERT_EQ(rules.size(), 2u);
        Deliver(*reqdata_test::TextAnswer(rules[0]->id, view->GetSafeHwnd(), "410211", kRulesOfTheFirst));
        Deliver(*reqdata_test::TextAnswer(rules[1]->id, view->GetSafeHwnd(), "410211", kNoRules));
    }

    [[nodiscard]] std::vector<const reqdata_test::SentRequest*> RequestsOf(const std::string& function) const
    {
        std::vector<const reqdata_test::SentRequest*> found;
        for (const auto& request : manager.sent)
            if (SentFunctionOf(request) == function)
                found.push_back(&request);
        return found;
    }
    const reqdata_test::SentRequest& Sent(const std::string& function)
    {
        const auto found = RequestsOf(function);
        if (found.empty()) {
            ADD_FAILURE() << "nothing sent for " << function;
            static const reqdata_test::SentRequest none;
            return none;
        }
        return *found.back();
    }
    void Answer(const std::string& function, const std::string& table)
    {
        Deliver(*reqdata_test::TextAnswer(Sent(function).id, view->GetSafeHwnd(), function, table));
    }
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }

    // The user's choice in a box (the box tells the view as a user's choice does).
    static void Choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void Click(int id) const { qobject_cast<QAbstractButton*>(view->GetDlgItem(id))->click(); }
    [[nodiscard]] bool Shown(int id) const { return view->GetDlgItem(id)->isVisible(); }
    std::string Text(int id) const { return view->GetDlgItemText(id); }

    ScriptedPresenter presenter;
    OstaviTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    View* view = nullptr;
};

}  // namespace bank_test
