/*
 * Shows the submitted sell groups in a grid under a band of buttons and carries out the user's
 * actions on the selected one. ReloadList fills m_rows with pointers into the store, which hold
 * only until the store reloads, and sorts them. Stop, restart and delete check the group's state,
 * ask the user and send a request; the outcome arrives later in the reply handlers. A delete
 * travels as a stop and is remembered in m_pendingDelete, by which the stop reply tells the two
 * apart. The last pressed group is kept in a global key, so that its selection survives a reload.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CSellPolicyWnd.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/GroupStatusMerge.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SellGroupShared.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/Plugin/PluginFont.h"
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

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

namespace head = policy_group_field;
// These measures are unscaled; each use passes them through ScaleByDpi.
constexpr int kTitleBand = 25;
constexpr int kLeftStart = 85;
constexpr int kLeftWidth = 57;
constexpr int kLeftGap = 10;
constexpr int kRightWidth = 73;
constexpr int kButtonTop = 2;
constexpr int kButtonBottom = 23;
constexpr int kRightMargin = 10;
constexpr int kTipWidth = 400;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

HWND MainWindowHwnd(HWND fallback)
{
    IMainApp* host = PentrixHost();
    return host != nullptr ? host->GetMainHwnd() : fallback;
}

// What SubmittedKey receives through the sort's untyped context pointer. SortByColumn keeps it on
// its stack for the length of one sort.
struct SKeyContext {
    const CTradeCalendar* calendar;
    std::function<submitted_sell::SubmitStamp(const SPolicyGroup&)> stamp;
};

// Builds the sort key of one row. The keys made here start with the column's own value and end
// with the group number, which separates rows that are otherwise equal.
sell_rows::SSortKey SubmittedKey(const SPolicyGroup& group, int column, const void* context)
{
    using namespace sell_rows;
    const auto& keys = *static_cast<const SKeyContext*>(context);
    const SKeyPart number = Number(static_cast<std::uint32_t>(group.Get(head::kGroupNo)));
    switch (column) {
    case submitted_sell::kQuantityCol: {
        // The percentage in single precision, as the grid computes it, to a millionth.
        const float percent = submitted_sell::TradedPercent(group);
        // A percentage of 12.5 becomes 12500000. The traded quantity, the order quantity and the
        // group number follow it for groups with equal percentages.
        return {0,
                {Number(static_cast<std::int64_t>(static_cast<double>(percent) * 1e6)),
                 Number(GetGroupTradedQuantity(&group)), Number(prepared_sell::OrderQuantity(group)), number}};
    }
    case submitted_sell::kSubmitTimeCol: {
        const submitted_sell::SubmitStamp stamp = keys.stamp(group);
        // A group without a stamp counts as date 0 and time 0.
        return {0, {Number(stamp ? stamp->first : 0), Number(stamp ? stamp->second : 0), number}};
    }
    case submitted_sell::kRemarkCol:
        return {0, {Text(submitted_sell::GetGroupFailureText(&group)), Text(FirstCode(group)), number}};
    // The other columns sort as in the prepared list.
    default: return prepared_sell::SortKey(group, column, keys.calendar);
    }
}

}  // namespace

// Remembers whether the A key is down over the grid: the hidden status chord needs it with
// Ctrl, Shift and Alt, and Qt reports only the modifiers' state.
class CSellGridKeyWatch final : public QObject {
public:
    explicit CSellGridKeyWatch(QObject* parent) : QObject(parent) {}
    bool held = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key held down can send repeated release and press events; skipping the repeats
            // keeps held true until the real release.
            if (key->key() == Qt::Key_A && !key->isAutoRepeat())
                held = event->type() == QEvent::KeyPress;
        }
        // The base filter returns false, so the key still reaches the grid.
        return QObject::eventFilter(watched, event);
    }
};

SSellPolicyWndLayout LayOutSellPolicyWnd(const QRect& client, int dpi)
{
    SSellPolicyWndLayout layout;
    const auto s = [dpi](int value) { return ScaleByDpi(value, dpi); };
    const int top = client.top() + s(kButtonTop);
    const int height = s(kButtonBottom - kButtonTop);
    // At 96 dpi with the client at 0, the buttons start at 85, 152, 219, 286 and 353. Each offset
    // is scaled as a whole, so rounding errors do not add up from button to button.
    for (std::size_t i = 0; i < layout.left.size(); ++i)
        layout.left[i] = QRect(client.left() + s(kLeftStart + static_cast<int>(i) * (kLeftWidth + kLeftGap)), top,
                               s(kLeftWidth), height);
    // The right-hand buttons are laid from the edge inwards. In a client 800 wide at 96 dpi the
    // first starts at 717 and the second at 634, so right[0] is the outermost.
    int right = client.left() + client.width() - s(kRightMargin);
    for (QRect& rect : layout.right) {
        rect = QRect(right - s(kRightWidth), top, s(kRightWidth), height);
        right = rect.left() - s(kRightMargin);
    }
    layout.titleBand = QRect(client.left(), client.top(), client.width(), s(kTitleBand));
    // A window lower than the title band gets a grid of height 0, not a negative one.
    layout.grid = QRect(client.left(), client.top() + s(kTitleBand), client.width(),
                        std::max(0, client.height() - s(kTitleBand)));
    return layout;
}

// The window's ground: the title band. It lingers after the window until it is deleted
// later, and the window may be gone by then: the window cuts it loose as it goes, and a pending
// resize delivered meanwhile (when an ancestor is grabbed or shown) places nothing.
class CSellPolicyWnd::Canvas final : public QWidget {
public:
    explicit Canvas(CSellPolicyWnd& owner) : m_owner(&owner) {}
    void ForgetOwner() { m_owner = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_owner == nullptr)
            return;
        QPainter painter(this);
        const QRect band = m_owner->m_layout.titleBand;
        painter.fillRect(band, palette().color(QPalette::Window));
        painter.setFont(MakePluginFont(PluginDpi()));
        painter.setPen(Qt::black);
        const int indent = ScaleByDpi(10, PluginDpi());
        painter.drawText(band.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         Utf8("已提交条件单"));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_owner != nullptr)
            m_owner->PlaceControls();
    }

private:
    CSellPolicyWnd* m_owner;
};

CSellPolicyWnd::CSellPolicyWnd(SPreparedListParts parts, SSubmittedSellSeams seams)
    : m_parts(parts), m_seams(std::move(seams))
{
}

// The window is destroyed here, while the object is still a CSellPolicyWnd, so that its own
// OnDestroy can run; from a base destructor the virtual call would no longer reach it.
CSellPolicyWnd::~CSellPolicyWnd()
{
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
}

bool CSellPolicyWnd::Create(CWnd* managerDialog)
{
    if (PentrixObject() == nullptr || !CreateWidgetWindow(new Canvas(*this), managerDialog))
        return false;
    // The controls come before ReloadList, which returns without doing anything while there is no
    // grid.
    MakeControls();
    AttachWindow(*this, m_parts.manager, m_parts.calendar, m_parts.store);
    ReloadList();
    return true;
}

void CSellPolicyWnd::OnDestroy()
{
    ResetData();
    // The widget and the grid outlive this object by a moment.
    if (auto* canvas = dynamic_cast<Canvas*>(GetWidget()))
        canvas->ForgetOwner();
    if (m_grid != nullptr)
        m_grid->ForgetOwner();
    // The base comes last, because GetWidget is still needed above to cut the canvas loose.
    CWidgetWnd::OnDestroy();
}

void CSellPolicyWnd::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    for (const auto& [id, text] :
         {std::pair{kView, "查看"}, std::pair{kStop, "停止"}, std::pair{kRestart, "重启"}, std::pair{kDelete, "删除"},
          std::pair{kSaveAs, "另存"}, std::pair{kOneKeyStop, "一键停止"}, std::pair{kOneKeyRestart, "一键重启"}}) {
        auto* button = new QPushButton(Utf8(text), widget);
        button->setFont(MakePluginFont(PluginDpi()));
        // A click leaves no default button behind.
        button->setAutoDefault(false);
        // Buttons start disabled; UpdateButtons enables them once it knows the rows and the
        // selection.
        button->setEnabled(false);
        AddControl(id, button);
    }
    m_grid = new CBuyItemGrid(*this, widget);
    AddControl(kGrid, m_grid);
    m_grid->Rebuild();
    // The watch is a child of the grid, so Qt deletes it together with the grid.
    m_keys = new CSellGridKeyWatch(m_grid);
    m_grid->installEventFilter(m_keys);
    // Key events go to the widget that has the focus, which may be the inner view, so the watch is
    // installed on both.
    if (m_grid->Grid() != nullptr)
        m_grid->Grid()->installEventFilter(m_keys);
    OnClicked(kView, [this] { OnView(); });
    OnClicked(kStop, [this] { OnStop(); });
    OnClicked(kRestart, [this] { OnRestart(); });
    OnClicked(kDelete, [this] { OnDelete(); });
    OnClicked(kSaveAs, [this] { OnSaveAs(); });
    // The one-key buttons do no work here: they post a mode to the parent, 2 for stop and 1 for
    // restart, and the click handler returns before the parent acts on it.
    const auto oneKey = [this](LPARAM mode) {
        if (GetParent() != nullptr)
            (void)plat::PostMessage(GetParent()->GetSafeHwnd(), WM_ORDERMGR_ONEKEY, 0, mode);
    };
    OnClicked(kOneKeyStop, [oneKey] { oneKey(2); });
    OnClicked(kOneKeyRestart, [oneKey] { oneKey(1); });
    PlaceControls();
}

void CSellPolicyWnd::OnSize(UINT, int, int)
{
    PlaceControls();
}

void CSellPolicyWnd::PlaceControls()
{
    QWidget* widget = GetWidget();
    // A resize can arrive while the controls are still being made. The grid is created after the
    // buttons, so once m_grid is set the GetDlgItem calls below find their buttons.
    if (widget == nullptr || m_grid == nullptr)
        return;
    m_layout = LayOutSellPolicyWnd(widget->rect(), PluginDpi());
    const int left[] = {kView, kStop, kRestart, kDelete, kSaveAs};
    for (std::size_t i = 0; i < m_layout.left.size(); ++i)
        GetDlgItem(left[i])->setGeometry(m_layout.left[i]);
    GetDlgItem(kOneKeyStop)->setGeometry(m_layout.right[0]);
    GetDlgItem(kOneKeyRestart)->setGeometry(m_layout.right[1]);
    m_grid->setGeometry(m_layout.grid);
    // The canvas paints its title from m_layout, so a new layout needs a repaint.
    widget->update();
}

void CSellPolicyWnd::Tip(const std::string& text)
{
    ShowTipMessage(GetSafeHwnd(), text);
}

const SPolicyGroup* CSellPolicyWnd::GroupOfRow(int row) const
{
    return m_rows.At(row);
}

// The group the buttons act on. With several rows marked it is the topmost; a row that has only
// the focus counts too. Null without a grid or a selection.
const SPolicyGroup* CSellPolicyWnd::SelectedGroup() const
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    const std::vector<int> rows = grid != nullptr ? m_rows.Selected(*grid) : std::vector<int>{};
    return rows.empty() ? nullptr : GroupOfRow(rows.front());
}

submitted_sell::SubmitStamp CSellPolicyWnd::StampOf(const SPolicyGroup& group) const
{
    // The server's stamp is asked for only while today is shown; an empty answer falls through to
    // the date and time stored in the group.
    if (m_parts.TodayShown() && m_seams.serverSubmitStamp)
        if (submitted_sell::SubmitStamp stamp = m_seams.serverSubmitStamp(group.Get(head::kGroupId)))
            return stamp;
    return std::pair{group.Get(head::kSubmitDate), group.Get(head::kSubmitTime)};
}

// The cell text, the painted mark and the tooltip all take the note from here, so a mark appears
// exactly when the tooltip has a note to show.
std::string CSellPolicyWnd::NoteOf(const SPolicyGroup& group) const
{
    const std::string stored = m_parts.store != nullptr
                                   ? m_parts.store->GetGroupNote(group.Get(head::kGroupId), group.Get(head::kTradeDate))
                                   : std::string();
    return submitted_sell::GroupNoteText(group, stored);
}

void CSellPolicyWnd::ClearList()
{
    ResetData();
    m_rows.Clear(m_grid != nullptr ? m_grid->Grid() : nullptr, submitted_sell::kColumnCount);
    // The buttons come after the rows are gone, since their state depends on the row count and the
    // selection.
    UpdateButtons();
}

void CSellPolicyWnd::ReloadList()
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr || m_parts.host == nullptr || m_parts.store == nullptr || m_parts.manager == nullptr ||
        m_parts.lookups == nullptr || m_parts.calendar == nullptr)
        return;
    submitted_sell::SListContext context;
    context.filter = m_parts.host->ListFilter();
    context.abnormalOnly = m_parts.host->AbnormalOnly();
    if (const SSystemStatusInfo* status = m_parts.manager->GetSystemStatus())
        context.orderDate = static_cast<DWORD>(status->orderDate);
    context.staticDataDate = m_seams.staticDataDate ? m_seams.staticDataDate() : 0;
    context.today = m_parts.lookups->ServerNow().date;
    // This callback captures the window, but the context lives only for this call.
    context.submitDate = [this](EGroupKind kind) { return m_parts.lookups->GetSubmitTradeDate(kind); };
    context.listedOnServer = m_seams.listedOnServer;
    // The rows are collected in store order; the sort below brings them into the grid's order.
    m_rows.groups.clear();
    for (const SPolicyGroup* group : m_parts.store->Groups())
        if (submitted_sell::IsListed(*group, context))
            m_rows.groups.push_back(group);
    // One row more than there are groups, for the header: three groups make four rows.
    grid->SetGridSize(m_rows.Count() + 1, submitted_sell::kColumnCount);
    // The grid stops at its last full page, so this shows the end of the list.
    grid->SetTopRow(m_rows.Count() + 1);
    grid->ClearSelection(false);
    // Sorts by the column already in use and keeps its direction. The selection has just been
    // cleared, so SortByColumn also selects the remembered group again if it is still listed.
    SortByColumn(m_sort.column, false);
    grid->update();
    UpdateButtons();
    // The other lists' one-key buttons rest on these rows too.
    m_parts.host->ListRowsChanged();
}

void CSellPolicyWnd::SortByColumn(int column, bool toggle)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    const SKeyContext keys{m_parts.calendar, [this](const SPolicyGroup& group) { return StampOf(group); }};
    bool anySelected = false;
    // The order of the tests matters: Sort must have run before anySelected is read. If a marked
    // row came through the sort, the selection is left as it is.
    if (grid == nullptr ||
        !m_rows.Sort(*grid, m_sort, column, submitted_sell::kColumnCount, toggle, SubmittedKey, &keys, &anySelected) ||
        anySelected)
        return;
    const auto remembered = static_cast<std::int32_t>(g_LastSellGroupKey.groupId);
    // The row is looked up first because LocateGroup, given a group that is not listed, would
    // clear the selection and scroll to the first row, undoing the scroll to the end that
    // ReloadList has made.
    if (m_rows.RowOf(g_LastSellGroupKey.tradeDate, remembered) != 0)
        LocateGroup(g_LastSellGroupKey.tradeDate, remembered);
}

void CSellPolicyWnd::LocateGroup(DWORD tradeDate, std::int32_t groupId)
{
    CGridView* grid = m_grid != nullptr ? m_grid->Grid() : nullptr;
    if (grid == nullptr)
        return;
    // Selecting on the manager's request posts nothing back.
    m_locating = true;
    (void)m_rows.Select(*grid, tradeDate, groupId);
    // While m_locating is set, a selection notice from the grid still updates the remembered key
    // and the buttons, but OnRowPressed posts no message to the parent.
    UpdateButtons();
    m_locating = false;
}

void CSellPolicyWnd::UpdateButtons()
{
    const SPolicyGroup* group = SelectedGroup();
    const bool today = m_parts.TodayShown();
    // The one-key buttons depend on the host's answer about submitted groups, not on the selection
    // in this list.
    const bool oneKey = m_parts.host != nullptr && m_parts.host->HasSubmittedGroups();
    EnableDlgItem(kOneKeyRestart, oneKey);
    EnableDlgItem(kOneKeyStop, oneKey);
    // The buttons that need a group are switched off first, so the early return below leaves them
    // off when nothing is selected.
    for (int id : {kView, kStop, kRestart, kSaveAs})
        EnableDlgItem(id, false);
    // Delete needs only some row and today's view, no selection; OnDelete asks the user to pick a
    // group if there is none.
    EnableDlgItem(kDelete, m_rows.Count() > 0 && today);
    if (group == nullptr)
        return;
    EnableDlgItem(kView, true);
    EnableDlgItem(kSaveAs, true);
    // The state the row shows, not the server's last word: a stock group of a past trade date
    // shows stopped, and so is neither stopped again nor taken for running.
    const DWORD state = GetShownSellGroupState(group, m_parts.calendar);
    // 10 and 30 are the same states that OnStop and OnRestart test again when clicked.
    EnableDlgItem(kStop, state == 10 && today);
    // A fully traded group has nothing left to restart: 1000 traded of 1000 keeps the button off,
    // 600 of 1000 lets it on.
    EnableDlgItem(kRestart,
                  state == 30 && today && GetGroupTradedQuantity(group) != prepared_sell::OrderQuantity(*group));
}

void CSellPolicyWnd::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    // A column is known by its position here, and the submitted_sell column constants index the
    // same order, so a title must not be moved without its constant.
    static constexpr SSellGridColumn kColumns[submitted_sell::kColumnCount] = {{"组号", 100},
                                                                               {"证券品种", 180},
                                                                               {"委托/成交/成交%", 180},
                                                                               {"运行状态", 260},
                                                                               {"扩展回落卖出条件", 180},
                                                                               {"交易日期", 120},
                                                                               {"提交时间", 120},
                                                                               {"备注", 180}};
    CSellGroupRows::AddColumns(columns, kColumns);
}

bool CSellPolicyWnd::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    *colour = 0;
    *format = Qt::AlignRight;
    // Row 0 is answered before the group lookup, which gives null for the header.
    if (row == 0)
        return CSellGroupRows::HeaderCell(*m_grid, col, text, format);
    if (col < 0 || col >= submitted_sell::kColumnCount)
        return false;
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr)
        return false;
    if (col == submitted_sell::kGroupNoCol) {
        // The number, with a red "！" before it while the group carries a note.
        const auto number = static_cast<std::uint32_t>(group->Get(head::kGroupNo));
        // The cast to unsigned lifts a negative number above 9999 too, so it also shows the text
        // for no group number.
        std::string cell = number > 9999 ? "无组号" : FormatText("%u", number);
        if (!NoteOf(*group).empty()) {
            cell = "！" + cell;
            *colour = kStatusRed;
        }
        *text = QString::fromStdString(cell);
        return true;
    }
    *text = QString::fromStdString(
        submitted_sell::CellText(*group, col, *colour, *format, m_parts.calendar, StampOf(*group)));
    return true;
}

// Paints the group-number cell only and returns false for the others. The mark alone is red here
// and the number stays black, while ItemCellText has a single colour for the whole cell.
bool CSellPolicyWnd::DrawItemCell(QPainter& painter, int row, int col, const QRect& cell)
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (col != submitted_sell::kGroupNoCol || group == nullptr)
        return false;
    const auto number = static_cast<std::uint32_t>(group->Get(head::kGroupNo));
    // The signal type picks the icon; DrawGroupNoCell leaves the icon out when the value is beyond
    // its set.
    CSellGroupRows::DrawGroupNoCell(painter, cell, group->Get(head::kSignalType),
                                    QString::fromStdString(number > 9999 ? "无组号" : FormatText("%u", number)),
                                    kStatusBlack, NoteOf(*group).empty() ? QString() : QString::fromUtf8("！"));
    return true;
}

std::string CSellPolicyWnd::TooltipOf(int row, int col) const
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (group == nullptr)
        return {};
    if (col == submitted_sell::kRemarkCol)
        return submitted_sell::GetGroupFailureText(group);
    if (col != submitted_sell::kGroupNoCol)
        return {};
    // The group-number tooltip has up to two parts: a sentence for groups without a usable number,
    // and the note.
    std::string text =
        static_cast<std::uint32_t>(group->Get(head::kGroupNo)) > 9999 ? "没有与其对应的预备条件单。" : "";
    const std::string note = NoteOf(*group);
    // The line break is added only when the first part is there, so a lone note does not start
    // with an empty line.
    if (!note.empty())
        text += (text.empty() ? "" : "\r\n") + note;
    return text;
}

void CSellPolicyWnd::OnItemCellHover(int row, int col, int, int)
{
    if (m_grid->Grid() == nullptr)
        return;
    const std::string tip = TooltipOf(row, col);
    // The tip is escaped so that characters such as < show as typed, and pre-wrap keeps its line
    // breaks. It is filled in last, after the width, so a percent sign in it is not taken for a
    // placeholder.
    m_grid->Grid()->setToolTip(tip.empty()
                                   ? QString()
                                   : QStringLiteral("<div style='max-width:%1px; white-space:pre-wrap'>%2</div>")
                                         .arg(ScaleByDpi(kTipWidth, PluginDpi()))
                                         .arg(QString::fromStdString(tip).toHtmlEscaped()));
}

void CSellPolicyWnd::OnItemRowActivated(int row)
{
    const SPolicyGroup* group = GroupOfRow(row);
    // The row serves only for this check of the item count; OnView takes its group from the
    // selection.
    if (group != nullptr && group->ItemCount() <= kMaxGroupItems)
        OnView();
}

void CSellPolicyWnd::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    const int row = grid != nullptr ? grid->GetFocusRow() : -1;
    // Without a focus row this passes -1, which matches no group but still refreshes the buttons.
    OnRowPressed(row, false);
}

// Takes note of the group the user has moved to: tells the parent by message, remembers its key
// and, with the chord, shows its status.
void CSellPolicyWnd::OnRowPressed(int row, bool statusChord)
{
    const SPolicyGroup* group = GroupOfRow(row);
    if (group != nullptr) {
        if (!m_locating && GetParent() != nullptr)
            (void)plat::PostMessage(GetParent()->GetSafeHwnd(), WM_ORDERMGR_LOCATE_SELLGROUP, 0,
                                    PackGroupKey({group->Get(head::kTradeDate), group->Get(head::kGroupId)}));
        // SortByColumn reads this key to select the group again after a reload.
        g_LastSellGroupKey = {static_cast<std::uint32_t>(group->Get(head::kGroupId)), group->Get(head::kTradeDate)};
        if (statusChord && m_seams.showGroupStatus)
            m_seams.showGroupStatus(group->Get(head::kTradeDate), group->Get(head::kGroupId));
    }
    UpdateButtons();
}

void CSellPolicyWnd::OnItemCellClick(int row, int col, const QPoint&)
{
    // A click on the header sorts by that column and may turn the direction.
    if (row == 0) {
        SortByColumn(col, true);
        return;
    }
    // The modifiers are queried as they are at this moment, not as of the last event Qt has
    // handled.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const bool chord = held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::ShiftModifier) &&
                       held.testFlag(Qt::AltModifier) && m_keys != nullptr && m_keys->held;
    // A plain click needs nothing here, as selection changes arrive through
    // OnItemSelectionChanged.
    if (chord)
        OnRowPressed(row, true);
}

void CSellPolicyWnd::OnView()
{
    const SPolicyGroup* group = SelectedGroup();
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'查看'按钮！");
    // The editors get a copy, so nothing they do reaches the stored group, and a reload while one
    // is open cannot pull the data from under it.
    SPolicyGroup copy = *group;
    if (KindOf(copy) == EGroupKind::Repo) {
        (void)RunRepoGroupEditor(m_seams.editors, m_parts, copy, commit_policy::kViewMode, nullptr, false);
        return;
    }
    // A repo group opens with any number of items; another group opens only when it has exactly
    // one, otherwise nothing happens.
    if (copy.ItemCount() == 1)
        (void)RunSellGroupEditor(m_seams.editors, copy, sell_editor_mode::kView, 0, nullptr, 0);
}

void CSellPolicyWnd::OnStop()
{
    const SPolicyGroup* group = SelectedGroup();
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'停止'按钮！");
    // The state is checked again at the click, since it may have changed after the buttons were
    // last updated.
    if (GetShownSellGroupState(group, m_parts.calendar) != 10)
        return Tip("条件单已经停止或撤单！");
    const std::string question =
        FormatText("是否停止 %s 的卖出条件单？", GetGroupStockListText(group, false, true).c_str());
    if (plat::MessageBox(GetSafeHwnd(), question, "提示", MB_OKCANCEL) != IDOK)
        return;
    if (m_parts.manager == nullptr || m_parts.lookups == nullptr)
        return;
    std::string text;
    // Only a failure is reported here; success is announced by OnStopPolicyGroupReply. The last
    // argument is false for a plain stop and true for the stop that DeleteOnline sends.
    if (!StopPolicyGroup(group->Get(head::kTradeDate), group->Get(head::kGroupId), text, false))
        ShowErrorMessage(GetSafeHwnd(), text);
}

// Restarts the selected group after a chain of checks, each of which ends with its own message or
// silently. The group must be stopped, submission must be open, and the trade date must be exactly
// the one that can be submitted now.
void CSellPolicyWnd::OnRestart()
{
    const SPolicyGroup* group = SelectedGroup();
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'重启'按钮！");
    if (!IsPolicyGroupValid(group))
        return;
    if (GetShownSellGroupState(group, m_parts.calendar) != 30)
        return Tip("条件单正在运行或者正在停止！");
    if (m_parts.lookups == nullptr)
        return;
    const EGroupKind kind = KindOf(*group);
    const bool open = m_parts.lookups->CanSubmitNow(kind);
    const DWORD submit = m_parts.lookups->GetSubmitTradeDate(kind);
    // A date of 0 has to be caught before the comparisons below; otherwise any real trade date
    // would count as later and the user would get the wrong message.
    if (submit == 0) {
        (void)plat::MessageBox(GetSafeHwnd(), "未能取到假日表，请刷新重试！", "错误", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!open)
        return Tip("清算期间，暂不支持重启条件单，请稍候！");
    if (group->Get(head::kRestartDenied) == 1)
        return Tip("当前条件单为不可重启状态！");
    const bool stock = kind == EGroupKind::Stock;
    // A stock group takes its date and end time from its first item, the other kinds from the
    // group itself.
    const DWORD date = stock ? group->Item(0)->Get(signal_item_field::kTradeDate) : group->Get(head::kTradeDate);
    const DWORD end = stock ? group->Item(0)->Get(signal_item_field::kTimeEnd) : group->Get(head::kTimeEnd);
    if (date < submit)
        return Tip("当前条件单已过期，不可重启！");
    if (date > submit)
        return Tip("当前条件单的拟交易日期和当前可提交交易日期不一致，不可重启！");
    const SServerTime now = m_parts.lookups->ServerNow();
    // Times are numbers of the form hhmmss: 93000 / 10000 is 9 and 93000 / 100 % 100 is 30, shown
    // as 09:30.
    const DWORD begin = group->Get(head::kTimeBegin);
    const DWORD groupEnd = group->Get(head::kTimeEnd);
    // Applies only when the trade date is today. The seconds are cut off, so 145659 counts as
    // 145600: an end of 145700 refuses from 145700 on, and an end of 145630 still lets 145659
    // through.
    if (date == now.date && now.time / 100 * 100 >= end)
        return Tip(FormatText("交易时间段（%02u:%02u-%02u:%02u）已经结束！", begin / 10000, begin / 100 % 100,
                              groupEnd / 10000, groupEnd / 100 % 100));
    if (stock) {
        const std::string question =
            FormatText("是否重启 %s 的卖出条件单？", GetGroupStockListText(group, false, true).c_str());
        if (plat::MessageBox(GetSafeHwnd(), question, "提示", MB_OKCANCEL) != IDOK)
            return;
    } else {
        const std::string question =
            FormatText("是否将组号为%u中的条件单重启吗？\r\n占用资金：%.2f \r\n      股票：",
                       static_cast<std::uint32_t>(group->Get(head::kGroupNo)), group->Get(head::kOccupiedFunds)) +
            GetGroupStockListText(group, true, true);
        // This box offers Yes and No, so it is tested against IDYES, unlike the OK and Cancel box
        // for stock groups.
        if (plat::MessageBox(MainWindowHwnd(GetSafeHwnd()), question, "提示", MB_YESNO) != IDYES)
            return;
    }
    if (m_parts.manager == nullptr)
        return;
    std::string text;
    if (!RestartPolicyGroup(group->Get(head::kTradeDate), group->Get(head::kGroupId), text))
        (void)plat::MessageBox(GetSafeHwnd(), text, "错误", MB_OK);
}

void CSellPolicyWnd::OnDelete()
{
    const SPolicyGroup* group = SelectedGroup();
    if (group == nullptr)
        return Tip("请选择一组条件单，再点击'删除'按钮！");
    if (!IsGroupDeletable(group, m_parts.calendar, false))
        return Tip("不允许删除！请确认条件单是否已经停止并且未成交！");
    const std::string stocks = GetGroupStockListText(group, false, true);
    // Two questions are asked in turn, and cancelling either one ends the delete before anything
    // is sent.
    for (const char* format : {"温馨提示：删除已提交条件单会同时从预备条件单列表中删除\r\n,是否删除 %s 的卖出条件单？",
                               "温馨提示：请再次确认\r\n1、删除后无法恢复\r\n2、删除同时将清除对应预备条件单\r\n,"
                               "是否删除 %s  的卖出条件单？"})
        if (plat::MessageBox(GetSafeHwnd(), FormatText(format, stocks.c_str()), "提示", MB_OKCANCEL) != IDOK)
            return;
    DeleteOnline(group->Get(head::kTradeDate), group->Get(head::kGroupId));
}

void CSellPolicyWnd::DeleteOnline(DWORD tradeDate, std::int32_t groupId)
{
    // The group is looked up again: the request names it by key, and a reload may have freed it.
    const SPolicyGroup* group =
        m_parts.store != nullptr ? m_parts.store->FindActiveGroup(groupId, tradeDate, 1) : nullptr;
    if (!IsPolicyGroupValid(group) || m_parts.manager == nullptr)
        return;
    // This tests the state from the server, not the shown state that the buttons use. A group
    // whose first item is not server-marked, or whose server state is not 30, is left alone
    // without a message.
    if (!group->Item(0)->IsServerMarked() || group->Get(head::kServerGroupStatus) != 30)
        return;
    std::string text;
    if (!StopPolicyGroup(tradeDate, groupId, text, true))
        return ShowErrorMessage(GetSafeHwnd(), text);
    // Set only after the request was accepted, so a failed one leaves no key that a later stop
    // reply could match.
    m_pendingDelete = SGroupKey{tradeDate, groupId};
}

void CSellPolicyWnd::OnSaveAs()
{
    // The lists are reloaded only when the save reports success.
    if (SaveSellGroupAs(SelectedGroup(), m_parts, m_seams.editors, this, false) && m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
}

// Passes the date (bytes 0 to 3) and the group id (bytes 4 to 7) on to the view window, if there
// is one. The size is not checked here: callers must have made sure of 8 bytes.
void CSellPolicyWnd::PostRefresh(std::span<const BYTE> answer)
{
    const HWND view = m_seams.viewWindow ? m_seams.viewWindow() : kNullHwnd;
    if (view != kNullHwnd)
        (void)plat::PostMessage(view, ::WM_MultiRefresh_GroupStatus, le::Get32(answer.data() + 0),
                                le::Get32(answer.data() + 4));
}

void CSellPolicyWnd::OnStopPolicyGroupReply(std::span<const BYTE> answer)
{
    // Nine bytes are needed: four of date, four of group id and one flag that tells a finished
    // request from one merely submitted.
    if (answer.size() < 9 || m_parts.store == nullptr)
        return;
    const DWORD date = le::Get32(answer.data() + 0);
    const auto groupId = static_cast<std::int32_t>(le::Get32(answer.data() + 4));
    const bool done = answer[8] != 0;
    std::string text;
    // Both date and id must match the pending delete; a reply for another group is handled as a
    // plain stop and leaves the pending key in place.
    if (m_pendingDelete && m_pendingDelete->tradeDate == date && m_pendingDelete->groupId == groupId) {
        text = done ? "该组条件单已删除" : "删除该组条件单请求已提交";
        // Cleared before the reload and the message box, so that a further reply for this group is
        // not taken for the delete again.
        m_pendingDelete.reset();
        // When the store cannot mark the group, the message gives the server's result first and
        // the store's own text on the next line.
        if (!m_parts.store->MarkGroupDeleted(groupId, date, &text))
            text = std::string(done ? "该组条件单已在服务器删除。" : "删除该组条件单请求已提交。") + "\r\n" + text;
        // The lists are reloaded before the box opens, so they are already up to date behind it.
        if (m_parts.host != nullptr)
            m_parts.host->ReloadPolicyLists();
    } else {
        text = done ? "该组条件单已停止" : "停止该组条件单请求已提交";
        PostRefresh(answer);
    }
    (void)plat::MessageBox(GetSafeHwnd(), text, "提示", MB_OK | MB_ICONINFORMATION);
}

void CSellPolicyWnd::OnRestartPolicyGroupReply(std::span<const BYTE> answer)
{
    // Eight bytes are enough, since only the date and the group id are read.
    if (answer.size() < 8)
        return;
    (void)plat::MessageBox(MainWindowHwnd(GetSafeHwnd()), "重启成功！", "提示", MB_OK | MB_ICONINFORMATION);
    // The box above is modal, so the refresh goes out only when the user has closed it, and the
    // answer's bytes must last until then.
    PostRefresh(answer);
}
