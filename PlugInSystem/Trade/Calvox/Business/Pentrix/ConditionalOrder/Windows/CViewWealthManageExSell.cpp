/*
 * Connects the sell tab's lists to the view, so that the list code needs to know neither the view
 * nor the way the managers are found. A parts callable hands out the store, lookups, calendar,
 * settings and host; a set of seams opens the editors and answers questions about the server's
 * records. Both are handed to the manager dialog together at the end. Nearly all of it captures
 * the view and asks for the data manager at the time of the call, so the data manager may be
 * missing when the slots are made.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDataManagerLookups.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgStkTypeChoose.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewPolicyHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellPaneMakers.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"

void CViewWealthManageEx::MakeSellPaneSlots()
{
    // Made before the callables below are used, since they pass on the pointer it holds at that
    // time. The test keeps a host that already exists.
    if (m_policyHost == nullptr)
        m_policyHost = std::make_unique<CViewPolicyHost>(*this);
    // Both lists share one lookup object; it lives as long as the view, past its panes.
    auto parts = [this] {
        CRichesDataManagerEx* data = Data();
        // Bound to the data manager found on the first successful call and reused from then on.
        // Without a data manager the lists get null lookups and a null calendar.
        if (data != nullptr && m_sellLookups == nullptr)
            m_sellLookups = std::make_unique<CDataManagerLookups>(*data, data->Calendar());
        return SPreparedListParts{
            &CPolicyGroupManager::GetInstance(), m_sellLookups.get(), data != nullptr ? &data->Calendar() : nullptr,
            &CRichesManagerSetting::Process(),   m_policyHost.get(),  PentrixManager()};
    };

    SSubmittedSellSeams seams;
    // A cancelled choice comes back as -1.
    seams.editors.chooseStockType = [](CWnd* parent) {
        CDlgStkTypeChoose choice(parent);
        return choice.DoModal() == IDOK ? choice.Value() : -1;
    };
    // The editor runs modally on the group it is handed and returns the dialog's result. Without a
    // data manager it still opens, but with no data source and no calendar.
    seams.editors.runSellEditor = [this](SPolicyGroup& copy, int mode, int step, CWnd* parent, BYTE saveAs) {
        CRichesDataManagerEx* data = Data();
        CDlgSellPolicy editor(&copy, mode, step, parent, saveAs);
        std::unique_ptr<CSellEditorData> source;
        if (data != nullptr) {
            source = std::make_unique<CSellEditorData>(*data, data->Calendar(), CRichesManagerSetting::Process());
            editor.SetDataSource(source.get());
            editor.SetDataManager(&data->Calendar());
        }
        editor.SetGroupStore(&CPolicyGroupManager::GetInstance());
        editor.SetManagerHost(m_policyHost.get());
        return editor.DoModal();
    };
    // Listed means present in the server's list with the deleted byte clear; a group the server
    // marks deleted counts as not listed.
    seams.listedOnServer = [this](std::int32_t groupId) { return IsServerGroupUnflagged(groupId) != 0; };
    seams.serverSubmitStamp = [this](std::int32_t groupId) -> submitted_sell::SubmitStamp {
        const std::optional<STavroPolicyGroupGetListAItem> item = ServerGroup(groupId);
        if (!item)
            return std::nullopt;
        return std::pair{item->group.createDate, item->group.createTime};
    };
    seams.staticDataDate = [this] {
        const CRichesDataManagerEx* data = Data();
        return data != nullptr ? data->StaticDataDate() : DWORD{0};
    };
    seams.viewWindow = [this] { return GetSafeHwnd(); };
    // Both the id and the trade date must match, and the first such group in the store is shown.
    // Nothing opens when the store holds none.
    seams.showGroupStatus = [this](DWORD tradeDate, std::int32_t groupId) {
        for (const SPolicyGroup* group : CPolicyGroupManager::GetInstance().Groups())
            if (group->Get(policy_group_field::kGroupId) == groupId &&
                group->Get(policy_group_field::kTradeDate) == tradeDate) {
                (void)ShowGroupStatus(group);
                return;
            }
    };
    InstallSellPaneMakers(m_dialog, parts, std::move(seams));
}
