#pragma once

// A new-stock query window under a test view, with the scripted central plug-in and scripted
// message boxes, and a column layout per path. Answers go to the window as the channel sends
// them; pages of numbered rows stand for the counter's paged answers.
#include "Business/Dravik/DravikTestManager.h"
#include "Business/Dravik/Views/CNewStockListView.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace querylist_test {

// A layout of the fields, each 60 wide, titled "T-<field>".
inline SListColCfg Layout(std::initializer_list<const char*> fields, int width = 60)
{
    SListColCfg layout;
    for (const char* key : fields)
        layout.items.push_back({std::string("T-") + key, width, 0, 0, {}, key});
    return layout;
}

// count rows numbered from first: "stkcode" 7xxxxx, "stkname", "status" '0', "poststr" the row's
// number (or cursor for every row when one is given).
inline std::string NumberedRows(int first, int count, const std::string& cursor = {})
{
    std::string text = "stkcode,stkname,status,poststr;";
    for (int i = first; i < first + count; ++i)
        text += std::to_string(700000 + i) + ",新股" + std::to_string(i) + ",0," +
                (cursor.empty() ? std::to_string(i) : cursor) + ";";
    return text;
}

class QueryListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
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

    // Makes the window and shows it (the showing's requests go out unanswered).
    template <typename View> View& Open(View* made)
    {
        view = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 500);
        made->ShowWindow(SW_SHOW);
        return *made;
    }

    const reqdata_test::SentRequest& Sent(const std::string& function, const char* market = nullptr)
    {
        return LastSent(manager, function, market);
    }
    [[nodiscard]] int CountSent(const std::string& function) const { return ::CountSent(manager, function); }
    void AnswerId(unsigned id, const std::string& function, const std::string& table)
    {
        Deliver(*reqdata_test::TextAnswer(id, view->GetSafeHwnd(), function, table));
    }
    // Answers the last request of function (answerFunction: the function the answer names).
    void Answer(const std::string& function, const std::string& table, std::string answerFunction = {})
    {
        AnswerId(Sent(function).id, answerFunction.empty() ? function : answerFunction, table);
    }
    void Refuse(unsigned id, const std::string& reason)
    {
        Deliver(*reqdata_test::ErrorAnswer(id, view->GetSafeHwnd(), reason));
    }
    void TimeOut(unsigned id) { Deliver(*reqdata_test::Timeout(id, view->GetSafeHwnd())); }
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }

    [[nodiscard]] CMgListCtrlBase& List() const { return *view->List(); }
    [[nodiscard]] std::string Count() const { return view->GetDlgItemText(CNewStockListView::kCount); }
    [[nodiscard]] std::string Cell(int row, int column) const { return List().ShownText(row, column).toStdString(); }
    // The column's cells from the top.
    [[nodiscard]] std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < List().GetItemCount(); ++row)
            cells.push_back(Cell(row, column));
        return cells;
    }
    // The last box's text and caption; fails without one.
    [[nodiscard]] std::pair<std::string, std::string> LastBox() const
    {
        if (presenter.Boxes().empty()) {
            ADD_FAILURE() << "no box";
            return {};
        }
        return {presenter.Boxes().back().text, presenter.Boxes().back().caption};
    }

    ScriptedPresenter presenter;
    DravikTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CNewStockListView* view = nullptr;
};

}  // namespace querylist_test
