/*
 * Keeps a grid of the store's buy groups, flattened to one row per order, and runs the buttons
 * that act on the group of the first selected row. A reload or a sort rebuilds the row table; its
 * group pointers belong to the store, so a change to the store's set of groups has to be followed
 * by a reload. Editing, copying and submitting open the commit dialog on a copy. A submission then
 * sends that copy, and the stored orders are marked as submitted when the reply arrives.
 * LastSelectedBuyGroup carries the current group across rebuilds, and each sort reads it to
 * restore the selection.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedBuyRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupSaving.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PreparedListBar.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace head = policy_group_field;
QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// Trade date and id together identify a group. The key holds the date first, whereas the store's
// FindActiveGroup and MarkGroupDeleted take the id first, so mind the order when passing its parts
// on.
SGroupKey KeyOf(const SPolicyGroup& group)
{
    return {group.Get(head::kTradeDate), group.Get(head::kGroupId)};
}

// Reads four bytes, lowest first: 01 02 00 00 gives 0x0201, or 513. The caller must have checked
// that at + 3 lies inside the span. Each byte is widened to DWORD before its shift, because a
// plain BYTE would be promoted to a signed int and shifting by 24 could reach the sign bit.
DWORD U32(std::span<const BYTE> bytes, std::size_t at)
{
    return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
           static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

}  // namespace

DWORD SPreparedListParts::ServerDate() const
{
    return lookups != nullptr ? lookups->ServerNow().date : 0;
}

// The submit date depends on the group's kind, so two groups in the same list can have different
// ones.
DWORD SPreparedListParts::SubmitDate(const SPolicyGroup& group) const
{
    return lookups != nullptr ? lookups->GetSubmitTradeDate(KindOf(group)) : 0;
}

bool SPreparedListParts::TodayShown() const
{
    return host == nullptr || !host->ListFilter().history;
}

// The handlers take the parts by value, so they stay usable after the caller's struct is gone, but
// the objects it points to must still live. The confirm handler refers to the dialog itself and
// must not be called after the dialog ends.
void SetUpListCommitDialog(CCommitPolicyDlg& dialog, const SPreparedListParts& parts)
{
    dialog.SetLookups(parts.lookups);
    dialog.SetSettings(parts.settings);
    const SBuyGroupCheckContext context{parts.lookups, parts.settings};
    dialog.SetCommitHandlers({[parts, context](SPolicyGroup& edited, SBuyGroupForm& form) {
                                  // Without a store the handler reports false, and nothing is
                                  // saved.
                                  return parts.store != nullptr &&
                                         SaveGroupToManager(edited, form, context, *parts.store, parts.host);
                              },
                              [parts, &dialog](SPolicyGroup& edited) {
                                  return ConfirmSubmission(dialog.GetSafeHwnd(), edited, parts.lookups);
                              }});
}

CPreparePolicyDlg::CPreparePolicyDlg(SPreparedListParts parts) : m_parts(parts) {}

CPreparePolicyDlg::~CPreparePolicyDlg() = default;

bool CPreparePolicyDlg::Create(CWnd* managerDialog)
{
    if (!CreateWidgetWindow(nullptr, managerDialog))
        return false;
    MakeControls();
    AttachWindow(*this, m_parts.manager, m_parts.calendar, m_parts.store);
    // Only the LPARAM of the message is used; it carries the period that OnCommitDlgNotify
    // compares with the filter.
    OnMessage(WM_PREPARED_GROUP_SAVED, [this](WPARAM, LPARAM l) { return OnCommitDlgNotify(l); });
    // Comes after MakeControls because a reload returns at once while there is no grid.
    ReloadList();
    (void)RequestHolidayList();
    return true;
}

void CPreparePolicyDlg::OnDestroy()
{
    ResetData();
    // The grid outlives this object by a moment, with the widget.
    if (m_grid != nullptr)
        m_grid->ForgetOwner();
    CWidgetWnd::OnDestroy();
}

void CPreparePolicyDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    const int dpi = PluginDpi();
    static constexpr SListBarButton kLeft[] = {
        {kAdd, "添加"}, {kModify, "修改"}, {kDelete, "删除"}, {kSubmit, "提交"}, {kSaveAs, "另存"}};
    static constexpr SListBarButton kRight[] = {
        {kOneKeyDelete, "一键删除"}, {kOneKeySubmit, "一键提交"}, {kSettings, "条件单设置"}};
    QHBoxLayout* row = MakePreparedListBar(*this, {"预备条件单", kLeft, kRight, 5}, dpi);

    m_grid = new CBuyItemGrid(*this, widget);
    AddControl(kGrid, m_grid);
    auto* note = new QLabel(Q("条件单在其它地方撤单后会继续下单，只能在本功能中停止。"), widget);
    AddControl(kNote, note);

    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, ScaleByDpi(2, dpi));
    layout->setSpacing(ScaleByDpi(5, dpi));
    layout->addLayout(row);
    // The stretch factor gives the grid all the spare height, while the button bar and the note
    // keep their own.
    layout->addWidget(m_grid, 1);
    layout->addWidget(note);
    // m_grid is already assigned here, which matters because ItemCellText reads the column titles
    // through it.
    m_grid->Rebuild();

    OnClicked(kAdd, [this] { OnAddGroup(); });
    OnClicked(kModify, [this] { ModifySelectedGroup(true); });
    OnClicked(kDelete, [this] { OnDeleteGroup(); });
    OnClicked(kSubmit, [this] { OnSubmitGroup(); });
    OnClicked(kOneKeySubmit, [this] { OnOneKeySubmit(); });
    // One-key work is left to the manager dialog. The LPARAM tells the operations apart: 4 here, 0
    // in OnOneKeySubmit.
    OnClicked(kOneKeyDelete, [this] { PostToManager(WM_ORDERMGR_ONEKEY, 0, 4); });
    OnClicked(kSaveAs, [this] { OnSaveAs(); });
    OnClicked(kSettings, [this] { OnGroupSettings(); });
}

// Posting does not wait for the manager to handle the message, so callers get no result back.
// Without a parent the message is dropped.
void CPreparePolicyDlg::PostToManager(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (GetParent() != nullptr)
        (void)plat::PostMessage(GetParent()->GetSafeHwnd(), message, wParam, lParam);
}

void CPreparePolicyDlg::Tip(const std::string& text)
{
    ShowTipMessage(GetSafeHwnd(), text);
}

// Rows hold const groups, so code that changes a stored group gets it here by key. The result is
// null without a store, and callers check for that.
SPolicyGroup* CPreparePolicyDlg::StoredGroup(DWORD tradeDate, std::int32_t groupId) const
{
    return m_parts.store != nullptr ? m_parts.store->FindActiveGroup(groupId, tradeDate, 0) : nullptr;
}

// With three entries in m_rows, grid rows 1 to 3 map to indexes 0 to 2. The header row 0, the
// blank row of an empty list and a focus row of -1 give null; the lower bound is tested before the
// cast to an unsigned type.
const SPolicyGroup* CPreparePolicyDlg::GroupOfRow(int row) const
{
    return row >= 1 && static_cast<std::size_t>(row) <= m_rows.size() ? m_rows[static_cast<std::size_t>(row - 1)].group
                                                                      : nullptr;
}

// Returns 0 for a row without a group, which is also the index of a first order, so test
// GroupOfRow before relying on it.
std::size_t CPreparePolicyDlg::ItemOfRow(int row) const
{
    return GroupOfRow(row) != nullptr ? m_rows[static_cast<std::size_t>(row - 1)].item : 0;
}

std::vector<int> CPreparePolicyDlg::SelectedRows() const
{
    return m_grid != nullptr ? m_grid->SelectedRows(static_cast<int>(m_rows.size())) : std::vector<int>();
}

const SPolicyGroup* CPreparePolicyDlg::FirstSelectedGroup() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? nullptr : GroupOfRow(rows.front());
}

void CPreparePolicyDlg::ClearList()
{
    ForgetServerData();
    m_rows.clear();
    if (CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr) {
        // Two grid rows are the header and one blank row, for which GroupOfRow finds no group.
        grid->SetGridSize(2, prepared_buy::kColumnCount);
        grid->ClearSelection(true);
    }
    UpdateButtons();
}

// If a needed part is missing, this returns before touching m_rows, so the list keeps what it had.
void CPreparePolicyDlg::ReloadList()
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || m_parts.store == nullptr || m_parts.lookups == nullptr || m_parts.calendar == nullptr ||
        m_parts.host == nullptr)
        return;
    m_rows.clear();
    const SManagerFilter filter = m_parts.host->ListFilter();
    const bool abnormalOnly = m_parts.host->AbnormalOnly();
    for (const SPolicyGroup* group : m_parts.store->Groups()) {
        if (!prepared_buy::IsListed(*group, filter, abnormalOnly, *m_parts.calendar))
            continue;
        // A group without orders adds no row and therefore cannot be selected in the list.
        for (std::size_t item = 0; item < group->ItemCount(); ++item)
            m_rows.push_back({group, item});
    }
    // Three orders make four grid rows with the header; no orders make two, the header and a blank
    // row.
    grid->SetGridSize(static_cast<int>(m_rows.size()) + (m_rows.empty() ? 2 : 1), prepared_buy::kColumnCount);
    // Must come before the sort. The old selection holds row numbers of the previous table, and
    // SortByColumn would take such a number for an order in the new one.
    grid->ClearSelection(false);
    // Passing the current column without toggling keeps the direction and only reorders the fresh
    // rows. It also restores the last selected group.
    SortByColumn(m_sortColumn, false);
    grid->update();
    UpdateButtons();
    // The other lists' one-key buttons rest on these rows too.
    m_parts.host->ListRowsChanged();
}

// Starts with the three group buttons off and turns them on only for a selected group, so the
// early return below leaves them disabled.
void CPreparePolicyDlg::UpdateButtons()
{
    for (int id : {kSubmit, kModify, kDelete})
        EnableDlgItem(id, false);
    // The one-key buttons depend on the host's prepared groups and not on the selection, so they
    // can be enabled with no row selected.
    const bool oneKey = m_parts.host != nullptr && m_parts.host->HasPreparedGroups();
    EnableDlgItem(kOneKeySubmit, oneKey);
    EnableDlgItem(kOneKeyDelete, oneKey);
    EnableDlgItem(kSettings, true);
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return;
    const bool today = m_parts.TodayShown();
    // One unsubmitted order is enough to keep the button on. SubmitGroup then sends just the
    // orders still missing on the server.
    EnableDlgItem(kSubmit, !AllItemsSubmitted(*group) && today);
    EnableDlgItem(kModify, !m_rows.empty() && today);
    EnableDlgItem(kDelete, !m_rows.empty() && today);
}

void CPreparePolicyDlg::SortByColumn(int column, bool toggle)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || column < 0 || column >= prepared_buy::kSortableColumns)
        return;
    // From the initial state, column 0 ascending, a click on column 2 sorts it descending and a
    // second click there turns it ascending. With toggle false the same column keeps its
    // direction.
    if (column != m_sortColumn)
        m_ascending = false;
    else if (toggle)
        m_ascending = !m_ascending;
    m_sortColumn = column;

    // A single selected order is found again by its group and number.
    std::optional<std::pair<SGroupKey, DWORD>> single;
    // Row numbers lose their meaning once m_rows is rebuilt, so the order's identity is read while
    // the old rows still exist.
    if (const std::vector<int> selected = SelectedRows(); selected.size() == 1) {
        const SRow& row = m_rows[static_cast<std::size_t>(selected.front() - 1)];
        single = {KeyOf(*row.group), row.group->Item(row.item)->Get(signal_item_field::kItemNo)};
    }
    // A group appears here once per order row. SortGroups has to return each group once, since the
    // loop after it adds all of a group's orders: a group of three returned three times would fill
    // nine rows.
    std::vector<const SPolicyGroup*> rowGroups;
    for (const SRow& row : m_rows)
        rowGroups.push_back(row.group);
    m_rows.clear();
    for (const SPolicyGroup* group : prepared_buy::SortGroups(rowGroups, column, m_ascending, m_parts.calendar))
        for (std::size_t item = 0; item < group->ItemCount(); ++item)
            m_rows.push_back({group, item});

    grid->ClearSelection(false);
    if (single) {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const SRow& row = m_rows[i];
            if (KeyOf(*row.group) == single->first &&
                row.group->Item(row.item)->Get(signal_item_field::kItemNo) == single->second) {
                grid->SetRowSelected(static_cast<int>(i) + 1, true);
                grid->EnsureRowVisible(static_cast<int>(i) + 1);
            }
        }
    }
    // If the last selected group is listed, selecting all its rows replaces the single order
    // restored above; otherwise that order stays selected. The call also refreshes the buttons.
    const SGroupKey key = LastSelectedBuyGroup();
    SelectGroupRows(key.tradeDate, key.groupId);
    grid->update();
}

void CPreparePolicyDlg::SelectGroupRows(DWORD tradeDate, std::int32_t groupId)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr)
        return;
    bool found = false;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The old selection is cleared only at the first match, so a group that is not listed
        // leaves the selection as it was. The focus goes to the group's first row, and all its
        // rows are selected.
        if (KeyOf(*m_rows[i].group) != SGroupKey{tradeDate, groupId})
            continue;
        const int row = static_cast<int>(i) + 1;
        if (!found)
            grid->ClearSelection(false);
        if (!found)
            (void)grid->SetFocusRow(row, false);
        found = true;
        grid->SetRowSelected(row, true);
        grid->EnsureRowVisible(row);
    }
    grid->update();
    UpdateButtons();
}

// The table must follow the prepared_buy column numbers, because the index becomes the column's
// kind. Widths are given for 96 DPI: 120 becomes 180 at 144 DPI.
void CPreparePolicyDlg::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    struct SColumn {
        const char* title;
        int width;
    };
    static constexpr SColumn kColumns[prepared_buy::kColumnCount] = {
        {"组号", 120},     {"占用资金", 160}, {"提交状态", 200}, {"证券品种", 420},
        {"委托状态", 120}, {"委托价格", 120}, {"委托数量", 120}, {"拟交易日期", 180}};
    const int dpi = PluginDpi();
    for (int kind = 0; kind < prepared_buy::kColumnCount; ++kind)
        columns.push_back({kind, kColumns[kind].title, MulDivRound(kColumns[kind].width, dpi, 96)});
}

bool CPreparePolicyDlg::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    *colour = 0;
    *format = col == prepared_buy::kGroupNoCol                                            ? Qt::AlignHCenter
              : col == prepared_buy::kGroupStatusCol || col == prepared_buy::kSecurityCol ? Qt::AlignLeft
                                                                                          : Qt::AlignRight;
    if (col < 0 || col >= prepared_buy::kColumnCount)
        return false;
    if (row == 0) {
        QString title = QString::fromStdString(m_grid->Columns()[static_cast<std::size_t>(col)].title);
        // Only the group number column shows the sort arrow; sorting by another column changes no
        // title.
        if (col == prepared_buy::kGroupNoCol && m_sortColumn == prepared_buy::kGroupNoCol)
            title += Q(m_ascending ? "↑" : "↓");
        *format = Qt::AlignHCenter;
        *text = title;
        return true;
    }
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr)
        return false;
    *text = QString::fromStdString(prepared_buy::CellText(*group, ItemOfRow(row), col, *colour, m_parts.calendar));
    return true;
}

bool CPreparePolicyDlg::DrawItemHeader(QPainter&, int, const QRect&)
{
    return false;
}

COLORREF CPreparePolicyDlg::ItemRowColour(int)
{
    return 0xFFFFFF;
}

void CPreparePolicyDlg::OnItemRowActivated(int row)
{
    if (GroupOfRow(row) != nullptr)
        ModifySelectedGroup(false);
}

void CPreparePolicyDlg::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    // Without a grid the row is -1, which yields no group. A group that is found therefore proves
    // the grid exists, and the block below uses it unchecked.
    const int row = grid != nullptr ? grid->GetFocusRow() : -1;
    const SPolicyGroup* group = GroupOfRow(row);
    if (group != nullptr) {
        grid->SetRowSelected(row, true);
        grid->update();
        // Remembered so that the next sort or reload selects this group again; the manager is told
        // of the same key.
        LastSelectedBuyGroup() = KeyOf(*group);
        PostToManager(WM_ORDERMGR_LOCATE_BUYGROUP, 1, PackGroupKey(KeyOf(*group)));
    }
    UpdateButtons();
}

void CPreparePolicyDlg::OnItemCellClick(int row, int col, const QPoint&)
{
    // Clicks on order rows do nothing here, and SortByColumn ignores columns that cannot be
    // sorted.
    if (row == 0)
        SortByColumn(col, true);
}

void CPreparePolicyDlg::OnItemCellHover(int, int, int, int) {}

std::optional<SPolicyGroup> CPreparePolicyDlg::OpenCommitDialog(const SPolicyGroup& group, int mode, bool messages)
{
    // Checked before the copy is made and the last selection changed. With messages off, an
    // oversized group is turned down silently, and callers see the same empty result as for a
    // cancel.
    if (group.ItemCount() > kMaxGroupItems) {
        if (messages)
            Tip(FormatText("每组条件单最多支持%d条委托！", static_cast<int>(kMaxGroupItems)));
        return std::nullopt;
    }
    // The dialog keeps a pointer to this copy, so the copy is declared first and outlives it.
    // Cancelling drops the edits made on it.
    SPolicyGroup copy = group;
    LastSelectedBuyGroup() = KeyOf(group);
    // A filter period of 4, or no host at all, puts the dialog in its all-periods mode. OnAddGroup
    // uses the same 4 as a new group's signal type when there is no host.
    const bool allPeriods = m_parts.host == nullptr || m_parts.host->ListFilter().period == 4;
    CCommitPolicyDlg dialog(&copy, mode, this);
    dialog.SetAllPeriods(allPeriods);
    SetUpListCommitDialog(dialog, m_parts);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return copy;
}

void CPreparePolicyDlg::OnAddGroup()
{
    if (m_parts.store == nullptr)
        return;
    DWORD orderDate = 0;
    // The system status date is only the fallback; a nonzero submit date for stock groups replaces
    // it below.
    if (m_parts.manager != nullptr && m_parts.manager->GetSystemStatus() != nullptr)
        orderDate = static_cast<DWORD>(m_parts.manager->GetSystemStatus()->orderDate);
    // The editor dates a new group on the submit date: its number is that date's, so the
    // number in the editor's title is the one the group is saved under.
    if (m_parts.lookups != nullptr && m_parts.lookups->GetSubmitTradeDate(EGroupKind::Stock) != 0)
        orderDate = m_parts.lookups->GetSubmitTradeDate(EGroupKind::Stock);
    // This group is a local draft. It reaches the store only through the dialog's save handler, so
    // the dialog's result is ignored.
    SPolicyGroup group;
    group.Set(head::kGroupNo, m_parts.store->NewGroupNo(0, orderDate));
    group.Set(head::kGroupId, m_parts.store->NewGroupId());
    group.Set(head::kOccupiedFunds, 0.0);
    group.Set(head::kSignalType, m_parts.host != nullptr ? m_parts.host->ListFilter().period : WORD{4});
    group.Set(head::kTradeDate, orderDate);
    group.Set(head::kDirection, WORD{0});
    group.Set(head::kGroupKind, static_cast<BYTE>(EGroupKind::Stock));
    (void)OpenCommitDialog(group, commit_policy::kAddMode);
}

void CPreparePolicyDlg::ModifySelectedGroup(bool messages)
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (!IsPolicyGroupValid(group))
        return Tip("请选择一组条件单，再点击'修改'按钮！！");
    const auto submitted = std::ranges::count_if(group->Items(), [](const auto& i) { return i.IsServerMarked(); });
    // An order with a signal id or a signal group id counts as signalled even if the server mark
    // is not set.
    const auto signalled = std::ranges::count_if(group->Items(), [](const STradeSignalItem& item) {
        return item.Get(signal_item_field::kSignalId) > 0 || item.Get(signal_item_field::kSignalGroupId) > 0;
    });
    // The group still opens, in locked mode. Only the reason is left out when messages are off, as
    // on a double click.
    const auto locked = [&](const char* reason) {
        if (messages)
            Tip(reason);
        (void)OpenCommitDialog(*group, commit_policy::kLockedMode, messages);
    };
    if (group->Get(head::kDenyModify) != 0)
        return locked("外部导入条件单无法修改。");
    const bool windowEnded = HasWindowEndedToday(group, m_parts.calendar);
    // A group with no submitted and no signalled order may be edited whatever its date. Once one
    // order is submitted, the trade date must not lie before the submit date and the time window
    // must not have ended: a trade date one day short of the submit date locks the group. Finished
    // groups are locked in either case.
    if ((submitted == 0 && signalled == 0) ||
        (group->Get(head::kTradeDate) >= m_parts.SubmitDate(*group) && !windowEnded)) {
        if (IsGroupFinished(group))
            return locked("该条件单已经执行完毕，即使修改后亦不可提交，将无法修改。");
        (void)OpenCommitDialog(*group, commit_policy::kModifyMode, messages);
        return;
    }
    locked(windowEnded ? "根据条件单的生效时间判断，该条件单即使修改后亦不可提交，将无法修改。"
                       : "根据条件单的拟交易日期判断，该条件单即使修改后亦不可提交，将无法修改。");
}

void CPreparePolicyDlg::OnSaveAs()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'另存'按钮！");
    if (m_parts.store == nullptr)
        return ShowErrorMessage(GetSafeHwnd(), "条件单管理器指针为空！");
    // The clone is owned here and freed on return. The dialog works on its own copy of it, in add
    // mode like a new group.
    const std::unique_ptr<SPolicyGroup> clone = m_parts.store->CloneGroup(*group);
    if (clone != nullptr && m_parts.lookups != nullptr)
        (void)OpenCommitDialog(*clone, commit_policy::kAddMode);
}

void CPreparePolicyDlg::OnSubmitGroup()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    // The validity test comes first because AllItemsSubmitted needs a real group; a missing
    // selection falls through to the next message.
    if (IsPolicyGroupValid(group) && AllItemsSubmitted(*group))
        return Tip("本组中条件单均已提交！");
    if (!IsPolicyGroupValid(group))
        return Tip("请选择要提交的条件单！");
    const HWND owner = GetSafeHwnd();
    // The order matters: CheckCanSubmit takes lookups as a pointer and has to turn down a null
    // one, since the second check and everything below dereference it.
    if (!CheckCanSubmit(owner, m_parts.lookups, KindOf(*group)) || !CheckSubmitDate(owner, *group, *m_parts.lookups))
        return;
    const DWORD date = group->Get(head::kTradeDate);
    const SServerTime now = m_parts.lookups->ServerNow();
    // The time window is checked only for a group dated today when today is also its submit date;
    // for other dates the current time says nothing about it.
    if (now.date == date && date == m_parts.SubmitDate(*group)) {
        // The window text is either empty or 11 characters long, the length of 09:30-11:30.
        const std::size_t window = group->Text(head::kTimeWindowText).size();
        if (window != 0 && window != 11)
            return Tip("持仓时间段格式不正确！");
        const DWORD begin = group->Get(head::kTimeBegin);
        const DWORD end = group->Get(head::kTimeEnd);
        // Times are HHMMSS numbers, and the division drops the seconds: 113045 becomes 113000, so
        // a window ending at 113000 is over from the start of that minute. In the text below,
        // 93000 splits into 9 and 30.
        if (now.time / 100 * 100 >= end) {
            (void)plat::MessageBox(owner,
                                   FormatText("交易时间段（%02u:%02u-%02u:%02u）已经结束", begin / 10000,
                                              begin / 100 % 100, end / 10000, end / 100 % 100),
                                   "错误", MB_OK);
            return;
        }
    }
    if (group->Get(head::kServerGroupStatus) == 30)
        return Tip(IsGroupFinished(group)
                       ? "该条件单已经执行完毕,请重启后再点提交。如果重启不成功，说明该单无法再提交。"
                       : "该条件单已经停止,请重启后再点提交。如果重启不成功，说明该单无法再提交。");
    const IBuyItemLookups& lookups = *m_parts.lookups;
    const SPreCloseSource source{
        m_parts.SubmitDate(*group), lookups.CurrentDate(), lookups.CanSubmitNow(KindOf(*group)),
        [&lookups](std::string_view code, DWORD on) { return lookups.GetPreClosePrice(code, on); }};
    // A returned text is the reason to refuse; no value lets the submission go on.
    if (const std::optional<std::string> refusal = PreCloseRefusal(*group, source))
        return Tip(*refusal);
    // Copied now because SubmitGroup can mark the group deleted and reload the lists, after which
    // the group pointer must not be used. The key is written back at the end so this group stays
    // the remembered one.
    const SGroupKey key = KeyOf(*group);
    if (const std::optional<SPolicyGroup> confirmed = OpenCommitDialog(*group, commit_policy::kSubmitMode))
        SubmitGroup(*confirmed);
    LastSelectedBuyGroup() = key;
}

void CPreparePolicyDlg::SubmitGroup(const SPolicyGroup& copy)
{
    SPolicyGroup sent = copy;
    // Only the sent copy is scaled, 2.5 becoming 25000; the stored group keeps its figure.
    sent.Set(head::kOccupiedFunds, copy.Get(head::kOccupiedFunds) * 10000);
    std::vector<STradeSignalItem> unsubmitted;
    for (const STradeSignalItem& item : sent.Items())
        if (!item.IsServerMarked())
            unsubmitted.push_back(item);
    std::string text;
    // With no order on the server yet, the whole group is sent. Otherwise only the rest is added
    // to the existing group: of three orders with one marked, two go out.
    if (!AnyItemSubmitted(sent)) {
        // Nothing is sent on this path, whatever the answer. Yes marks the stored group deleted
        // and reloads the lists, and both answers request the server lists again.
        if (m_parts.host != nullptr && m_parts.host->IsDeletedOnServer(sent.Get(head::kGroupId))) {
            if (plat::MessageBox(
                    GetSafeHwnd(),
                    "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？",
                    "提示", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                if (m_parts.store != nullptr)
                    m_parts.store->MarkGroupDeleted(sent.Get(head::kGroupId), sent.Get(head::kTradeDate));
                m_parts.host->ReloadPolicyLists();
            }
            (void)m_parts.host->RequestServerLists(0);
            return;
        }
        // A true result only means the request went out. Marking the orders as submitted is left
        // to the reply handlers.
        if (!AddPolicyGroup(sent, text)) {
            if (!text.empty())
                Tip(text);
            return;
        }
    } else if (!AddPolicies(sent.Get(head::kTradeDate), sent.Get(head::kGroupId), unsubmitted, text, true)) {
        if (!text.empty())
            Tip(text);
        return;
    }
    if (m_parts.host != nullptr)
        (void)m_parts.host->RequestServerLists(0);
}

void CPreparePolicyDlg::OnAddPolicyGroupReply(std::span<const BYTE> answer)
{
    // The answer starts with the trade date in four bytes and the group id in the next four, so
    // fewer than eight cannot name a group.
    if (answer.size() < 8)
        return Tip("请求添加一组条件单应答指针为空！");
    const DWORD date = U32(answer, 0);
    const auto groupId = static_cast<std::int32_t>(U32(answer, 4));
    if (m_parts.store == nullptr)
        return;
    const SPolicyGroup* group = StoredGroup(date, groupId);
    // OnDeleteGroup withdraws an unmodifiable group by sending it again with the withdraw flag
    // set, so this same reply can confirm a withdrawal. The stored group is then deleted instead
    // of being marked as submitted.
    if (group != nullptr && group->Get(head::kWithdrawRequest) != 0 && group->Get(head::kDenyModify) == 1) {
        std::string failure;
        const bool deleted = m_parts.store->MarkGroupDeleted(groupId, date, &failure);
        if (m_parts.host != nullptr)
            m_parts.host->ReloadPolicyLists();
        if (!deleted)
            return ShowErrorMessage(GetSafeHwnd(), failure);
        return Tip("该组条件单已删除");
    }
    // Has to precede UpdateButtons, which disables submitting once all orders of the selected
    // group are marked.
    m_parts.store->MarkItemsSubmitted(groupId, date);
    m_grid->Grid()->update();
    UpdateButtons();
    Tip("条件单提交完成");
}

// Answers the adding of the remaining orders to a group already on the server. The date and id sit
// at the same places as in the group reply, but a short answer is ignored without a message.
void CPreparePolicyDlg::OnAddPoliciesReply(std::span<const BYTE> answer)
{
    if (answer.size() < 8 || m_parts.store == nullptr)
        return;
    m_parts.store->MarkItemsSubmitted(static_cast<std::int32_t>(U32(answer, 4)), U32(answer, 0));
    m_grid->Grid()->update();
    UpdateButtons();
    Tip("条件单提交完成");
    if (m_parts.host != nullptr)
        (void)m_parts.host->RequestServerLists(0);
}

void CPreparePolicyDlg::OnDeleteGroup()
{
    if (m_parts.lookups == nullptr || m_parts.store == nullptr)
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return Tip("请选择一组条件单，再点击'删除'按钮！");
    // One selected order that is server-marked and not deletable stops the deletion before the
    // user is asked. The steps after the question work on the group of the first selected row.
    for (int row : selected) {
        const SPolicyGroup* group = GroupOfRow(row);
        if (group->Item(ItemOfRow(row))->IsServerMarked() && !IsGroupDeletable(group, m_parts.calendar, true))
            return Tip("相关项目仍在线上运行或已经成交，不允许删除！");
    }
    if (m_parts.host != nullptr && plat::MessageBox(GetSafeHwnd(), "确定要删除选中组中的全部条件单吗？", "提示",
                                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int first = selected.front();
    const SPolicyGroup* group = GroupOfRow(first);
    if (group == nullptr)
        return Tip("删除失败，未能找到对应的条件单组！");
    // The key is copied because the group pointer may not be valid once the store has changed and
    // the lists are reloaded.
    const SGroupKey key = KeyOf(*group);
    const DWORD date = key.tradeDate;
    const bool reportedDeleted = m_parts.host != nullptr && m_parts.host->IsImportedGroupDeletedOnServer(*group);

    // The first of three ways to delete: the manager is asked to delete the group online, and the
    // store is left alone here. The others are a withdrawal sent to the server and, failing both
    // conditions, marking the group deleted in the store.
    if (group->Item(ItemOfRow(first))->IsServerMarked() && group->Get(head::kServerGroupStatus) == 30 &&
        (date == m_parts.ServerDate() || date == m_parts.SubmitDate(*group)) && group->Get(head::kServerDeleted) == 0 &&
        !reportedDeleted && GetParent() != nullptr) {
        PostToManager(WM_ORDERMGR_DELETE_ONLINE, 0, PackGroupKey(key));
        // The selection moves on to the next group, else the previous, else the first.
        const auto at = m_rows.begin() + (first - 1);
        // With rows of groups A, A, B and B selected, the forward search finds nothing, and the
        // reverse one, starting just before the selected row, finds A. If only one group is
        // listed, it stays the remembered one.
        const auto other = [group](const SRow& row) { return row.group != group; };
        const SPolicyGroup* moved = m_rows.front().group;
        if (const auto after = std::find_if(at, m_rows.end(), other); after != m_rows.end())
            moved = after->group;
        else if (const auto before = std::find_if(std::make_reverse_iterator(at), m_rows.rend(), other);
                 before != m_rows.rend())
            moved = before->group;
        LastSelectedBuyGroup() = KeyOf(*moved);
        return;
    }
    if (group->Get(head::kDenyModify) != 0 && !reportedDeleted && date == m_parts.SubmitDate(*group)) {
        SPolicyGroup* stored = StoredGroup(date, key.groupId);
        if (stored == nullptr)
            return Tip("删除失败，未能找到对应的条件单组！");
        // Set before the copy is taken, so that the sent group carries the flag, and before
        // sending, so that OnAddPolicyGroupReply finds it on the stored group and completes the
        // deletion.
        stored->Set(head::kWithdrawRequest, 1);
        (void)m_parts.store->SaveOrTell();
        SPolicyGroup withdrawal = *stored;
        std::string text;
        if (!AddPolicyGroup(withdrawal, text)) {
            // A failed send must take the flag back, or a later reply for this group would be
            // treated as a confirmed withdrawal and delete it.
            stored->Set(head::kWithdrawRequest, 0);
            (void)m_parts.store->SaveOrTell();
            ShowErrorMessage(GetSafeHwnd(), text);
        }
        return;
    }
    std::string failure;
    // The lists are reloaded whether or not this succeeds; the result only decides which message
    // follows.
    const bool deleted = m_parts.store->MarkGroupDeleted(key.groupId, date, &failure);
    if (m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
    else
        ReloadList();
    if (!deleted)
        return ShowErrorMessage(GetSafeHwnd(), failure);
    Tip("该组条件单已删除");
}

void CPreparePolicyDlg::OnOneKeySubmit()
{
    (void)RequestExecGateOrders(true);
    PostToManager(WM_ORDERMGR_ONEKEY, 0, 0);
}

void CPreparePolicyDlg::OnGroupSettings()
{
    if (m_parts.settings != nullptr)
        (void)RunGroupSettings(this, *m_parts.settings);
}

// When the period in the message differs from the filter's, the host's filter moves to that period
// and the view switches to today's groups. Without a host only the reload happens.
LRESULT CPreparePolicyDlg::OnCommitDlgNotify(LPARAM period)
{
    ReloadList();
    if (m_parts.host != nullptr && period != m_parts.host->ListFilter().period) {
        m_parts.host->SelectPeriodFilter(static_cast<WORD>(period));
        m_parts.host->SetTodayMode(true);
    }
    return 0;
}
