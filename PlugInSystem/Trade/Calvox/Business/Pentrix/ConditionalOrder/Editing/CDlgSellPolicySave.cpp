// Writing the editor's controls into the group, storing it and closing with a question.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SBuyTimeRange.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SListRefreshKey.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Platform/PostedRecord.h"
#include "Platform/Presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Buy cost, range high and price adjustments: x10,000. Rounded, not cut: 10.12 x 10,000 is
// 101,199.99... in binary and would be stored a ten-thousandth low.
std::int64_t Scaled(double value)
{
    return std::llround(value * 10000.0);
}

// The previous close to the cent, x10,000.
std::int64_t ScaledPreClose(double value)
{
    // Adding a half and cutting rounds to the nearest cent for prices that are not negative:
    // 10.126 gives 1013.1, cut to 1013, stored as 101300.
    return static_cast<std::int64_t>(value * 100.0 + 0.5) * 100;
}

std::int32_t Flag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

std::int32_t Seconds(const QLineEdit* edit)
{
    // atoi gives 0 for an empty edit, so a blank delay is stored as 0 seconds.
    return std::atoi(edit->text().toStdString().c_str());
}

// Stores a percent with two decimals as an integer: 12.34 becomes 1234. It is rounded because the
// product may fall just below the whole number in binary.
std::int32_t RatioX100(const CPriceEdit* edit)
{
    return static_cast<std::int32_t>(std::lround(edit->GetValue() * 100.0));
}

// "加" adds, "减" subtracts; any other text leaves the stored direction.
void SetSign(STradeSignalItem& item, RecordField<BYTE> field, const QComboBox* combo)
{
    const QString text = combo->currentText();
    if (text == QString::fromUtf8("加"))
        item.Set(field, BYTE{0});
    else if (text == QString::fromUtf8("减"))
        item.Set(field, BYTE{1});
}

// Every condition count and the seven condition tables, each with room for five entries.
void ClearConditions(STradeSignalItem& item)
{
    constexpr std::size_t kEntriesPerTable = 5;
    const std::span<BYTE, kTradeSignalItemSize> bytes = item.MutableBytes();
    for (int number = 1; number <= 7; ++number) {
        // Dereferenced unchecked: each number from 1 to 7 must map to a condition.
        const ESellCondition condition = *SellConditionFromNumber(number);
        (void)item.SetCondCount(condition, 0);
        // The entries are zeroed as well as the count, so no old bytes stay behind in a table that
        // is later filled only in part.
        const SSellConditionTable& table = SellConditionTable(condition);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(table.offset), kEntriesPerTable * table.entrySize,
                    BYTE{0});
    }
}

}  // namespace

// Copies the controls into the group in memory; storing it is SavePolicy's part. The checks on the
// effective times come after the first fields are written, so a false return can leave the group
// partly changed, and the caller must not store it then.
bool CDlgSellPolicy::SaveToGroup()
{
    if (!IsPolicyGroupValid(m_group))
        return false;
    const SControls& c = *m_c;
    SPolicyGroup& group = *m_group;
    if (group.ItemCount() != 1) {
        // The first item is copied out before SetItems replaces the list, so the span does not
        // point into the storage being rewritten.
        const STradeSignalItem first = *group.Item(0);
        (void)group.SetItems(std::span(&first, 1));
    }
    STradeSignalItem& item = *group.Item(0);

    item.SetText(signal_item_field::kStockCode, c.code->text().toStdString().substr(0, 8));
    // The field holds 8 bytes of the code page; the cut never splits a character.
    item.SetText(signal_item_field::kStockName, c.name->text().toStdString());
    // The combo text carries a market suffix, as in "A123(沪)"; only "A123" is stored. A text that
    // begins with the bracket is left whole, since cutting it would leave nothing.
    std::string account = c.shareholder->currentText().toStdString();
    if (const std::size_t open = account.find('('); open != std::string::npos && open != 0)
        account.resize(open);
    item.SetText(signal_item_field::kSecuid, account.substr(0, 20));
    item.SetText(signal_item_field::kMarket, m_market.substr(0, 4));
    item.Set(stock_sell_field::kBuyCostPrice, Scaled(GetBuyCost()));
    item.Set(stock_sell_field::kSellQty, std::int64_t{std::atoi(c.quantity->text().toStdString().c_str())});
    item.Set(stock_sell_field::kPreClose, ScaledPreClose(GetPreClose()));

    const int sellType = GetSellType(nullptr);
    // The sell type goes into the group and into its item, and both must agree. SavePolicy later
    // reads the group's copy to select the list's filter and to address the refresh.
    group.Set(policy_group_field::kSignalType, static_cast<WORD>(sellType));
    item.Set(signal_item_field::kHoldType, static_cast<WORD>(sellType));
    item.Set(stock_sell_field::kBuyDate, BuyDate());
    // Preset to the market's opening and closing times, which stand wherever BuyBarTimes does not
    // set others.
    DWORD barBegin = kMarketOpen, barEnd = kMarketClose;
    BuyBarTimes(sellType, c.buyBar->currentIndex(), barBegin, barEnd);
    // The two fields hold the ends of one bar: kBuyTime takes its beginning and kBuyTimeHhmmss its
    // end.
    item.Set(stock_sell_field::kBuyTime, barBegin);
    item.Set(stock_sell_field::kBuyTimeHhmmss, barEnd);
    item.Set(signal_item_field::kTradeDate, PlannedDate());
    // This overwrites the old trade date, which SavePolicy has to read beforehand to find the copy
    // stored under it.
    group.Set(policy_group_field::kTradeDate, PlannedDate());
    item.Set(stock_sell_field::kBaseRangeHighPrice, Scaled(GetBaseRangeHigh()));

    DWORD begin = 0, end = 0;
    if (!GetOrderEffectiveTimes(begin, end))
        return false;
    // Equal times are refused too, as the order would have no time in which to act.
    if (begin >= end) {
        ShowErrorMessage(GetSafeHwnd(), "开始时间必须小于结束时间！");
        return false;
    }
    group.Set(policy_group_field::kTimeBegin, begin);
    group.Set(policy_group_field::kTimeEnd, end);
    // The effective times are kept in the group and again in each item, so both are written
    // together.
    for (STradeSignalItem& each : group.Items()) {
        each.Set(signal_item_field::kTimeBegin, begin);
        each.Set(signal_item_field::kTimeEnd, end);
    }
    // Without a data source the count already in the group stays as it is.
    if (m_data != nullptr)
        group.Set(policy_group_field::kMaxOrderFailedCount, m_data->ResubmitCount());

    SaveQuoteModes(item);

    // A group the server never saw is written from its panels alone; a submitted one keeps its
    // entries, whose condition numbers and states the server knows.
    if (!CPolicyGroupManager::HasServerRestoredItem(group))
        ClearConditions(item);
    // The panels write last, after any clearing above, or their fresh entries would be wiped.
    // Without a panel area there is nothing to write, and that counts as success.
    return m_area == nullptr || m_area->SaveConditions();
}

// Writes the settings of both quote modes whatever modes are selected, including controls the
// rules have hidden, so their values are kept for a later change of mode.
void CDlgSellPolicy::SaveQuoteModes(STradeSignalItem& item) const
{
    const SControls& c = *m_c;
    const int stopMode = c.stopMode->currentData().toInt();
    // The stop loss has no mode number here but two flags, of which at most one is set; any mode
    // other than limit and limit-down leaves both at 0.
    item.Set(stop_loss_method_field::kLimitOrder, BYTE{stopMode == quote_mode::kLimit ? BYTE{1} : BYTE{0}});
    item.Set(stop_loss_method_field::kLimitDownOrder, BYTE{stopMode == quote_mode::kLimitDown ? BYTE{1} : BYTE{0}});
    SetSign(item, stop_loss_method_field::kPriceSign, c.stopSign);
    // Offsets are stored x10,000: 0.05 becomes 500. The direction is kept apart in the sign field.
    item.Set(stop_loss_method_field::kPriceOffset, Scaled(c.stopOffset->GetValue()));
    item.Set(stop_loss_method_field::kSHRepost, Flag(c.stopShRepost));
    item.Set(stop_loss_method_field::kRepostSeconds, Seconds(c.stopDelay));
    item.Set(stop_loss_method_field::kRepostFillRatio, RatioX100(c.stopRatio));
    item.Set(stop_loss_method_field::kSZRepost, Flag(c.stopSzRepost));

    const int takeMode = c.takeMode->currentData().toInt();
    // The take profit stores the mode number itself and, next to it, a flag for the limit mode;
    // both come from the same selection and so cannot disagree.
    item.Set(take_profit_method_field::kOrderType, static_cast<WORD>(takeMode));
    item.Set(take_profit_method_field::kLimitMethod, std::int32_t{takeMode == quote_mode::kLimit ? 1 : 0});
    SetSign(item, take_profit_method_field::kPriceSign, c.takeSign);
    item.Set(take_profit_method_field::kPriceOffset, Scaled(c.takeOffset->GetValue()));
    item.Set(take_profit_method_field::kLimitRepost, Flag(c.takeRepost));
    item.Set(take_profit_method_field::kRepostSeconds, Seconds(c.takeDelay));
    item.Set(take_profit_method_field::kRepostFillRatio, RatioX100(c.takeRatio));
    item.Set(take_profit_method_field::kLowestWhenLower, static_cast<BYTE>(Flag(c.takeLimitDown)));
    item.Set(take_profit_method_field::kSHRepost, Flag(c.takeShRepost));
    item.Set(take_profit_method_field::kSHRepostSeconds, Seconds(c.takeShDelay));
    item.Set(take_profit_method_field::kSHRepostFillRatio, RatioX100(c.takeShRatio));
    item.Set(take_profit_method_field::kSZRepost, Flag(c.takeSzRepost));
}

// Checks the controls, writes them into the group, stores the group and then tells the list. Each
// step runs only if the one before it succeeded, and true means the group was stored.
bool CDlgSellPolicy::SavePolicy()
{
    if (!SellModeTracksChanges(m_mode) || !IsPolicyGroupValid(m_group))
        return false;
    // The first check that fails ends the chain, so the later ones do not run.
    if (!CheckKeyInfo() || !CheckPreClose() || !CheckConditions() || !CheckQuoteModes())
        return false;
    const DWORD planned = PlannedDate();
    // For a stock order planned beyond the current submit date this is only a notice; the save
    // goes on after it.
    if (m_data != nullptr && planned > m_data->GetSubmitTradeDate(GroupKind()) && GroupKind() == EGroupKind::Stock)
        ShowTipMessage(
            GetSafeHwnd(),
            FormatText("未来日期（%u）的条件单添加后，到当天需要重新确认“昨收价”及“基准区间最高价”，请谨慎添加！",
                       static_cast<unsigned>(planned)));
    // Read before SaveToGroup writes the planned date over it; afterwards a move to another day
    // could no longer be noticed.
    const DWORD oldDate = m_group->Get(policy_group_field::kTradeDate);
    // A group a panel refused to write whole is not stored and not reported as saved.
    if (!SaveToGroup())
        return false;
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    // Reset before storing, so the stored copy carries the cleared mark as well.
    m_group->SetWarningMark(0);
    std::string error;
    if (!store.ModifyPolicyGroup(*m_group, error)) {
        ShowErrorMessage(GetSafeHwnd(), error);
        return false;
    }
    // The old copy goes only once the new one is stored, so a refusal loses nothing.
    if (oldDate != m_group->Get(policy_group_field::kTradeDate))
        store.MarkGroupDeleted(m_group->Get(policy_group_field::kGroupId), oldDate);
    // Cleared only after the store accepted the group, so a refused save still leaves the editor
    // marked as changed.
    SetChanged(false);
    if (m_area != nullptr && m_data != nullptr && m_group->ItemCount() == 1)
        m_area->ShowPanelSummaries();
    if (GetOwner() != nullptr && m_managerHost != nullptr) {
        m_managerHost->SelectPeriodFilter(m_group->Get(policy_group_field::kSignalType));
        m_managerHost->SetTodayMode(true);
    }
    PostListRefresh();
    if (FindUnsubmittedChange(m_group))
        ShowTipMessage(GetSafeHwnd(), "保存后需要再次提交以更新条件单。");
    return true;
}

// Posts the owner a request to refresh its list. The message carries its own record with the group
// id and date, so the receiver does not depend on this editor or its group still existing.
void CDlgSellPolicy::PostListRefresh() const
{
    CWnd* parent = GetOwner();
    if (parent == nullptr || !plat::IsWindow(parent->GetSafeHwnd()))
        return;
    auto key = std::make_shared<SListRefreshKey>();
    key->groupId = static_cast<std::uint32_t>(m_group->Get(policy_group_field::kGroupId));
    key->tradeDate = m_group->Get(policy_group_field::kTradeDate);
    (void)plat::PostMessageWithRecord(parent->GetSafeHwnd(), ::WM_LISTCTRL_NEED_REFRESHDATA,
                                      static_cast<WPARAM>(m_group->Get(policy_group_field::kSignalType)),
                                      std::move(key));
}

// Yes closes only if the save succeeded, Cancel keeps the editor open, and No drops the changes.
// An editor without changes, or in a mode that does not track them, closes unasked.
void CDlgSellPolicy::OnCloseRequest()
{
    if (m_modified && SellModeTracksChanges(m_mode)) {
        switch (plat::MessageBox(GetSafeHwnd(), "是否保存该条件单?", "提示", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (SavePolicy())
                EndDialog(IDOK);
            return;
        case IDCANCEL: return;
        default: break;
        }
    }
    EndDialog(IDCANCEL);
}

// Cancelling takes the same way as closing, so the question about unsaved changes cannot be
// bypassed.
void CDlgSellPolicy::OnCancel()
{
    OnCloseRequest();
}
