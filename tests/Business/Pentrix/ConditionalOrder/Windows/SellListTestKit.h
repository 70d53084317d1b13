/*
 * Builds sell groups in memory and prepares a fixture in which sell windows can be created,
 * clicked and read by a test. SetUp opens the store, then installs the fixture's own manager and
 * plug-in object as the program's globals, and TearDown takes them out again while those members
 * still exist. A test adds groups, makes its window from the pointers Parts hands out, presses
 * buttons through Click and reads grid cells through Cell.
 */
#pragma once

// What the sell-list tests share: stock sell groups of 600000 for 1,000 shares, and the store,
// data, view and plug-in object the two sell panes are made over.
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SellGroupShared.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace sell_list_test {

using namespace policy_server_test;

// A stock sell group of 浦发银行 numbered like its id, window 9:30-15:00, in the server state given.
inline SPolicyGroup SellGroup(std::int32_t id, DWORD date = kTue, DWORD state = 0, std::int64_t traded = 0)
{
    namespace head = policy_group_field;
    SPolicyGroup group = Group(1, id, date, {SellItem("600000")});
    group.Set(head::kGroupNo, id);
    group.Set(head::kTimeBegin, DWORD{93000});
    group.Set(head::kTimeEnd, DWORD{150000});
    group.Set(head::kServerGroupStatus, state);
    group.Set(head::kTradedQty, traded);
    STradeSignalItem& item = *group.Item(0);
    item.SetText(signal_item_field::kStockName, "浦发银行");
    item.Set(stock_sell_field::kSellQty, std::int64_t{1000});
    item.Set(signal_item_field::kItemNo, DWORD{1});
    item.Set(signal_item_field::kTimeBegin, DWORD{93000});
    item.Set(signal_item_field::kTimeEnd, DWORD{150000});
    return group;
}

// Differs from SellGroup in that its order carries kServerMark. The state defaults to 10; a test
// passes 30 for a stopped group.
inline SPolicyGroup Submitted(std::int32_t id, DWORD state = 10, std::int64_t traded = 0)
{
    SPolicyGroup group = SellGroup(id, kTue, state, traded);
    group.Item(0)->Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
    return group;
}

class SellListFixture : public PolicyGroupStore {
protected:
    void SetUp() override
    {
        At(kTue, 100000);
        Open();
        SetPentrixManager(&manager);
        SetPentrixObject(object.get());
        // This key is a global, so a group remembered by an earlier test in the same process would
        // otherwise carry over.
        g_LastSellGroupKey = {};
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetPentrixObject(nullptr);
        SetPentrixManager(nullptr);
    }
    SPreparedListParts Parts() { return {&store, &lookups, &calendar, &settings, &host, &manager}; }
    // Clicks a button of window with the answers given; the texts of the boxes it showed.
    std::vector<std::string> Click(CWidgetWnd& window, int id, std::initializer_list<int> answers = {IDOK})
    {
        // The presenter keeps the boxes of the whole test, so the count before the click marks
        // where the new ones start: with 2 already shown, reading begins at index 2.
        const std::size_t before = presenter.Boxes().size();
        // Answers are queued first because click() runs its handlers before it returns, and a box
        // shown there needs its answer at once.
        for (int answer : answers)
            presenter.AnswerNextBox(answer);
        qobject_cast<QPushButton*>(window.GetDlgItem(id))->click();
        std::vector<std::string> texts;
        for (std::size_t i = before; i < presenter.Boxes().size(); ++i)
            texts.push_back(presenter.Boxes()[i].text);
        return texts;
    }
    static std::string Cell(CGenericGridWnd& grid, int row, int col, COLORREF* colour = nullptr)
    {
        QString text;
        COLORREF c = 0;
        int format = 0;
        (void)grid.GetCellText(row, col, &text, &c, &format);
        if (colour != nullptr)
            *colour = c;
        return text.toStdString();
    }

    ScriptedPresenter presenter;
    RecordingManager manager;
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    std::unique_ptr<CPentrixObject> object = std::make_unique<CPentrixObject>(SPentrixDialogFactories{});
    CWidgetWnd parent;
};

}  // namespace sell_list_test
