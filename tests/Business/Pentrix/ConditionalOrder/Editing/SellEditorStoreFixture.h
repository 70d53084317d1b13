#pragma once

// The sell-condition editor over a group the store holds, opened by a list window that hears
// the refresh, with the server clock and calendar on Tuesday 10:00 and the manager host the
// view would be.
#include "Business/Pentrix/ConditionalOrder/Editing/SListRefreshKey.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "support/FakeClockScope.h"

#include <QComboBox>

#include <optional>

namespace sell_editor_test {

class SellEditorSave : public SellEditorFixture {
protected:
    void SetUp() override
    {
        SellEditorFixture::SetUp();
        ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
        calendar.UpdateTradeDate();
        data.available["600000"] = 5000;
        // The store is the program's one: it opens an account below this test's own program
        // folder, whatever account and calendar an earlier test left it on.
        store.SetDataManager(&calendar, &clock);
        store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        std::string error;
        ASSERT_TRUE(store.AddPolicyGroup(group, error)) << error;
        ASSERT_TRUE(list.CreateMessageWindow());
        list.OnMessage(::WM_LISTCTRL_NEED_REFRESHDATA, [this](WPARAM w, LPARAM l) {
            sellType = static_cast<int>(w);
            refresh = *reinterpret_cast<const SListRefreshKey*>(l);
            return LRESULT{0};
        });
    }
    void TearDown() override
    {
        list.DestroyWindow();
        // The process's store is left as the next test finds it: empty, with no view and none
        // of this test's calendar and clock, which go with the test.
        store.Clear();
        store.SetDataManager(nullptr, nullptr);
        store.SetView({});
        SellEditorFixture::TearDown();
    }
    int RunEditor(int mode, const std::function<void(CDlgSellPolicy&)>& script)
    {
        CDlgSellPolicy editor(&group, mode, 1, &list);
        editor.SetDataSource(&data);
        editor.SetConditionArea(&area);
        editor.SetManagerHost(&host);
        editor.SetGroupStore(&store);
        editor.SetDataManager(&calendar);
        presenter.RunNextDialog([&](CDialog& d) {
            qobject_cast<QComboBox*>(d.GetDlgItem(CDlgSellPolicy::kShareholderId))->addItem("A123456789(沪A)");
            Show(editor);
            script(editor);
            QCoreApplication::processEvents();
            if (!d.IsModalRunning())
                return d.GetModalResult();
            d.EndDialog(IDABORT);
            return IDABORT;
        });
        return editor.DoModal();
    }
    [[nodiscard]] const SPolicyGroup* Stored(DWORD date, bool live) const
    {
        for (const SPolicyGroup* held : store.Groups())
            if (held->Get(policy_group_field::kGroupId) == 4711 && held->Get(policy_group_field::kTradeDate) == date &&
                held->IsLive() == live)
                return held;
        return nullptr;
    }

    AccountFolderScope folders;
    FakeClockScope fake;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    FakeManagerHost host;
    SPolicyGroup group = SellGroup("600000");
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    StubArea area;
    CWnd list;
    std::optional<SListRefreshKey> refresh;
    int sellType = -1;
};

}  // namespace sell_editor_test
