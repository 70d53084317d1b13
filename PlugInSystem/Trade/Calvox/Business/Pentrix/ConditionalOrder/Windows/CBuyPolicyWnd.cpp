/*
 * Shows the submitted buy groups in a grid and carries out the view, stop, restart, delete and
 * save-as commands on them. Reload filters the store's groups into m_rows, sorts them and sets the
 * buttons; grid callbacks then turn row numbers back into groups through GroupOfRow. Stop and
 * delete share one request, and m_stopKinds remembers by date and id which was meant until the
 * server's answer arrives. The last selected group is shared through LastSelectedBuyGroup, so
 * sorting and reloading can return to it. One-key commands are posted to the parent dialog.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyPolicyWnd.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IPolicyServerLists.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SubmittedBuyRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ConditionalOrderMessages.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/PostedRecord.h"
#include "Platform/Presenter.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

namespace head = policy_group_field;
// Byte offset of the result in a stop answer, after the 4-byte trade date and the 4-byte group id.
constexpr std::size_t kAnswerDone = 8;
constexpr int kTipWidth = 400;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Date and id together identify a group here; m_stopKinds uses this pair as its key, so the order
// of the two must stay the same.
std::pair<DWORD, std::int32_t> KeyOf(const SPolicyGroup& group)
{
    return {group.Get(head::kTradeDate), group.Get(head::kGroupId)};
}

HWND MainWindow()
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : kNullHwnd;
}

// Any answer other than Yes counts as a refusal.
bool AskYesNo(const std::string& text)
{
    return plat::MessageBox(MainWindow(), text, "提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Whether Ctrl, Shift, Alt and A are all held, which Qt only tells through the key events the
// pane and its grid get.
class CKeyWatch final : public QObject {
public:
    [[nodiscard]] bool AllHeld() const
    {
        // Masked before comparing, so further modifiers such as the keypad flag do not matter.
        constexpr Qt::KeyboardModifiers kAll = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
        return held && (modifiers & kAll) == kAll;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Qt reports the modifiers as they stand after the event, so pressing or releasing
            // Ctrl alone also updates them.
            modifiers = key->modifiers();
            // Auto-repeat can send release and press pairs while the key stays down, which would
            // make A look released for a moment.
            if (key->key() == Qt::Key_A && !key->isAutoRepeat())
                held = event->type() == QEvent::KeyPress;
        } else if (event->type() == QEvent::FocusOut) {
            // Keys released while another window has the focus never reach us.
            held = false;
            modifiers = {};
        }
        // The base filter lets the event pass, so watching does not take keys away from the grid.
        return QObject::eventFilter(watched, event);
    }

private:
    bool held = false;
    Qt::KeyboardModifiers modifiers;
};

}  // namespace

CBuyPolicyWnd::CBuyPolicyWnd(SSubmittedListParts parts) : m_parts(std::move(parts)) {}

CBuyPolicyWnd::~CBuyPolicyWnd() = default;

// The widget has to exist before MakeControls puts its children on it; on failure nothing else is
// set up.
bool CBuyPolicyWnd::Create(CWnd* managerDialog)
{
    if (!CreateWidgetWindow(nullptr, managerDialog))
        return false;
    AttachWindow(*this, m_parts.manager, m_parts.calendar, m_parts.store);
    MakeControls();
    UpdateButtons();
    return true;
}

// Cuts the grid off before the base class tears the window down, so late grid events do not call
// back into this pane.
void CBuyPolicyWnd::OnDestroy()
{
    ResetData();
    // The grid outlives this object by a moment, with the widget.
    if (m_grid != nullptr)
        m_grid->ForgetOwner();
    m_stopKinds.clear();
    CWidgetWnd::OnDestroy();
}

void CBuyPolicyWnd::MakeControls()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    // Sizes are given for 96 dpi: at 192 dpi a value of 25 becomes 50.
    const auto px = [dpi](int value) { return MulDivRound(value, dpi, 96); };
    const int band = px(25);

    auto* caption = new QLabel(QString::fromUtf8("已提交条件单"), widget);
    // The buttons start at 85 px, or after the caption where the font draws it wider.
    const int captionWidth = caption->fontMetrics().horizontalAdvance(caption->text());
    caption->setGeometry(px(10), 0, captionWidth, band);
    auto* bandFill = new QWidget(widget);
    bandFill->setAutoFillBackground(true);
    // Wider than the pane is expected to get, so OnSize need not touch it; the parent clips the
    // rest. Lowering it keeps the caption and buttons visible on top.
    bandFill->setGeometry(0, 0, 10000, band);
    bandFill->lower();

    // Buttons start disabled, and UpdateButtons turns on those that the rows and the selection
    // allow.
    auto button = [this, widget](int id, const char* text) {
        auto* made = new QPushButton(QString::fromUtf8(text), widget);
        made->setEnabled(false);
        AddControl(id, made);
        return made;
    };
    // At 96 dpi a caption 90 px wide moves the first button to 10 + 90 + 6 = 106; one of up to 69
    // px leaves it at 85. The buttons then follow every 67 px.
    int x = std::max(px(85), px(10) + captionWidth + px(6));
    for (const auto& [id, text] : {std::pair{kView, "查看"}, std::pair{kStop, "停止"}, std::pair{kRestart, "重启"},
                                   std::pair{kDelete, "删除"}, std::pair{kSaveAs, "另存"}}) {
        button(id, text)->setGeometry(x, px(2), px(57), px(21));
        x += px(57) + px(10);
    }
    (void)button(kOneKeyStop, "一键停止");
    (void)button(kOneKeyRestart, "一键重启");

    m_grid = new CBuyItemGrid(*this, widget);
    AddControl(kGrid, m_grid);
    // Creates the inner grid and calls back into BuildItemColumns, so it must come before the key
    // watch is installed on that grid.
    m_grid->Rebuild();
    // Key events go to whichever widget has the focus, so the pane, the grid window and the inner
    // grid are all watched. m_keyWatch then owns the filter, and OnItemCellClick relies on it
    // being set.
    auto watch = std::make_unique<CKeyWatch>();
    widget->installEventFilter(watch.get());
    m_grid->installEventFilter(watch.get());
    if (m_grid->Grid() != nullptr)
        m_grid->Grid()->installEventFilter(watch.get());
    m_keyWatch = std::move(watch);

    OnClicked(kView, [this] { OnViewGroup(); });
    OnClicked(kStop, [this] { OnStopGroup(); });
    OnClicked(kRestart, [this] { OnRestartGroup(); });
    OnClicked(kDelete, [this] { OnDeleteGroup(); });
    OnClicked(kSaveAs, [this] { OnSaveAs(); });
    // The one-key commands are left to the manager dialog; this pane only posts which mode was
    // pressed.
    OnClicked(kOneKeyStop, [this] { PostToManager(WM_ORDERMGR_ONEKEY, 0, kOneKeyStopMode); });
    OnClicked(kOneKeyRestart, [this] { PostToManager(WM_ORDERMGR_ONEKEY, 0, kOneKeyRestartMode); });

    // Gives the grid and the two one-key buttons their first position, which the code above leaves
    // open.
    OnSize(0, widget->width(), widget->height());
}

void CBuyPolicyWnd::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    // Sizes can arrive before MakeControls has created the grid.
    if (m_grid == nullptr)
        return;
    const auto px = [](int value) { return MulDivRound(value, PluginDpi(), 96); };
    const int band = px(25);
    // These two keep to the right edge: at 96 dpi and a width of 1000, stop starts at 1000 - 10 -
    // 73 = 917 and restart at 1000 - 20 - 146 = 834.
    if (QWidget* stop = GetDlgItem(kOneKeyStop))
        stop->setGeometry(cx - px(10) - px(73), px(2), px(73), px(21));
    if (QWidget* restart = GetDlgItem(kOneKeyRestart))
        restart->setGeometry(cx - 2 * px(10) - 2 * px(73), px(2), px(73), px(21));
    // The height is held at 0 when the pane is lower than the button band.
    m_grid->setGeometry(0, band, std::max(cx, 0), std::max(cy - band, 0));
}

// Posted rather than sent, so the handler here returns before the dialog acts; without a parent
// the command is dropped.
void CBuyPolicyWnd::PostToManager(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (GetParent() != nullptr)
        (void)plat::PostMessage(GetParent()->GetSafeHwnd(), message, wParam, lParam);
}

// The view gets the trade date in wParam and the group id in lParam; without a view nothing is
// posted.
void CBuyPolicyWnd::PostRefresh(DWORD tradeDate, std::int32_t groupId)
{
    if (m_parts.view != kNullHwnd)
        (void)plat::PostMessage(m_parts.view, ::WM_MultiRefresh_GroupStatus, tradeDate, static_cast<LPARAM>(groupId));
}

// Without a host the pane counts as showing today, which leaves stop, restart and delete possible.
bool CBuyPolicyWnd::TodayShown() const
{
    return m_parts.host == nullptr || !m_parts.host->ListFilter().history;
}

// Grid row 1 is m_rows[0]. The header, the blank row of an empty list and -1 for no focus give
// null, which callers must test.
const SPolicyGroup* CBuyPolicyWnd::GroupOfRow(int row) const
{
    return row >= 1 && static_cast<std::size_t>(row) <= m_rows.size() ? m_rows[static_cast<std::size_t>(row - 1)]
                                                                      : nullptr;
}

// Limited to the rows that hold groups, so the blank row of an empty list never counts as
// selected.
std::vector<int> CBuyPolicyWnd::SelectedRows() const
{
    return m_grid != nullptr ? m_grid->SelectedRows(static_cast<int>(m_rows.size())) : std::vector<int>();
}

// The grid allows several selected rows, but the commands of this pane act on the topmost one.
const SPolicyGroup* CBuyPolicyWnd::FirstSelectedGroup() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? nullptr : GroupOfRow(rows.front());
}

void CBuyPolicyWnd::ClearList()
{
    ResetData();
    // A stop answer that arrives after this finds no entry and is handled as a plain stop, not as
    // a deletion.
    m_stopKinds.clear();
    m_rows.clear();
    if (CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr) {
        // The header and one blank row, the same size Reload gives an empty list.
        grid->SetGridSize(2, submitted_buy::kColumnCount);
        grid->ClearSelection(true);
    }
    UpdateButtons();
}

void CBuyPolicyWnd::Reload()
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || m_parts.store == nullptr || m_parts.lookups == nullptr || m_parts.host == nullptr ||
        m_parts.manager == nullptr)
        return;
    submitted_buy::SListSource source;
    source.filter = m_parts.host->ListFilter();
    source.abnormalOnly = m_parts.host->AbnormalOnly();
    source.currentTradeDate = m_parts.lookups->CurrentDate();
    source.today = m_parts.lookups->ServerNow().date;
    // Without a system status the order date keeps the default of the source.
    if (const SSystemStatusInfo* status = m_parts.manager->GetSystemStatus())
        source.orderDate = static_cast<DWORD>(status->orderDate);
    source.lookups = m_parts.lookups;
    // Captures only the pointer to the lists, so each lookup asks for the record held at that
    // moment.
    if (m_parts.serverLists != nullptr)
        source.serverGroup = [lists = m_parts.serverLists](std::int32_t id) { return lists->ServerGroup(id); };
    m_rows.clear();
    // The rows keep the pointers the store hands out, not copies, so the list has to be reloaded
    // after the store's groups change.
    for (const SPolicyGroup* group : m_parts.store->Groups())
        if (submitted_buy::IsListed(*group, source))
            m_rows.push_back(group);
    // Three groups need 4 rows with the header; no groups still give 2, the header and a blank
    // row.
    grid->SetGridSize(static_cast<int>(m_rows.size()) + (m_rows.empty() ? 2 : 1), submitted_buy::kColumnCount);
    // The old selection goes by row number and would point at other groups now. SortByColumn then
    // finds nothing selected and lets LocateGroup bring back the last selected group by its key.
    grid->ClearSelection(false);
    // No toggle, so a reload keeps the direction the user chose.
    SortByColumn(m_sort.column, false);
    grid->update();
    UpdateButtons();
    // The other lists' one-key buttons rest on these rows too.
    m_parts.host->ListRowsChanged();
}

void CBuyPolicyWnd::UpdateButtons()
{
    // Everything is switched off first, so the early return without a selection leaves view, stop,
    // restart and save-as disabled.
    for (int id : {kView, kStop, kRestart, kDelete, kSaveAs, kOneKeyStop, kOneKeyRestart})
        EnableDlgItem(id, false);
    const bool today = TodayShown();
    // Needs rows but no selection; OnDeleteGroup asks for one when it is missing.
    EnableDlgItem(kDelete, !m_rows.empty() && today);
    // The callback can answer for more than this list; without it the pane judges by its own rows
    // and today's mode.
    const bool oneKey = m_parts.hasSubmittedRows ? m_parts.hasSubmittedRows() : (today && !m_rows.empty());
    EnableDlgItem(kOneKeyStop, oneKey);
    EnableDlgItem(kOneKeyRestart, oneKey);
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return;
    // The state the row shows, not the server's last word: a group of a past trade date shows
    // stopped, and so is neither stopped again nor taken for running.
    const DWORD state = GetShownBuyGroupState(group, m_parts.calendar);
    EnableDlgItem(kView, true);
    EnableDlgItem(kSaveAs, true);
    // State 10 can be stopped and state 30 restarted, the latter only while the group is not
    // finished. Both are barred in history mode.
    EnableDlgItem(kStop, state == 10 && today);
    EnableDlgItem(kRestart, state == 30 && !IsGroupFinished(group) && today);
}

// Sorts m_rows and carries the selection along, then returns to the last selected group. A header
// click toggles the direction, Reload does not; a column out of range changes nothing.
void CBuyPolicyWnd::SortByColumn(int column, bool toggle)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || column < 0 || column >= submitted_buy::kColumnCount)
        return;
    const std::vector<int> selectedRows = SelectedRows();
    std::optional<SGroupKey> remembered;
    // Row numbers change with the sort, so the lowest selected group is remembered by date and id.
    if (!selectedRows.empty()) {
        const SPolicyGroup* last = GroupOfRow(selectedRows.back());
        remembered = SGroupKey{last->Get(head::kTradeDate), last->Get(head::kGroupId)};
    }
    // One flag for each entry of m_rows, handed to the sort together with the rows and read
    // afterwards as the selection of row i + 1.
    std::vector<bool> selected(m_rows.size(), false);
    for (int row : selectedRows)
        selected[static_cast<std::size_t>(row - 1)] = true;
    // Built like the source in ItemCellText, so the comparison uses the same mode and server
    // records as the texts shown.
    submitted_buy::SCellSource source{m_parts.calendar, !TodayShown(), {}};
    if (m_parts.serverLists != nullptr)
        source.serverGroup = [lists = m_parts.serverLists](std::int32_t id) { return lists->ServerGroup(id); };
    (void)SortGroupGrid(m_rows, selected, m_sort, column, submitted_buy::kColumnCount, toggle,
                        [&source](const SPolicyGroup* a, const SPolicyGroup* b, int col, bool ascending) {
                            return submitted_buy::CompareGroups(a, b, col, ascending, source);
                        });
    // Read after sorting, because SortGroupGrid is given m_sort along with the new column and the
    // toggle.
    m_grid->SetSort(m_sort.column, m_sort.ascending);
    grid->ClearSelection(false);
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            grid->SetRowSelected(static_cast<int>(i) + 1, true);
    if (remembered)
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (SGroupKey{m_rows[i]->Get(head::kTradeDate), m_rows[i]->Get(head::kGroupId)} == *remembered)
                grid->SetRowSelected(static_cast<int>(i) + 1, true);
    // With several rows selected LocateGroup keeps them and only moves the focus; otherwise it
    // selects this group alone.
    const SGroupKey last = LastSelectedBuyGroup();
    LocateGroup(last.tradeDate, last.groupId);
    grid->update();
}

void CBuyPolicyWnd::LocateGroup(DWORD tradeDate, std::int32_t groupId)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr)
        return;
    // Selection changes made here must not be posted as a choice of the user;
    // OnItemSelectionChanged tests this flag and skips its locate message.
    m_locating = true;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (KeyOf(*m_rows[i]) != std::pair{tradeDate, groupId})
            continue;
        const int row = static_cast<int>(i) + 1;
        // A selection of several rows is left alone, so locating does not destroy it.
        if (SelectedRows().size() <= 1) {
            grid->ClearSelection(false);
            grid->SetRowSelected(row, true);
        }
        (void)grid->SetFocusRow(row, false);
        grid->EnsureRowVisible(row);
        break;
    }
    m_locating = false;
    grid->update();
    UpdateButtons();
}

void CBuyPolicyWnd::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    // The entries must follow the column numbers of submitted_buy, because the index becomes the
    // column's kind. Widths are for 96 dpi.
    struct SColumn {
        const char* title;
        int width;
    };
    static constexpr SColumn kColumns[submitted_buy::kColumnCount] = {{"组号", 120},     {"占用资金/实际使用资金", 160},
                                                                      {"运行状态", 200}, {"证券品种", 420},
                                                                      {"交易日期", 120}, {"提交时间", 120},
                                                                      {"备注", 300}};
    const int dpi = PluginDpi();
    for (int kind = 0; kind < submitted_buy::kColumnCount; ++kind)
        columns.push_back({kind, kColumns[kind].title, MulDivRound(kColumns[kind].width, dpi, 96)});
}

bool CBuyPolicyWnd::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    *colour = 0;
    // Keeps the column usable as an index into the grid's columns below.
    if (col < 0 || col >= submitted_buy::kColumnCount)
        return false;
    *format =
        col == submitted_buy::kGroupNoCol ? Qt::AlignHCenter
        : col == submitted_buy::kStatusCol || col == submitted_buy::kSecurityCol || col == submitted_buy::kRemarkCol
            ? Qt::AlignLeft
            : Qt::AlignRight;
    if (row == 0) {
        // The grid draws the sort arrow itself (SetSort).
        *format = Qt::AlignHCenter;
        *text = QString::fromStdString(m_grid->Columns()[static_cast<std::size_t>(col)].title);
        return true;
    }
    const SPolicyGroup* group = GroupOfRow(row);
    // The blank row of an empty list has no group and so no text.
    if (group == nullptr)
        return false;
    // Made anew for each cell, so a repaint follows the current mode and server records.
    submitted_buy::SCellSource source{m_parts.calendar, !TodayShown(), {}};
    if (m_parts.serverLists != nullptr)
        source.serverGroup = [lists = m_parts.serverLists](std::int32_t id) { return lists->ServerGroup(id); };
    *text = Q(submitted_buy::CellText(*group, col, *colour, source));
    return true;
}

bool CBuyPolicyWnd::DrawItemHeader(QPainter&, int, const QRect&)
{
    // The header is left to the grid, which draws the title and sort mark.
    return false;
}

// Draws only the group number column, laid out from the right: period icon, number, then a red
// mark when there is a note or an abnormal stop. Other cells return false and are drawn by the
// grid.
bool CBuyPolicyWnd::DrawItemCell(QPainter& painter, int row, int col, const QRect& cell)
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (col != submitted_buy::kGroupNoCol || group == nullptr)
        return false;
    const int icon = MulDivRound(16, PluginDpi(), 96);
    const int gap = MulDivRound(2, PluginDpi(), 96);
    // At 96 dpi with a right edge of 119, the number ends at 119 - 4 - 16 - 2 = 97 and the icon
    // starts at 100. The space stays reserved when there is no icon.
    const int numberRight = cell.right() - MulDivRound(4, PluginDpi(), 96) - icon - gap;
    painter.save();
    const WORD period = group->Get(head::kSignalType);
    // The period indexes kFirstIconSet, so a value above 3 must not reach it.
    if (const IPentrixServices* object = PentrixObject(); object != nullptr && period <= 3)
        if (HICON picture = object->GetIcon(kFirstIconSet[period]); picture != nullptr)
            picture->paint(&painter, QRect(cell.right() - MulDivRound(4, PluginDpi(), 96) - icon + 1,
                                           cell.top() + (cell.height() - icon) / 2, icon, icon));
    painter.setFont(m_grid->font());
    painter.setPen(Qt::black);
    const QString number = Q(submitted_buy::NumberText(*group));
    const QRect numberRect(cell.left(), cell.top(), numberRight - cell.left(), cell.height());
    painter.drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, number);
    std::string abnormal;
    // The abnormal-stop text is asked for only when no note is stored; the text itself is not
    // drawn, just its presence counts.
    const bool marked =
        (m_parts.store != nullptr &&
         !m_parts.store->GetGroupNote(group->Get(head::kGroupId), group->Get(head::kTradeDate)).empty()) ||
        CPolicyGroupManager::GetAbnormalStopText(group, abnormal);
    if (marked) {
        // Measured with the font set above, so the mark sits directly left of the number: with 97
        // as right edge and a number 40 px wide it ends at 55.
        const int markRight = numberRight - painter.fontMetrics().horizontalAdvance(number) - gap;
        painter.setPen(Qt::red);
        painter.drawText(QRect(cell.left(), cell.top(), markRight - cell.left(), cell.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8("！"));
    }
    // The painter is the grid's own, so its font and pen must be put back for the cells that
    // follow.
    painter.restore();
    return true;
}

COLORREF CBuyPolicyWnd::ItemRowColour(int)
{
    return kWhite;
}

void CBuyPolicyWnd::OnItemRowActivated(int row)
{
    // Activating the header or the blank row must not open the group that happens to be selected.
    if (GroupOfRow(row) != nullptr)
        OnViewGroup();
}

void CBuyPolicyWnd::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    // The row with the focus counts as the chosen one, even when several rows are selected.
    const int row = grid != nullptr ? grid->GetFocusRow() : -1;
    const SPolicyGroup* group = GroupOfRow(row);
    if (group != nullptr && IsPolicyGroupValid(group)) {
        // A choice of the user is passed to the parent dialog with date and id packed into one
        // value; during LocateGroup this is skipped.
        if (!m_locating) {
            const auto [date, id] = KeyOf(*group);
            (void)plat::PostMessage(GetParent() != nullptr ? GetParent()->GetSafeHwnd() : kNullHwnd,
                                    WM_ORDERMGR_LOCATE_BUYGROUP, 0, PackGroupKey({date, id}));
        }
        // Kept also while locating, since SortByColumn uses it to find the group again after a
        // sort or reload.
        LastSelectedBuyGroup() = {group->Get(head::kTradeDate), group->Get(head::kGroupId)};
    }
    UpdateButtons();
}

void CBuyPolicyWnd::OnItemCellClick(int row, int col, const QPoint&)
{
    if (row == 0) {
        SortByColumn(col, true);
        return;
    }
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr)
        return;
    // The group's status display opens only on a click with Ctrl, Shift, Alt and A held, and only
    // when a callback for it was supplied.
    if (static_cast<const CKeyWatch*>(m_keyWatch.get())->AllHeld() && m_parts.showGroupStatus)
        m_parts.showGroupStatus(*group);
}

void CBuyPolicyWnd::OnItemCellHover(int row, int col, int, int)
{
    CToolTipCtrl* tip = m_grid->Tooltip();
    const SPolicyGroup* group = GroupOfRow(row);
    if (tip == nullptr)
        return;
    // Stays empty for other columns and for rows without a group, and is still handed on, so an
    // earlier cell's tip text does not remain.
    std::string text;
    if (group != nullptr && col == submitted_buy::kGroupNoCol)
        text = submitted_buy::NumberTip(
            *group, m_parts.store != nullptr
                        ? m_parts.store->GetGroupNote(group->Get(head::kGroupId), group->Get(head::kTradeDate))
                        : std::string());
    else if (group != nullptr && col == submitted_buy::kRemarkCol)
        text = submitted_buy::RemarkText(*group);
    tip->SetMaxTipWidth(MulDivRound(kTipWidth, PluginDpi(), 96));
    tip->UpdateTipText(m_grid->Grid(), Q(text));
}

// A supplied callback takes the place of the built-in dialog. The dialog holds a pointer to the
// group, so the caller must keep the group alive until this returns.
void CBuyPolicyWnd::OpenCommit(SPolicyGroup& group, int mode)
{
    if (m_parts.openCommitDialog) {
        m_parts.openCommitDialog(group, mode);
        return;
    }
    CCommitPolicyDlg dialog(&group, mode, nullptr);
    dialog.SetLookups(m_parts.lookups);
    dialog.SetSettings(m_parts.settings);
    (void)dialog.DoModal();
}

void CBuyPolicyWnd::OnViewGroup()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return ShowTipMessage(GetSafeHwnd(), "请选择一组条件单，再点击'查看'按钮！");
    // The dialog gets a copy, so what it does to the group does not reach the stored one.
    SPolicyGroup copy = *group;
    OpenCommit(copy, 3);
}

void CBuyPolicyWnd::OnSaveAs()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return ShowTipMessage(GetSafeHwnd(), "请选择一组条件单，再点击'另存'按钮！");
    if (m_parts.store == nullptr)
        return ShowErrorMessage(GetSafeHwnd(), "条件单管理器指针为空！");
    // The clone is owned here until OpenCommit returns. A missing or invalid one, or missing
    // lookups, ends the command without a dialog.
    const std::unique_ptr<SPolicyGroup> clone = m_parts.store->CloneGroup(*group);
    if (clone != nullptr && IsPolicyGroupValid(clone.get()) && m_parts.lookups != nullptr)
        OpenCommit(*clone, 0);
}

void CBuyPolicyWnd::OnStopGroup()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr || group->ItemCount() >= 16) {
        (void)plat::MessageBox(GetSafeHwnd(), "请选择一组条件单，再点击'停止'按钮！", "提示", MB_OK);
        return;
    }
    // Judged by the state the row shows, like the stop button, and tested again because the state
    // may have changed since the buttons were set.
    if (GetShownBuyGroupState(group, m_parts.calendar) != 10) {
        (void)plat::MessageBox(GetSafeHwnd(), "条件单已经停止或撤单！", "错误", MB_OK);
        return;
    }
    if (AskYesNo(submitted_buy::StopQuestion(*group)))
        SendStop(*group, false);
}

void CBuyPolicyWnd::OnRestartGroup()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr || group->ItemCount() >= 16)
        return ShowTipMessage(GetSafeHwnd(), "请选择一组条件单，再点击'重启'按钮！");
    if (m_parts.lookups == nullptr)
        return;
    // The reasons against a restart are tested before the user is asked, so a confirmation is
    // requested only for a restart that passed them.
    if (const std::string refusal = submitted_buy::RestartRefusal(*group, *m_parts.lookups); !refusal.empty())
        return ShowTipMessage(GetSafeHwnd(), refusal);
    if (!AskYesNo(submitted_buy::RestartQuestion(*group)))
        return;
    std::string text;
    // Only a request that fails at once is reported here; the server's answer comes to
    // OnRestartPolicyGroupReply.
    if (!RestartPolicyGroup(group->Get(head::kTradeDate), group->Get(head::kGroupId), text))
        ShowErrorMessage(GetSafeHwnd(), text);
}

void CBuyPolicyWnd::OnDeleteGroup()
{
    const SPolicyGroup* group = FirstSelectedGroup();
    if (group == nullptr)
        return ShowTipMessage(GetSafeHwnd(), "请选择一组条件单，再点击'删除'按钮！");
    if (!IsGroupDeletable(group, m_parts.calendar, false))
        return ShowTipMessage(GetSafeHwnd(), "不允许删除！请确认条件单是否已经停止并且未成交！");
    // Two different questions must both be answered with Yes; a No to the first skips the second.
    if (!AskYesNo(submitted_buy::DeleteQuestion(*group, false)) ||
        !AskYesNo(submitted_buy::DeleteQuestion(*group, true)))
        return;
    // Deletion goes out as a stop request with the remove flag. The local group is marked deleted
    // only when the answer confirms it.
    SendStop(*group, true);
}

void CBuyPolicyWnd::DeleteOnline(DWORD tradeDate, std::int32_t groupId)
{
    // Looks with direction 0, the value ValidateGroup writes for stock groups.
    const SPolicyGroup* group =
        m_parts.store != nullptr ? m_parts.store->FindActiveGroup(groupId, tradeDate, 0) : nullptr;
    // Goes by the server's status, not the shown state, and needs at least one order marked by the
    // server. Otherwise it ends without a box, as it also asks no question.
    if (group == nullptr || group->Get(head::kServerGroupStatus) != 30 ||
        std::ranges::none_of(group->Items(), [](const STradeSignalItem& item) { return item.IsServerMarked(); }))
        return;
    SendStop(*group, true);
}

void CBuyPolicyWnd::SendStop(const SPolicyGroup& group, bool remove)
{
    std::string text;
    if (!StopPolicyGroup(group.Get(head::kTradeDate), group.Get(head::kGroupId), text, remove)) {
        ShowErrorMessage(GetSafeHwnd(), text);
        return;
    }
    // Noted only after the request was accepted, so a failed one leaves no entry. A later request
    // for the same group replaces the earlier kind.
    m_stopKinds[KeyOf(group)] = remove;
}

void CBuyPolicyWnd::OnStopPolicyGroupReply(std::span<const BYTE> answer)
{
    // The date, the id and the result take 4 bytes each, so an answer below 12 bytes is dropped
    // without a message.
    if (answer.size() < kAnswerDone + 4)
        return;
    const DWORD tradeDate = le::Get32(answer.data());
    const auto groupId = static_cast<std::int32_t>(le::Get32(answer.data() + 4));
    const bool done = le::Get32(answer.data() + kAnswerDone) != 0;
    bool deleting = false;
    // The entry is used up by one answer. Without an entry the answer counts as a plain stop.
    if (const auto kind = m_stopKinds.find({tradeDate, groupId}); kind != m_stopKinds.end()) {
        deleting = kind->second;
        m_stopKinds.erase(kind);
    }
    // Only a confirmed deletion changes the store; the reload then takes the changed group into
    // account in the lists.
    if (deleting && done) {
        if (m_parts.store != nullptr)
            m_parts.store->MarkGroupDeleted(groupId, tradeDate);
        if (m_parts.host != nullptr)
            m_parts.host->ReloadPolicyLists();
    }
    // A plain stop asks for the group's new status whether it succeeded or not; deletions do not.
    if (!deleting)
        PostRefresh(tradeDate, groupId);
    (void)plat::MessageBox(GetSafeHwnd(), submitted_buy::StopAnswerText(deleting, done), "提示", MB_OK);
}

void CBuyPolicyWnd::OnRestartPolicyGroupReply(std::span<const BYTE> answer)
{
    // Date and id need 8 bytes; a shorter answer only skips the refresh.
    if (answer.size() >= 8)
        PostRefresh(le::Get32(answer.data()), static_cast<std::int32_t>(le::Get32(answer.data() + 4)));
    (void)plat::MessageBox(MainWindow(), "重启成功！", "提示", MB_OK);
    UpdateButtons();
}

std::unique_ptr<IOrderManagerPane> MakeSubmittedBuyPane(const SSubmittedListParts& parts, CWnd* parent)
{
    auto pane = std::make_unique<CBuyPolicyWnd>(parts);
    // A pane whose window cannot be created is destroyed here, and the caller gets null.
    if (!pane->Create(parent))
        return nullptr;
    return pane;
}
