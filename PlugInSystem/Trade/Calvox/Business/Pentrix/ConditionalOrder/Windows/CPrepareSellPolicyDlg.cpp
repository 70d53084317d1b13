/*
 * Shows stored sell groups as grid rows and carries a user's action from the selected row to an
 * editor, the manager dialog or the order server. ReloadList rebuilds the rows from the store
 * through the host's filter, then sorts, reselects and refreshes the buttons. The rows hold the
 * store's own pointers, so editors are given copies of a group. The shared g_LastSellGroupKey
 * names the group to select again when a sort or reload leaves no row selected. Sending ends in a
 * later reply: the two reply handlers, not the submit code, mark orders as submitted in the store.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPrepareSellPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SellGroupShared.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PreparedListBar.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/PostedRecord.h"
#include "Platform/Presenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

namespace head = policy_group_field;
QString PrepareText(const char* text)
{
    return QString::fromUtf8(text);
}

// Nothing left to send: the first order is on the server, no order is new, no restriction edit waits.
bool NothingToSubmit(const SPolicyGroup& group)
{
    // Item(0) is used without a null test, so the group must hold at least one order.
    return group.Item(0)->IsServerMarked() && !FindUnsubmittedChange(&group) && AllItemsSubmitted(group);
}

bool HasWarning(const SPolicyGroup& group)
{
    // PolicyGroupHasWarning takes the address of a pointer to the group, hence the named local.
    const SPolicyGroup* pointer = &group;
    return PolicyGroupHasWarning(&pointer);
}

// Keeps the group for SortByColumn to select again. This global's key starts with the id and then
// the date, the reverse of the SGroupKey built in PostLocate and OnDeleteGroup.
void Remember(const SPolicyGroup& group)
{
    g_LastSellGroupKey = {static_cast<std::uint32_t>(group.Get(head::kGroupId)), group.Get(head::kTradeDate)};
}

// A new sell order's take-profit option starts on.
constexpr std::size_t kTakeProfitOptionAt = 216;

// A new sell order takes its condition counts and fall-back bound style from the account's
// sell defaults, and every entry its condition's policy id.
void InitSellConditions(STradeSignalItem& item, std::span<const BYTE, kSellDefaultsSize> defaults)
{
    // Bytes 152 to 154 take the first three defaults whole; byte 155 is shared and handled
    // separately.
    constexpr std::size_t kCountBytes = 152;
    const std::span<BYTE> bytes = item.MutableBytes();
    for (std::size_t i = 0; i < 3; ++i)
        bytes[kCountBytes + i] = defaults[i];
    // Only the low four bits come from the defaults, since the high four hold something else that
    // must survive: 0xA5 with a default of 0x02 becomes 0xA2.
    bytes[kCountBytes + 3] = static_cast<BYTE>((bytes[kCountBytes + 3] & 0xF0) | (defaults[3] & 0x0F));
    // Conditions are numbered from 1, so the loop includes kSellConditionKinds itself.
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const auto condition = static_cast<ESellCondition>(number);
        const SSellConditionTable& table = SellConditionTable(condition);
        const bool fallBack = condition == ESellCondition::FallBack1 || condition == ESellCondition::FallBack2 ||
                              condition == ESellCondition::FallBack3;
        // The three fall-back conditions have a whole table of entries, each with its own policy
        // id; any other condition uses only entry 0.
        const int entries = fallBack ? kCondEntriesPerTable : 1;
        for (int index = 0; index < entries; ++index) {
            // Entries of one table lie entrySize bytes apart, so index 2 starts at offset + 2 *
            // entrySize; the policyIdAt and statusAt offsets count from there.
            const std::size_t entry = table.offset + static_cast<std::size_t>(index) * table.entrySize;
            const WORD id = SellPolicyId(condition, index);
            // The id is stored low byte first, whatever the machine's byte order: 0x1234 becomes
            // 0x34, 0x12.
            bytes[entry + table.policyIdAt] = static_cast<BYTE>(id & 0xFF);
            bytes[entry + table.policyIdAt + 1] = static_cast<BYTE>(id >> 8);
            // In fall-back and extended fall-back entries the byte right after the status field
            // takes the fifth default; other conditions are left alone there.
            if (fallBack || condition == ESellCondition::ExtendedFallBack)
                bytes[entry + table.statusAt + kPolicyStatusSize] = defaults[4];
        }
    }
}

}  // namespace

CPrepareSellPolicyDlg::CPrepareSellPolicyDlg(SPreparedListParts parts, SSellListSeams seams)
    : m_parts(parts), m_seams(std::move(seams))
{
}

// The window is destroyed here, while virtual calls still reach this class's OnDestroy; from a
// base class destructor they no longer would.
CPrepareSellPolicyDlg::~CPrepareSellPolicyDlg()
{
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
}

// Returns false if the window can't be made. The controls must exist before the first ReloadList,
// which returns without doing anything when there is no grid.
bool CPrepareSellPolicyDlg::Create(CWnd* managerDialog)
{
    if (!CreateWidgetWindow(nullptr, managerDialog))
        return false;
    MakeControls();
    AttachWindow(*this, m_parts.manager, m_parts.calendar, m_parts.store);
    // Both messages end in a reload, but the second may also carry the key of the saved group,
    // which then becomes the one to select.
    OnMessage(WM_PREPARED_GROUP_SAVED, [this](WPARAM, LPARAM) {
        ReloadList();
        return LRESULT{0};
    });
    OnMessage(::WM_LISTCTRL_NEED_REFRESHDATA, [this](WPARAM, LPARAM l) {
        OnSellEditorSaved(l);
        return LRESULT{0};
    });
    ReloadList();
    return true;
}

void CPrepareSellPolicyDlg::OnDestroy()
{
    ResetData();
    // The grid outlives this object by a moment, with the widget.
    if (m_grid != nullptr)
        m_grid->ForgetOwner();
    // OnSize takes a null note as the sign that there is no layout to place, so clearing it keeps
    // a late resize away from the controls.
    m_note = nullptr;
    CWidgetWnd::OnDestroy();
}

void CPrepareSellPolicyDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    // The note is made before the bar because MakePreparedListBar takes it as an argument;
    // PlaceListBarNote then positions it by the available width, here and on each resize.
    m_note = new QLabel(PrepareText("条件单在其它地方撤单后会继续下单，只能在本功能中停止。"), widget);
    AddControl(kNote, m_note);
    static constexpr SListBarButton kLeft[] = {
        {kSubmit, "提交"}, {kAdd, "添加"}, {kModify, "修改"}, {kDelete, "删除"}, {kSaveAs, "另存"}};
    // From the right: the settings, then one-key submit, then one-key delete.
    static constexpr SListBarButton kRight[] = {
        {kOneKeyDelete, "一键删除"}, {kOneKeySubmit, "一键提交"}, {kSettings, "条件单设置"}};
    m_bar = MakePreparedListBar(*this, {"预备条件单", kLeft, kRight, 3, false, m_note}, dpi);

    m_grid = new CBuyItemGrid(*this, widget);
    AddControl(kGrid, m_grid);
    m_column = new QVBoxLayout(widget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ScaleByDpi(5, dpi));
    m_column->addLayout(m_bar);
    // The stretch of 1 gives the grid the height left over by the bar.
    m_column->addWidget(m_grid, 1);
    PlaceListBarNote(*m_column, *m_bar, *m_note, widget->width());
    m_grid->Rebuild();

    OnClicked(kSubmit, [this] { OnSubmitGroup(); });
    OnClicked(kAdd, [this] { OnAddGroup(); });
    OnClicked(kModify, [this] { ModifySelectedGroup(true); });
    OnClicked(kDelete, [this] { OnDeleteGroup(); });
    OnClicked(kSaveAs, [this] { OnSaveAs(); });
    // One-key work is done by the manager dialog, not here. Both buttons post the same message and
    // differ only in the last argument: 0 submits, 4 deletes.
    OnClicked(kOneKeySubmit, [this] { PostToManager(WM_ORDERMGR_ONEKEY, 0, 0); });
    OnClicked(kOneKeyDelete, [this] { PostToManager(WM_ORDERMGR_ONEKEY, 0, 4); });
    OnClicked(kSettings, [this] { OnGroupSettings(); });
}

void CPrepareSellPolicyDlg::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    if (m_note != nullptr)
        PlaceListBarNote(*m_column, *m_bar, *m_note, cx);
}

// Posts rather than sends, so the manager acts after the current handler has returned to the
// message loop. Without a parent the message is dropped.
void CPrepareSellPolicyDlg::PostToManager(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (GetParent() != nullptr)
        (void)plat::PostMessage(GetParent()->GetSafeHwnd(), message, wParam, lParam);
}

// Asks the manager to locate this group by its date and id, packed into one message parameter; no
// pointer to the group travels with the message.
void CPrepareSellPolicyDlg::PostLocate(const SPolicyGroup& group)
{
    if (GetParent() == nullptr)
        return;
    (void)plat::PostMessage(GetParent()->GetSafeHwnd(), WM_ORDERMGR_LOCATE_SELLGROUP, 1,
                            PackGroupKey({group.Get(head::kTradeDate), group.Get(head::kGroupId)}));
}

void CPrepareSellPolicyDlg::Tip(const std::string& text)
{
    ShowTipMessage(GetSafeHwnd(), text);
}

// Falls back to 4 without a host. The value becomes the signal type of a new group, and
// RunRepoEditor tells its editor whether it equals 4.
WORD CPrepareSellPolicyDlg::FilterPeriod() const
{
    return m_parts.host != nullptr ? m_parts.host->ListFilter().period : WORD{4};
}

// Data rows start at 1 because row 0 is the heading. Callers must expect null, for instance on the
// blank row of an empty list.
const SPolicyGroup* CPrepareSellPolicyDlg::GroupOfRow(int row) const
{
    return m_rows.At(row);
}

std::vector<int> CPrepareSellPolicyDlg::SelectedRows() const
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    return grid != nullptr ? m_rows.Selected(*grid) : std::vector<int>{};
}

// With several rows selected, the submit, modify and save-as actions and the button states use the
// last one, while OnDeleteGroup takes the first row of SelectedRows.
const SPolicyGroup* CPrepareSellPolicyDlg::SelectedGroup(bool last) const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? nullptr : GroupOfRow(last ? rows.back() : rows.front());
}

// Drops both the server data and the rows, then updates the buttons, which with no selection
// leaves submit, modify and delete disabled.
void CPrepareSellPolicyDlg::ClearList()
{
    ForgetServerData();
    m_rows.Clear(m_grid != nullptr ? m_grid->Grid() : nullptr, prepared_sell::kColumnCount);
    UpdateButtons();
}

// Does nothing until the grid and the needed parts are present. It can be repeated freely: the
// rows are rebuilt from the store each time, and must be after groups leave it, as they are
// pointers and not copies.
void CPrepareSellPolicyDlg::ReloadList()
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || m_parts.store == nullptr || m_parts.lookups == nullptr || m_parts.calendar == nullptr ||
        m_parts.host == nullptr)
        return;
    m_rows.groups.clear();
    const SManagerFilter filter = m_parts.host->ListFilter();
    const bool abnormalOnly = m_parts.host->AbnormalOnly();
    for (const SPolicyGroup* group : m_parts.store->Groups())
        if (prepared_sell::IsListed(*group, filter, abnormalOnly, *m_parts.calendar))
            m_rows.groups.push_back(group);
    // An empty list shows one blank data row.
    grid->SetGridSize(std::max(2, m_rows.Count() + 1), prepared_sell::kColumnCount);
    // Row 0 is the heading, so the first group is at the top: three groups make four grid rows,
    // and no groups still make two.
    grid->SetTopRow(1);
    grid->ClearSelection(false);
    // Sorting again without toggling keeps the user's column and direction. With the selection
    // just cleared, it also brings back the remembered group.
    SortByColumn(m_sort.column, false);
    grid->update();
    UpdateButtons();
    // The other lists' one-key buttons rest on these rows too.
    m_parts.host->ListRowsChanged();
}

// A toggle of true is a click on a heading, false a re-sort after a reload. If the sort is done
// and no row is selected, the group in g_LastSellGroupKey is located instead.
void CPrepareSellPolicyDlg::SortByColumn(int column, bool toggle)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    bool anySelected = false;
    if (grid != nullptr &&
        m_rows.Sort(*grid, m_sort, column, prepared_sell::kColumnCount, toggle, prepared_sell::SortKey,
                    m_parts.calendar, &anySelected) &&
        !anySelected)
        LocateGroup(g_LastSellGroupKey.tradeDate, static_cast<std::int32_t>(g_LastSellGroupKey.groupId));
}

// The outcome of the selection is ignored, since the key may name a group the filter hides; the
// buttons are updated either way.
void CPrepareSellPolicyDlg::LocateGroup(DWORD tradeDate, std::int32_t groupId)
{
    if (CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr)
        (void)m_rows.Select(*grid, tradeDate, groupId);
    UpdateButtons();
}

// Starts with the three selection buttons off, so that the early return for no selection leaves
// them off. The one-key buttons depend on the host's prepared groups, not on this list's
// selection.
void CPrepareSellPolicyDlg::UpdateButtons()
{
    for (int id : {kSubmit, kModify, kDelete})
        EnableDlgItem(id, false);
    const bool oneKey = m_parts.host != nullptr && m_parts.host->HasPreparedGroups();
    EnableDlgItem(kOneKeySubmit, oneKey);
    EnableDlgItem(kOneKeyDelete, oneKey);
    EnableDlgItem(kSettings, true);
    const SPolicyGroup* group = SelectedGroup(true);
    if (group == nullptr || m_parts.manager == nullptr)
        return;
    const bool today = m_parts.TodayShown();
    // A group can be submitted only while today is shown and something in it is still to be sent;
    // modify and delete need no unsent part.
    EnableDlgItem(kSubmit, today && !NothingToSubmit(*group));
    EnableDlgItem(kModify, today);
    EnableDlgItem(kDelete, today && m_rows.Count() > 0);
}

void CPrepareSellPolicyDlg::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    // The position in this table is the column index that CellText and the sort work with, so a
    // new column needs its place in all of them.
    static constexpr SSellGridColumn kColumns[prepared_sell::kColumnCount] = {
        {"组号", 100},     {"证券品种", 180},         {"委托数量", 100},
        {"提交状态", 280}, {"扩展回落卖出条件", 180}, {"拟交易日期", 120}};
    CSellGroupRows::AddColumns(columns, kColumns);
}

// Returns false when there is nothing to show: a column out of range, or a row without a group
// such as the blank one. Cells start black and right-aligned, and the text helpers may change
// that.
bool CPrepareSellPolicyDlg::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    *colour = 0;
    *format = Qt::AlignRight;
    if (row == 0)
        return CSellGroupRows::HeaderCell(*m_grid, col, text, format);
    if (col < 0 || col >= prepared_sell::kColumnCount)
        return false;
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr || m_parts.manager == nullptr)
        return false;
    // The group number is drawn with its marks: "无组号", or "! %u" in red for a restricted group.
    *text = QString::fromStdString(col == prepared_sell::kGroupNoCol
                                       ? prepared_sell::GroupNoMark(*group, *colour)
                                       : prepared_sell::CellText(*group, col, *colour, *format, m_parts.calendar));
    return true;
}

// Takes over only the group number column, whose cell also depends on the signal type; false means
// nothing was drawn here.
bool CPrepareSellPolicyDlg::DrawItemCell(QPainter& painter, int row, int col, const QRect& cell)
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (col != prepared_sell::kGroupNoCol || group == nullptr || m_parts.manager == nullptr)
        return false;
    COLORREF colour = 0;
    const std::string number = prepared_sell::GroupNoMark(*group, colour);
    CSellGroupRows::DrawGroupNoCell(painter, cell, group->Get(head::kSignalType), QString::fromStdString(number),
                                    colour, {});
    return true;
}

// Opens the editor without the refusal text, so a group that can't be changed simply appears
// locked. ModifySelectedGroup works on the selection, not on the row passed in.
void CPrepareSellPolicyDlg::OnItemRowActivated(int row)
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr)
        return;
    PostLocate(*group);
    ModifySelectedGroup(false);
}

// Follows the focused row, which need not be the row the buttons go by. Its group is remembered
// and located in the manager; a blank or missing row changes neither.
void CPrepareSellPolicyDlg::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    const SPolicyGroup* group = GroupOfRow(grid != nullptr ? grid->GetFocusRow() : -1);
    if (group != nullptr) {
        PostLocate(*group);
        Remember(*group);
    }
    UpdateButtons();
}

void CPrepareSellPolicyDlg::OnItemCellClick(int row, int col, const QPoint&)
{
    if (row == 0)
        SortByColumn(col, true);
}

void CPrepareSellPolicyDlg::OnItemCellHover(int row, int col, int, int)
{
    const SPolicyGroup* group = GroupOfRow(row);
    QString tip;
    if (group != nullptr && col == prepared_sell::kGroupNoCol && HasWarning(*group))
        tip = QString::fromUtf8(std::string(kTextSubmitConditionUnsupported) + std::string(kTextResaveBeforeSubmit));
    // Set on every hover, so moving to another cell clears the warning with an empty text.
    if (m_grid->Grid() != nullptr)
        m_grid->Grid()->setToolTip(tip);
}

// The editor works on the caller's copy and returns the dialog result; changes the user makes can
// be read back from that copy.
int CPrepareSellPolicyDlg::RunSellEditor(SPolicyGroup& copy, int mode, int step, BYTE saveAs)
{
    return RunSellGroupEditor(m_seams, copy, mode, step, this, saveAs);
}

int CPrepareSellPolicyDlg::RunRepoEditor(SPolicyGroup& copy, int mode)
{
    return RunRepoGroupEditor(m_seams, m_parts, copy, mode, this, FilterPeriod() == 4);
}

// An empty or disallowed code is ignored without a message. A repo group is started without the
// code, as NewRepoGroup takes none.
void CPrepareSellPolicyDlg::OpenSellGroupForCode(const std::string& code)
{
    if (m_parts.lookups == nullptr || code.empty() || !m_parts.lookups->IsCodeAllowed(code, false))
        return;
    if (IsReverseRepoCode(code))
        NewRepoGroup();
    else
        NewStockSellGroup(code);
}

void CPrepareSellPolicyDlg::OnAddGroup()
{
    // With no chooser supplied the answer is 0, a stock group. A result other than 0 or 1 creates
    // nothing.
    const int kind = m_seams.chooseStockType ? m_seams.chooseStockType(this) : 0;
    if (kind == 0)
        NewStockSellGroup({});
    else if (kind == 1)
        NewRepoGroup();
}

// Callers must have checked the store and lookups. The date is read once, so the group number is
// drawn for the same date that the head carries.
SPolicyGroup CPrepareSellPolicyDlg::NewGroupHead(EGroupKind kind) const
{
    const DWORD date = m_parts.lookups->GetSubmitTradeDate(kind);
    SPolicyGroup group;
    group.Set(head::kGroupNo, m_parts.store->NewGroupNo(1, date, static_cast<BYTE>(kind)));
    group.Set(head::kGroupId, m_parts.store->NewGroupId());
    group.Set(head::kSignalType, FilterPeriod());
    group.Set(head::kOccupiedFunds, 0.0);
    group.Set(head::kTradeDate, date);
    group.Set(head::kDirection, WORD{1});
    group.Set(head::kGroupKind, static_cast<BYTE>(kind));
    return group;
}

void CPrepareSellPolicyDlg::NewStockSellGroup(const std::string& code)
{
    if (m_parts.store == nullptr)
        return ShowErrorMessage(GetSafeHwnd(), "条件单管理器指针为空！");
    if (m_parts.lookups == nullptr || m_parts.settings == nullptr)
        return;
    // Times are written as HHMMSS numbers: 90000 is 09:00:00 and 150000 is 15:00:00. The single
    // order repeats the head's id, date and time window.
    SPolicyGroup group = NewGroupHead(EGroupKind::Stock);
    const DWORD date = group.Get(head::kTradeDate);
    group.Set(head::kTimeBegin, DWORD{90000});
    group.Set(head::kTimeEnd, DWORD{150000});
    STradeSignalItem item;
    item.Set(signal_item_field::kGroupId, group.Get(head::kGroupId));
    item.Set(signal_item_field::kTradeDate, date);
    item.Set(signal_item_field::kTimeBegin, DWORD{90000});
    item.Set(signal_item_field::kTimeEnd, DWORD{150000});
    item.MutableBytes()[kTakeProfitOptionAt] = 1;
    item.Set(signal_item_field::kItemNo, DWORD{1});
    // At most eight characters of the code are kept; without a code the field stays blank.
    if (!code.empty())
        item.SetText(signal_item_field::kStockCode, code.substr(0, 8));
    const std::span<const BYTE, kSellDefaultsSize> defaults = m_parts.settings->GetSellDefaults();
    // Must come before SetItems, which receives a copy of the order; later changes to the local
    // one would not reach the group.
    InitSellConditions(item, defaults);
    (void)group.SetItems({item});
    // The group is passed by reference, so its period may have been changed in the editor. The
    // filter is moved to that period before the reload, or the new group could be filtered out.
    if (RunSellEditor(group, sell_editor_mode::kAdd, 0, 0) == IDOK) {
        if (m_parts.host != nullptr)
            m_parts.host->SelectPeriodFilter(group.Get(head::kSignalType));
        ReloadList();
    }
}

void CPrepareSellPolicyDlg::NewRepoGroup()
{
    if (m_parts.store == nullptr || m_parts.lookups == nullptr)
        return;
    SPolicyGroup group = NewGroupHead(EGroupKind::Repo);
    // Remembered before the editor opens, so that a reload prompted by saving can select the new
    // group. No reload is made here.
    Remember(group);
    (void)RunRepoEditor(group, commit_policy::kAddMode);
}

// Runs the cheap refusals first, then lets the editor confirm. A stock group is left to its editor
// and only the server lists are requested afterwards; a repo group is sent from here by
// SubmitRepoGroup.
void CPrepareSellPolicyDlg::OnSubmitGroup()
{
    const SPolicyGroup* group = SelectedGroup(true);
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'提交'按钮！");
    if (!IsPolicyGroupValid(group))
        return;
    if (NothingToSubmit(*group))
        return Tip("该条件单已经提交！");
    if (m_parts.lookups == nullptr)
        return;
    const EGroupKind kind = KindOf(*group);
    const bool open = m_parts.lookups->CanSubmitNow(kind);
    const DWORD submit = m_parts.lookups->GetSubmitTradeDate(kind);
    const SServerTime now = m_parts.lookups->ServerNow();
    const DWORD date = group->Get(head::kTradeDate);
    const auto error = [this](const char* text) {
        (void)plat::MessageBox(GetSafeHwnd(), text, "错误", MB_OK | MB_ICONINFORMATION);
    };
    // A date of 0 means the holiday table is missing. It must be ruled out first, or any group
    // date would count as later than the submit date and give the wrong message.
    if (submit == 0)
        return error("未能取到假日表，请刷新重试！");
    if (!open)
        return error("清算期间，暂不支持提交新的条件单，请稍候！");
    if (date < submit)
        return error("当前条件单已过期，不可提交！");
    if (date > submit)
        return error("当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！");
    const DWORD begin = group->Get(head::kTimeBegin);
    const DWORD end = group->Get(head::kTimeEnd);
    // Only a group dated today is checked. Seconds are cut off first: with an end of 150000,
    // 145959 counts as 145900 and passes, while 150000 is refused.
    if (date == now.date && now.time / 100 * 100 >= end)
        return Tip(FormatText("交易时间段（%02u:%02u-%02u:%02u）已经结束！", begin / 10000, begin / 100 % 100,
                              end / 10000, end / 100 % 100));
    // By these messages status 30 covers both finished and stopped groups; a traded quantity equal
    // to the ordered one tells them apart.
    if (group->Get(head::kServerGroupStatus) == 30)
        return Tip(GetGroupTradedQuantity(group) == prepared_sell::OrderQuantity(*group)
                       ? "该条件单已经执行完毕,请重启后再点提交。如果重启不成功，说明该单无法再提交。"
                       : "该条件单已经停止,请重启后再点提交。如果重启不成功，说明该单无法再提交。");
    // A stock group must hold exactly one order, whereas a repo group may hold several.
    if (kind == EGroupKind::Stock && group->ItemCount() != 1)
        return;
    // From here on only the copy is used, since the editor changes it and a reload during the
    // dialog may replace the stored group.
    SPolicyGroup copy = *group;
    if (kind == EGroupKind::Stock) {
        // A group with a warning is not sent. It is located and opened in the editor, where it has
        // to be saved again first.
        if (HasWarning(copy)) {
            Tip(std::string(kTextSubmitConditionUnsupported) + std::string(kTextResaveIfSubmit));
            PostLocate(copy);
            ModifySelectedGroup(false);
        } else if (RunSellEditor(copy, sell_editor_mode::kConfirmSubmit, 1, 0) == IDOK && m_parts.host != nullptr) {
            (void)m_parts.host->RequestServerLists(0);
        }
    } else if (RunRepoEditor(copy, commit_policy::kSubmitMode) == IDOK) {
        SubmitRepoGroup(copy);
        if (m_parts.host != nullptr)
            (void)m_parts.host->RequestServerLists(0);
    }
    // Reached after a cancelled editor too, so the group stays the one to select.
    Remember(copy);
}

// Sends either the whole group, if none of its orders has been submitted, or just the new orders
// to add to a group that is already there.
void CPrepareSellPolicyDlg::SubmitRepoGroup(const SPolicyGroup& copy)
{
    SPolicyGroup sent = copy;
    // Scaled on a second copy, so 12.5 is sent as 125000 while the caller's group keeps its own
    // figure.
    sent.Set(head::kOccupiedFunds, copy.Get(head::kOccupiedFunds) * 10000);
    // Orders already marked by the server are left out, so they are not added twice; if none
    // remain, nothing is sent.
    std::vector<STradeSignalItem> unsubmitted;
    for (const STradeSignalItem& item : sent.Items())
        if (!item.IsServerMarked())
            unsubmitted.push_back(item);
    std::string text;
    if (unsubmitted.empty())
        return;
    if (!AnyItemSubmitted(sent)) {
        // A group deleted from another client is not sent under its old id. If the user agrees it
        // is marked deleted here as well, and the lists are reloaded; either way the submission
        // ends.
        if (m_parts.host != nullptr && m_parts.host->IsDeletedOnServer(sent.Get(head::kGroupId))) {
            if (plat::MessageBox(
                    GetSafeHwnd(),
                    "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？",
                    "提示", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                if (m_parts.store != nullptr)
                    m_parts.store->MarkGroupDeleted(sent.Get(head::kGroupId), sent.Get(head::kTradeDate));
                m_parts.host->ReloadPolicyLists();
            }
            return;
        }
        // A failure without a text stays silent. Success is reported later, by the reply handler.
        if (!AddPolicyGroup(sent, text) && !text.empty())
            Tip(text);
        return;
    }
    if (!AddPolicies(sent.Get(head::kTradeDate), sent.Get(head::kGroupId), unsubmitted, text, true) && !text.empty())
        Tip(text);
}

// A refusal doesn't stop the method: the editor still opens, but locked for viewing. The messages
// flag only decides whether the reason is told.
void CPrepareSellPolicyDlg::ModifySelectedGroup(bool messages)
{
    if (m_parts.lookups == nullptr)
        return;
    const SPolicyGroup* group = SelectedGroup(true);
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'修改'按钮！！");
    if (!IsPolicyGroupValid(group))
        return;
    const DWORD submit = m_parts.SubmitDate(*group);
    if (submit == 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "未能取到假日表，请刷新重试！", "错误", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const STradeSignalItem& first = *group->Item(0);
    const DWORD date = group->Get(head::kTradeDate);
    const SServerTime now = m_parts.lookups->ServerNow();
    // The first reason that fits wins. The end time is compared to the second here: with an end of
    // 150000, a marked order can still be edited at 150000 but not at 150001.
    const char* refusal = nullptr;
    if (group->Get(head::kDenyModify) != 0)
        refusal = "外部导入条件单无法修改。";
    else if ((first.IsServerMarked() || first.Get(signal_item_field::kSignalId) > 0) && date < submit)
        refusal = "根据条件单的拟交易日期判断，该条件单即使修改后亦不可提交，将无法修改。";
    else if (date == submit && now.date == date && now.time > group->Get(head::kTimeEnd) && first.IsServerMarked())
        refusal = "根据条件单的生效时间判断，该条件单即使修改后亦不可提交，将无法修改。";
    else if (date != submit && GetGroupTradedQuantity(group) == prepared_sell::OrderQuantity(*group))
        refusal = "该条件单已经执行完毕，即使修改后亦不可提交，将无法修改。";
    if (refusal != nullptr && messages)
        Tip(refusal);
    const EGroupKind kind = KindOf(*group);
    if (kind == EGroupKind::Stock && group->ItemCount() != 1)
        return;
    SPolicyGroup copy = *group;
    if (kind == EGroupKind::Stock) {
        // An order already on the server and dated for the current submit date gets its own mode;
        // any other editable one is modified as a plain draft.
        const int mode = refusal != nullptr                         ? sell_editor_mode::kViewLocked
                         : first.IsServerMarked() && date == submit ? sell_editor_mode::kModifySubmitted
                                                                    : sell_editor_mode::kModify;
        // The period filter follows the edited copy before the reload, as it does for a new group.
        if (RunSellEditor(copy, mode, 0, 0) == IDOK) {
            if (m_parts.host != nullptr)
                m_parts.host->SelectPeriodFilter(copy.Get(head::kSignalType));
            ReloadList();
        }
    } else {
        (void)RunRepoEditor(copy, refusal != nullptr ? commit_policy::kLockedMode : commit_policy::kModifyMode);
    }
    Remember(copy);
}

void CPrepareSellPolicyDlg::OnSaveAs()
{
    // With nothing selected the helper receives null. The list is reloaded only when the helper
    // reports a saved copy.
    if (m_parts.lookups != nullptr && SaveSellGroupAs(SelectedGroup(true), m_parts, m_seams, this, true))
        ReloadList();
}

// Deletes in one of three ways: the manager removes a stopped group online, an imported group is
// withdrawn through the server, or the store simply marks the group deleted. The first two finish
// later, so the row stays for now.
void CPrepareSellPolicyDlg::OnDeleteGroup()
{
    if (m_parts.lookups == nullptr)
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return Tip("请选择一组条件单，再点击'删除'按钮！");
    const SPolicyGroup* group = GroupOfRow(selected.front());
    if (!IsPolicyGroupValid(group))
        return;
    // Only a group whose first order is on the server needs this check; a local draft can go at
    // once.
    if (group->Item(0)->IsServerMarked() && !IsGroupDeletable(group, m_parts.calendar, true))
        return Tip("相关项目仍在线上运行或已经成交，不允许删除！");
    if (m_parts.host == nullptr ||
        plat::MessageBox(GetSafeHwnd(), "确定 要删除选中组中的全部条件单吗？", "提示", MB_YESNO) != IDYES)
        return;
    // The selection moves on to the next row, else the previous, else the first.
    const int at = selected.front();
    const SPolicyGroup* next = at < m_rows.Count() ? m_rows.At(at + 1) : at > 1 ? m_rows.At(at - 1) : m_rows.At(1);
    // Stored before the deletion because the reload selects by this key. Of five groups, deleting
    // row 2 remembers row 3 and deleting row 5 remembers row 4; a sole group remembers itself.
    Remember(*next);
    const SGroupKey key{group->Get(head::kTradeDate), group->Get(head::kGroupId)};
    // An imported group the server lists as deleted elsewhere.
    const bool flagged = m_parts.host->IsImportedGroupDeletedOnServer(*group);
    // Online deletion is for a status 30 group dated to the server's or the submit date and not
    // yet deleted there. The manager gets only the key and does the rest.
    if (group->Item(0)->IsServerMarked() && group->Get(head::kServerGroupStatus) == 30 &&
        (key.tradeDate == m_parts.ServerDate() || key.tradeDate == m_parts.SubmitDate(*group)) &&
        group->Get(head::kServerDeleted) == 0 && !flagged && GetParent() != nullptr) {
        (void)plat::PostMessage(GetParent()->GetSafeHwnd(), WM_ORDERMGR_DELETE_ONLINE, 0, PackGroupKey(key));
        return;
    }
    if (group->Get(head::kDenyModify) != 0 && !flagged && key.tradeDate == m_parts.SubmitDate(*group) &&
        m_parts.store != nullptr) {
        SPolicyGroup* stored = m_parts.store->FindActiveGroup(key.groupId, key.tradeDate, 1);
        if (stored == nullptr)
            return;
        // The mark goes on the stored group because OnAddPolicyGroupReply looks for it there to
        // tell a withdrawal from a submission. It is taken back if the request can't be sent, so a
        // later reply isn't misread.
        stored->Set(head::kWithdrawRequest, 1);
        SPolicyGroup withdrawal = *stored;
        std::string text;
        if (!AddPolicyGroup(withdrawal, text)) {
            stored->Set(head::kWithdrawRequest, 0);
            ShowErrorMessage(GetSafeHwnd(), text);
        }
        return;
    }
    std::string failure;
    const bool deleted =
        m_parts.store == nullptr || m_parts.store->MarkGroupDeleted(key.groupId, key.tradeDate, &failure);
    // Reloaded before the result is told, so the lists are up to date behind the message.
    m_parts.host->ReloadPolicyLists();
    if (!deleted)
        return ShowErrorMessage(GetSafeHwnd(), failure);
    Tip("该组条件单已删除");
}

void CPrepareSellPolicyDlg::OnGroupSettings()
{
    if (m_parts.settings != nullptr)
        (void)RunGroupSettings(this, *m_parts.settings);
}

void CPrepareSellPolicyDlg::OnSellEditorSaved(LPARAM key)
{
    // The editor posts the saved group's key as a record of its own (or none).
    if (const auto* saved = reinterpret_cast<const SSellGroupKey*>(key))
        g_LastSellGroupKey = *saved;
    // Comes after the key is stored, as the reload selects the group by it.
    ReloadList();
    // The submitted grid follows the saved group.
    OnItemSelectionChanged();
}

// Answers both submissions and withdrawals. The first eight bytes are the trade date and then the
// group id, low byte first; a shorter answer is ignored.
void CPrepareSellPolicyDlg::OnAddPolicyGroupReply(std::span<const BYTE> answer)
{
    if (answer.size() < 8 || m_parts.store == nullptr)
        return;
    const DWORD date = le::Get32(answer.data() + 0);
    const auto groupId = static_cast<std::int32_t>(le::Get32(answer.data() + 4));
    SPolicyGroup* group = m_parts.store->FindActiveGroup(groupId, date, 1);
    // A withdrawal requested by OnDeleteGroup is complete only now, so the group is marked deleted
    // here and not reported as submitted.
    if (group != nullptr && group->Get(head::kWithdrawRequest) != 0 && group->Get(head::kDenyModify) == 1) {
        std::string failure;
        const bool deleted = m_parts.store->MarkGroupDeleted(groupId, date, &failure);
        if (m_parts.host != nullptr)
            m_parts.host->ReloadPolicyLists();
        if (!deleted)
            return ShowErrorMessage(GetSafeHwnd(), failure);
        return Tip("该组条件单已删除");
    }
    // The group may have left the store since it was sent. Then nothing is marked, but the store
    // is still saved and the user told.
    if (group != nullptr)
        m_parts.store->MarkItemsSubmitted(groupId, date);
    (void)m_parts.store->SaveOrTell();
    UpdateButtons();
    Tip("条件单提交完成");
}

// Handles the reply to orders added to an existing group, with the date and id laid out as in the
// other reply. The server lists are requested last, after the local marks are set.
void CPrepareSellPolicyDlg::OnAddPoliciesReply(std::span<const BYTE> answer)
{
    if (answer.size() < 8 || m_parts.store == nullptr)
        return;
    Tip("条件单提交完成");
    m_parts.store->MarkItemsSubmitted(static_cast<std::int32_t>(le::Get32(answer.data() + 4)),
                                      le::Get32(answer.data() + 0));
    UpdateButtons();
    if (m_parts.host != nullptr)
        (void)m_parts.host->RequestServerLists(0);
}
