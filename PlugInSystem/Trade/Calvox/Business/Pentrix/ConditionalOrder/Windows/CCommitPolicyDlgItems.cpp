/*
 * Carries grid clicks and buttons into changes of the shared group, and turns the group back into
 * cell texts. Grid row 0 is the header and row n shows item n - 1. Adding, editing, deleting and
 * moving check the group first, change it through free functions, then select by security code and
 * set the modified flag. They work on whole securities, since one security can fill several rows,
 * one for each position. BuildItemColumns must run before the drawing and mouse handlers, because
 * they find a column's meaning through the kinds it stores. Header drawing also leaves behind the
 * icon rectangles that clicks are tested against.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDialogGround.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <set>

// The orders of the buy-group dialog: adding, editing, deleting and moving them, and the grid
// that lists them (columns, cell texts and colours, the header icons with their help balloons,
// the clicks and hovers on its rows).

namespace {

// A COLORREF keeps blue in its high byte, so this is red 0x28, green 0x27, blue 0x69: a dark blue.
constexpr COLORREF kBalloonColour = 0x692728;
constexpr COLORREF kBalloonText = 0xFFFFFF;
constexpr int kIconSide = 14;
constexpr int kBalloonWrapBytes = 40;
constexpr int kTipWidth = 400;
constexpr const char* kLimitHelp =
    "最新价在限制提交价格范围内时，暂不提交委托，但己下单委托不受影响（适用于所有买入品种）。 ENDING";
constexpr const char* kPriceHelp =
    "因沪深A股只接收最新价2%和10个价格最小变动单位孰高值范围内的委托单，针对沪深A股的股票：当最新价<委托价格且偏离"
    "幅度过大时，我们将以最新价作为委托价格下单，避免您因委托价格偏离过大导致买入失败。 ENDING";
constexpr const char* kLimitTip = "如果条件单中有多只股票，委托价格在限制提交价格范围内，将无法下单。";

QString ItemText(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ItemText(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns a price in ten-thousandths into currency units, adding 0.0005 so that a half cent prints
// rounded up with two decimals: 100050 becomes 10.0055 and shows as 10.01, while 100000 still
// shows as 10.00.
double Units(std::int64_t value)
{
    return static_cast<double>(value + 5) / 10000.0;
}

}  // namespace

// Replaces the selection with every row of the given security, comparing codes without regard to
// case. A code that no order has just leaves the selection empty.
void CCommitPolicyDlg::SelectCode(const std::string& code)
{
    CGridView* grid = m_grid->Grid();
    if (grid == nullptr || m_group == nullptr)
        return;
    grid->ClearSelection(false);
    bool focused = false;
    for (std::size_t i = 0; i < m_group->ItemCount(); ++i) {
        if (!plat::EqualsNoCase(commit_policy::CodeOf(*m_group->Item(i)), code))
            continue;
        const int row = static_cast<int>(i) + 1;
        // Only the first match takes the focus, so choosing a lower position of a security moves
        // the focus to that security's top row.
        if (!focused)
            (void)grid->SetFocusRow(row, false);
        focused = true;
        grid->SetRowSelected(row, true);
    }
    grid->update();
}

void CCommitPolicyDlg::SelectRowsOfItem(int row)
{
    if (m_group != nullptr && row >= 1 && m_group->Item(static_cast<std::size_t>(row - 1)) != nullptr)
        SelectCode(commit_policy::CodeOf(*m_group->Item(static_cast<std::size_t>(row - 1))));
    // Runs even when the row names no order (the header, or a row past the end), so the buttons
    // are brought up to date although the selection was left alone.
    UpdateItemButtons();
}

void CCommitPolicyDlg::OnAddItem()
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    const STradeSignalItem* first = m_group->Item(0);
    // With a single security in the group, its first order is enough to tell whether that security
    // was submitted.
    if (CPolicyGroupManager::CountStocks(*m_group) == 1 && first != nullptr && commit_policy::IsSubmitted(*first))
        return Tip(Repo() ? "已提交的条件单中只有一个品种时，禁止追加。"
                          : "已提交的条件单中只有一只股票时，禁止追加。");
    SEditPolicyValues values;
    values.itemCount = static_cast<BYTE>(m_group->ItemCount());
    // Once the header is locked, the funds come from the group's stored amount and not from what
    // the editor would start with.
    if (m_headerLocked)
        values.funds = m_group->Get(policy_group_field::kOccupiedFunds);
    CEditPolicyDlg editor(m_group, m_group->ItemCount(), CEditPolicyDlg::kAdd, this);
    editor.SetTradeDate(ChosenDate());
    editor.SetLookups(m_lookups);
    // The editor gets a pointer, so values has to outlive DoModal.
    editor.SetInitialValues(&values);
    if (editor.DoModal() != IDOK)
        return;
    const SEditPolicyValues& added = editor.Values();
    // Checked only after the editor closes, because its result decides how many orders the record
    // adds. Over the limit, the group and the modified flag stay as they were.
    if (m_group->ItemCount() + static_cast<std::size_t>(RecordOrderCount(added)) > kMaxGroupItems)
        return Tip(FormatText("最多只能添加%d个委托！", commit_policy::kMaxItems));
    (void)AddSecurity(*m_group, added);
    RefreshReferenceFunds();
    UpdateControls();
    // The group has to hold the new orders by now, since the rows are found by searching its items
    // for the code.
    SelectCode(added.code);
    UpdateItemButtons();
    SetModified(true);
}

// Rows that cannot be edited because of the dialog's mode, or because they hold no order, are
// ignored silently. A submitted order or a group that denies changes gets a tip. The editor works
// on a record filled from the order, and the group changes only after IDOK.
void CCommitPolicyDlg::EditRow(int row)
{
    if (m_group == nullptr || m_mode == commit_policy::kSubmitMode || m_mode == commit_policy::kViewMode || row < 1)
        return;
    const auto index = static_cast<std::size_t>(row - 1);
    const STradeSignalItem* item = m_group->Item(index);
    if (item == nullptr)
        return;
    if (commit_policy::IsSubmitted(*item))
        return Tip("已经提交的委托不允许修改！");
    if (m_group->Get(policy_group_field::kDenyModify) != 0)
        return Tip("外部导入条件单无法修改。");
    SEditPolicyValues values;
    if (!FillRecordOfItem(*m_group, index, values))
        return;
    if (m_headerLocked)
        values.funds = m_group->Get(policy_group_field::kOccupiedFunds);
    CEditPolicyDlg editor(m_group, index, CEditPolicyDlg::kEdit, this);
    editor.SetTradeDate(ChosenDate());
    editor.SetLookups(m_lookups);
    editor.SetInitialValues(&values);
    if (editor.DoModal() != IDOK)
        return;
    // A refused replacement ends here, before the modified flag is set, so closing does not count
    // it as a change.
    if (!ReplaceSecurity(*m_group, index, editor.Values()))
        return;
    RefreshReferenceFunds();
    UpdateControls();
    // Takes the code from the editor's result and not from item, whose order has just been
    // replaced.
    SelectCode(editor.Values().code);
    UpdateItemButtons();
    SetModified(true);
}

void CCommitPolicyDlg::OnDeleteItem()
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    std::string code;
    // The first selected order that has a code decides which security goes; orders without one are
    // passed over. A submitted order met on the way stops the deletion.
    for (std::size_t index : SelectedItems()) {
        const STradeSignalItem& item = *m_group->Item(index);
        if (commit_policy::IsSubmitted(item))
            return Tip("已提交的委托不能删除！");
        if (!commit_policy::CodeOf(item).empty()) {
            code = commit_policy::CodeOf(item);
            break;
        }
    }
    if (code.empty())
        return Tip("请选择要删除的委托！");
    if (plat::MessageBox(GetSafeHwnd(), "确定要删除选中的委托吗？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Deletes by code, so all positions of the security are meant and not just the selected rows.
    // The code was copied earlier because the orders it came from disappear here.
    DeleteSecurity(*m_group, code);
    UpdateControls();
    RefreshReferenceFunds();
    // Later rows have moved up, so the old selection would now mark different orders.
    m_grid->ClearSelection();
    Tip("删除委托成功！");
    SetModified(true);
}

// Moves a whole security past its neighbour. Places are counted in first positions, not rows: with
// orders A first, A second, B first, security B is number 2 although it stands in row 3.
void CCommitPolicyDlg::OnMove(bool up)
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    const std::vector<std::size_t> selected = SelectedItems();
    if (selected.empty())
        return Tip(up ? "请选择要上移的委托！" : "请选择要下移的委托！");
    for (std::size_t index : selected)
        if (commit_policy::IsSubmitted(*m_group->Item(index)))
            return Tip("已提交的委托不能移动！");
    const std::size_t index = selected.front();
    const int number = DisplayNumber(index);
    // A copy, because the move changes which order stands at index; the rows are found again by
    // this code afterwards.
    const std::string code = commit_policy::CodeOf(*m_group->Item(index));
    if (up) {
        if (number <= 1)
            return Tip("已经是第一条了，不能再上移了！");
        int seen = 0;
        // Finds the first position just above. Moving number 2 up stops at the order that raises
        // seen to 1, and refuses if that one is submitted. The count grows only on first
        // positions, so lower positions in between do not shift it.
        for (const STradeSignalItem& item : m_group->Items())
            if (commit_policy::IsFirstPosition(item) && ++seen == number - 1 && commit_policy::IsSubmitted(item))
                return Tip("上面有已经提交的委托，不允许上移！");
    } else if (number >= FirstPositionCount()) {
        return Tip("已经是最后一条了，不能再往下移了！");
    }
    if (!MoveSecurity(*m_group, code, up))
        return;
    SelectCode(code);
    SetModified(true);
    m_grid->Grid()->update();
}

// Grid columns and kinds differ for a repo group, which leaves three kinds out: there, column 1 is
// kStatusCol and column 3 is kPriceCol. Columns outside the list, or asked for before it is built,
// give -1.
int CCommitPolicyDlg::ColumnKind(int col) const
{
    return col >= 0 && col < static_cast<int>(m_columnKinds.size()) ? m_columnKinds[static_cast<std::size_t>(col)] : -1;
}

void CCommitPolicyDlg::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    struct SColumn {
        int kind;
        const char* title;
        int width;
    };
    static constexpr SColumn kColumns[] = {{kNumberCol, "序号", 50},      {kPositionCol, "仓号", 60},
                                           {kStatusCol, "委托状态", 130}, {kSecurityCol, "证券品种", 120},
                                           {kPriceCol, "委托价格", 100},  {kQtyCol, "委托数量", 65},
                                           {kTradedCol, "成交数量", 65},  {kTradedPercentCol, "成交%", 55},
                                           {kPreCloseCol, "昨收价", 65},  {kLimitCol, "限制提交价", 90}};
    // Without this, building the columns again would append to the old kinds and every lookup by
    // column would be off.
    m_columnKinds.clear();
    const int dpi = PluginDpi();
    for (const SColumn& column : kColumns) {
        if (Repo() && (column.kind == kPositionCol || column.kind == kPreCloseCol || column.kind == kLimitCol))
            continue;
        m_columnKinds.push_back(column.kind);
        // Pushed together with the kind, so one index serves both lists. Widths are given for 96
        // dpi: 130 becomes 195 at 144 dpi.
        columns.push_back({column.kind, column.title, MulDivRound(column.width, dpi, 96)});
    }
}

// Works from the previous close and the account's buy restriction; the result is in
// ten-thousandths, like the prices it is compared with.
std::int64_t CCommitPolicyDlg::CalcLimitSubmitPrice(const STradeSignalItem& item) const
{
    bool on = false;
    float percent = 0;
    RestrictionOf(on, percent);
    return commit_policy::LimitSubmitPrice(item.Get(buy_field::kPreClose), on, percent);
}

// Row 0 yields the column titles, the others the order one place lower. Colour and alignment are
// set first, so they hold defaults even when the answer is false for a missing order or an unknown
// column.
bool CCommitPolicyDlg::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    const int kind = ColumnKind(col);
    *colour = 0;
    if (row == 0) {
        *format = Qt::AlignHCenter;
        if (kind >= 0)
            *text = ItemText(m_grid->Columns()[static_cast<std::size_t>(col)].title);
        return true;
    }
    *format = kind == kStatusCol ? Qt::AlignHCenter : kind == kSecurityCol ? Qt::AlignLeft : Qt::AlignRight;
    const STradeSignalItem* item = m_group != nullptr ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    if (item == nullptr)
        return false;
    const bool repo = Repo();
    // Repo and stock orders keep their quantity in different fields; the traded quantity is
    // shared.
    const std::int64_t quantity = item->Get(repo ? repo_field::kSellQty : buy_field::kOrderQty);
    const std::int64_t traded = item->Get(signal_item_field::kServerTradedQty);
    std::string shown;
    switch (kind) {
    case kNumberCol:
        // Counted by place, so two first positions never share a number (a code that is in the
        // group twice, or items whose codes the server left out).
        if (commit_policy::IsFirstPosition(*item))
            shown = std::to_string(FirstPositionsUpTo(static_cast<std::size_t>(row - 1)));
        break;
    case kPositionCol: {
        // One second, third or rise-add order anywhere in the group makes every row name its
        // position. In a group without any, all rows show dashes.
        const bool anyLower = std::ranges::any_of(m_group->Items(), [](const STradeSignalItem& i) {
            return i.PositionType() == EPositionType::Second || i.PositionType() == EPositionType::Third ||
                   i.PositionType() == EPositionType::RiseAdd;
        });
        shown = anyLower ? std::string(GetBuyPositionTypeName(item->Get(signal_item_field::kPositionType))) : "---";
        break;
    }
    case kStatusCol:
        shown = GetItemStatusText(
            m_group, item,
            GetShownBuyGroupState(m_group, m_lookups != nullptr ? m_lookups->GetSubmitTradeDate(KindOf(*m_group)) : 0));
        if (!commit_policy::IsSubmitted(*item))
            *colour = kRed;
        break;
    case kSecurityCol: {
        // A Chinese character takes two bytes in GBK, so at most four fit. Cutting in GBK and
        // converting back keeps the column width even.
        const std::string name = plat::GbkToUtf8(plat::Utf8ToGbkCut(item->Text(signal_item_field::kStockName), 9));
        shown = commit_policy::CodeOf(*item).substr(0, 6) + "   " + name;
        break;
    }
    case kPriceCol:
        if (repo) {
            shown = FormatText("%.3f", Units(item->Get(repo_field::kSellPrice)));
        } else {
            // A rise-add order has a price range in place of one price: 100000 and 105000 show as
            // [10.00-10.50].
            if (item->PositionType() == EPositionType::RiseAdd)
                shown = FormatText("[%.2f-%.2f]", Units(item->Get(buy_field::kRangeLowPrice)),
                                   Units(item->Get(buy_field::kRangeHighPrice)));
            else
                shown = FormatText("%.2f", Units(item->Get(buy_field::kOrderPrice)));
            std::string name;
            std::uint32_t market = 0;
            // The order of the tests matters: GetCodeInfo fills market, which IsAShareCode then
            // reads. Without lookups, or for an unknown code, the price stands without the suffix.
            if (m_lookups != nullptr && m_lookups->GetCodeInfo(commit_policy::CodeOf(*item), name, market) &&
                IsAShareCode(market, commit_policy::CodeOf(*item)))
                shown += "及以下";
        }
        break;
    case kQtyCol: shown = std::to_string(quantity); break;
    case kTradedCol: shown = std::to_string(traded); break;
    case kTradedPercentCol:
        // An order without quantity has traded nothing of it.
        shown = FormatText("%.2f",
                           quantity > 0 ? static_cast<double>(traded) * 100.0 / static_cast<double>(quantity) : 0.0);
        break;
    case kPreCloseCol:
        shown = repo ? "--" : FormatText("%.2f", static_cast<double>(item->Get(buy_field::kPreClose)) / 10000.0);
        break;
    case kLimitCol: {
        bool on = false;
        float percent = 0;
        RestrictionOf(on, percent);
        if (!on || !commit_policy::IsFirstPosition(*item)) {
            shown = "--";
            break;
        }
        const std::int64_t limit = CalcLimitSubmitPrice(*item);
        // Marks an order whose price lies within the restricted range while the group has at least
        // two securities. A limit of 101000 against an order price of 100000 shows 10.10 in red
        // with the mark; with one security it stays plain. OnItemCellHover repeats this condition
        // for its tip, so change both together.
        const bool warn = limit >= item->Get(buy_field::kOrderPrice) && CPolicyGroupManager::CountStocks(*m_group) >= 2;
        shown = FormatText(warn ? "！%.2f及以下" : "%.2f及以下", static_cast<double>(limit) / 10000.0);
        if (warn)
            *colour = kRed;
        break;
    }
    default: return false;
    }
    *text = ItemText(shown);
    return true;
}

// Draws only the headers that carry a help icon, the limit column and the price column of a stock
// group; false leaves the others to the grid.
bool CCommitPolicyDlg::DrawItemHeader(QPainter& painter, int col, const QRect& cell)
{
    const int kind = ColumnKind(col);
    if (kind != kLimitCol && !(kind == kPriceCol && !Repo()))
        return false;
    const int dpi = PluginDpi();
    const int side = MulDivRound(kIconSide, dpi, 96);
    const int inset = MulDivRound(1, dpi, 96);
    // The icon sits against the right edge: in a cell from 0 to 99 at 96 dpi it starts at 84. The
    // rectangle is kept because OnItemCellClick tests clicks against it.
    const QRect icon(cell.right() - inset - side, cell.center().y() - side / 2, side, side);
    (kind == kLimitCol ? m_limitIcon : m_priceIcon) = icon;
    painter.setPen(Qt::black);
    painter.drawText(QRect(cell.left(), cell.top(), cell.width() - side - inset, cell.height()), Qt::AlignCenter,
                     ItemText(m_grid->Columns()[static_cast<std::size_t>(col)].title));
    painter.drawPixmap(icon, IconPixmap(m_grid->style()->standardIcon(QStyle::SP_MessageBoxQuestion), side));
    return true;
}

QRect CCommitPolicyDlg::HeaderIconRect(int col) const
{
    const int kind = ColumnKind(col);
    return kind == kLimitCol ? m_limitIcon : kind == kPriceCol ? m_priceIcon : QRect();
}

// Grey marks the rows that EditRow turns away because of the dialog's mode or a submitted order.
COLORREF CCommitPolicyDlg::ItemRowColour(int row)
{
    const STradeSignalItem* item =
        m_group != nullptr && row >= 1 ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    if (m_mode == commit_policy::kSubmitMode || m_mode == commit_policy::kViewMode ||
        (item != nullptr && commit_policy::IsSubmitted(*item)))
        return CGenericGridWnd::kGreyColour;
    return 0xFFFFFF;
}

void CCommitPolicyDlg::OnItemRowActivated(int row)
{
    EditRow(row);
}

// Widens the selection from the focused row to all rows of its security, so that deleting and
// moving see the whole of it.
void CCommitPolicyDlg::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    if (grid != nullptr)
        SelectRowsOfItem(grid->GetFocusRow());
}

void CCommitPolicyDlg::OnItemCellClick(int row, int col, const QPoint& point)
{
    if (row != 0)
        return;
    const int kind = ColumnKind(col);
    const QRect icon = HeaderIconRect(col);
    // The rectangle is empty for columns without an icon and until the header has first been
    // painted.
    if (icon.isEmpty() || !icon.contains(point))
        return;
    const std::string text = kind == kLimitCol ? kLimitHelp : kPriceHelp;
    // Created on the first click and reused from then on.
    if (m_balloon == nullptr) {
        m_balloon = std::make_unique<CHelpView>(kBalloonWrapBytes);
        m_balloon->setWindowTitle(ItemText("CCommitPolicyDlg"));
        m_balloon->SetBkColor(kBalloonColour);
        m_balloon->SetBorderColor(kBalloonColour);
        m_balloon->SetTextColor(kBalloonText);
    }
    // Clicking the same icon again leaves an open balloon where it is; the other icon's text
    // differs, so it replaces the content and moves the anchor.
    if (m_balloon->isVisible() && m_balloonText == text)
        return;
    m_balloonText = text;
    const QPoint anchor = m_grid->Grid()->mapToGlobal(point);
    m_balloon->SetAnchor(anchor.x(), anchor.y());
    m_balloon->SetText("提示：", text);
    m_balloon->ShowTip();
}

void CCommitPolicyDlg::OnItemCellHover(int row, int col, int x, int y)
{
    // Repeated reports of an unmoved mouse would only set the same tip again.
    if (row == m_tipRow && col == m_tipCol && QPoint(x, y) == m_tipPoint)
        return;
    m_tipRow = row;
    m_tipCol = col;
    m_tipPoint = QPoint(x, y);
    CToolTipCtrl* tip = m_grid->Tooltip();
    if (tip == nullptr)
        return;
    const STradeSignalItem* item =
        m_group != nullptr && row >= 1 ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    bool on = false;
    float percent = 0;
    RestrictionOf(on, percent);
    // The null test comes first because the later tests read the order; an existing order also
    // implies a group, which CountStocks needs.
    const bool warn = item != nullptr && ColumnKind(col) == kLimitCol && on && commit_policy::IsFirstPosition(*item) &&
                      CalcLimitSubmitPrice(*item) >= item->Get(buy_field::kOrderPrice) &&
                      CPolicyGroupManager::CountStocks(*m_group) >= 2;
    tip->SetMaxTipWidth(MulDivRound(kTipWidth, PluginDpi(), 96));
    // The empty text matters as much as the warning: it takes away the tip left by a cell the
    // mouse was over before.
    tip->UpdateTipText(m_grid->Grid(), warn ? ItemText(kLimitTip) : QString());
}
