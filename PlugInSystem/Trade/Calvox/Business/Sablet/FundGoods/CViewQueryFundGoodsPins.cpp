/*
 * Keeps the star marks of the holdings list in step with the watched-stock list and turns a typed
 * cost price into a confirmed reset request. The holdings and the watched list may arrive in
 * either order; each answer redraws the marks, and pins of stocks no longer held are dropped once
 * both are there. A click on a star leaves m_pinned as it is: the change is sent, its answer asks
 * for the list again, and that list moves the mark. Flags, names and cost texts are kept by table
 * row, which sorting does not change, so list rows go through TableRowOf first.
 */
#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"

#include "Business/Sablet/QueryList/QueryButtons.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/Shared/MarketSecuid.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/FocusWalk.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/HoldingCellText.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"
#include "Services/Settings/SListColCfg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// The holdings list's pinned stocks (the star column and the watch list behind it) and the cost
// edit, with the reset it sends.

namespace {

constexpr COLORREF kPinnedColour = kRed;
constexpr COLORREF kUnpinnedColour = kBlue;
constexpr const char* kNoCostRowText = "请选择要修改成本价的行，\r\n或者单击要修改成本价的单元格！";
constexpr const char* kCostRefusedText = "成本价只能是数字，修改未发送！";
constexpr const char* kCostQuestion = "确定要把 %s %s 的成本价从 %.3f 修改为 %.3f 吗？";

std::string Format3(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

bool CViewQueryFundGoods::IsStockPinned(std::string_view market, std::string_view code) const
{
    return IsWatched(m_pinned, market, code);
}

// Answers 1 or 0 because it also serves as the sort key for pinned rows. Without a window there is
// nothing to ask, so the answer is 0.
int CViewQueryFundGoods::IsRowStockPinned(int listRow) const
{
    if (GetSafeHwnd() == kNullHwnd)
        return 0;
    return IsTableRowPinned(TableRowOf(listRow)) ? 1 : 0;
}

// Table row 0 holds no stock. The size test matters while a new table has arrived but
// UpdatePinMarks has not yet rebuilt the flags, which may then be shorter than the table.
bool CViewQueryFundGoods::IsTableRowPinned(int tableRow) const
{
    return tableRow >= 1 && tableRow < static_cast<int>(m_pinnedRows.size()) &&
           m_pinnedRows[static_cast<std::size_t>(tableRow)] != 0;
}

void CViewQueryFundGoods::OnPositionDetailAnswer()
{
    m_holdingsArrived = true;
    FillHoldingsList();
    // The band's texts and its columns' widths come with the holdings.
    Relayout();
    // Has to follow FillHoldingsList, because it walks the model's rows to place links and names.
    UpdatePinMarks();
    // The answers of a refresh come in any order: pins of stocks no longer held are found by
    // whichever of the two lists comes second.
    if (m_watchListArrived)
        UnpinUnheldStocks();
}

// Rebuilds the list from the listed markets. With markets 0, 7, 1, 2 in table rows 1 to 4, rows
// becomes {1, 3, 4}, so list row 1 shows table row 3. A missing table gives an empty list.
void CViewQueryFundGoods::FillHoldingsList()
{
    if (m_list == nullptr)
        return;
    const CTextTable* table = GetHoldTable();
    std::vector<int> rows;
    for (int row = 1; table != nullptr && row < table->GetRowCount(); ++row)
        if (IsListedHoldingMarket(::TableText(*table, row, "market")))
            rows.push_back(row);
    // Typed costs and the edit row belong to the previous table; kept, they could land on another
    // stock that now has the same row number.
    m_costTexts.clear();
    m_editRow = -1;
    m_model->Reset(rows, static_cast<int>(m_columns.size()));
    // Colours are set by list position, so this must run before the sort below, while position i
    // still stands for rows[i].
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_list->SetItemColor(static_cast<int>(i), kWhite, HoldingRowColour(HoldingText(rows[i], "proincome")));
    const int cost = CostColumn();
    if (cost >= 0)
        m_list->SetColumnEditable(cost, !rows.empty(), CMgListCtrlBase::kEditPlain);
    if (!rows.empty())
        m_count->setText(QString::number(static_cast<int>(rows.size())));
    // A sort column chosen earlier survives a refresh. The pin flags are still the old ones here;
    // UpdatePinMarks sorts again with the new ones.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    m_list->viewport()->update();
}

void CViewQueryFundGoods::UpdatePinMarks()
{
    if (m_list == nullptr)
        return;
    m_list->RemoveAllHyperlinks();
    const CTextTable* table = GetHoldTable();
    if (table == nullptr)
        return;
    // Sized by the whole table, unlisted markets included, so that a table row indexes it
    // directly. It must be filled before the loop below, which reads it through IsRowStockPinned.
    m_pinnedRows.assign(static_cast<std::size_t>(table->GetRowCount()), 0);
    for (int row = 1; row < table->GetRowCount(); ++row)
        m_pinnedRows[static_cast<std::size_t>(row)] =
            IsStockPinned(HoldingText(row, "market"), HoldingText(row, "stkcode")) ? 1 : 0;
    ITradeBusiWndManager* manager = GetManager();
    m_names.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int tableRow = TableRowOf(row);
        if (tableRow < 1)
            continue;
        if (m_pinColumn >= 0) {
            const bool pinned = IsRowStockPinned(row) == 1;
            m_list->AddCellHyperlink(row, m_pinColumn,
                                     {pinned ? kWatchedMark : kUnwatchedMark, pinned ? kPinnedColour : kUnpinnedColour,
                                      ::WM_LISTCTRL_STK_INTEREST, false});
        }
        // The full name wins and the short one stands in when it is empty; the manager's suffix,
        // if there is one, goes behind either.
        std::string name = HoldingText(tableRow, "stkfullname");
        if (name.empty())
            name = HoldingText(tableRow, "stkname");
        if (manager != nullptr) {
            if (const char* suffix = manager->GetStockNameSuffix(HoldingText(tableRow, "stkcode").c_str(),
                                                                 HoldingText(tableRow, "market")))
                name += suffix;
        }
        m_names[tableRow] = std::move(name);
    }
    // Sorted last because the pin flags may be part of the sort key.
    m_list->SortItems();
    m_model->CellsChanged();
}

void CViewQueryFundGoods::OnStockInterestList(std::span<const BYTE> data)
{
    if (data.empty())
        return;
    // A short answer leaves the list as it was.
    std::optional<std::vector<STradeStockInterestItem>> items = ReadStockInterestList(data);
    if (!items)
        return;
    m_pinned = std::move(*items);
    m_watchListArrived = true;
    UpdatePinMarks();
    UnpinUnheldStocks();
}

// A table with its heading row alone sends nothing; otherwise empty holdings would make the pins
// look unheld and remove them. After a removal the list is read again and comes back here, which
// ends once no unheld stock is left.
void CViewQueryFundGoods::UnpinUnheldStocks()
{
    const CTextTable* table = GetHoldTable();
    if (table == nullptr || table->GetRowCount() < 2 || m_pinned.empty())
        return;
    const std::vector<STradeStockInterestItem> unheld = UnheldWatchedStocks(m_pinned, *table);
    if (!unheld.empty())
        UpdateStockInterest(unheld, kWatchFlagRemove);
}

// A refusal is shown and ends the matter, with the marks still matching m_pinned. Otherwise the
// list is requested anew instead of being patched locally.
void CViewQueryFundGoods::OnStockInterestUpdated(std::span<const BYTE> data)
{
    if (data.empty())
        return;
    if (const std::optional<std::string> refusal = WatchUpdateRefusal(data)) {
        (void)plat::MessageBox(GetSafeHwnd(), plat::GbkToUtf8(*refusal), "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    RequestStockInterestList();
}

// Clicks outside the star column are ignored. The direction comes from the mark now shown: a
// pinned row asks for removal, an unpinned one for adding.
void CViewQueryFundGoods::TogglePin(int listRow, int column)
{
    const int tableRow = TableRowOf(listRow);
    if (m_pinColumn < 0 || column != m_pinColumn || tableRow < 1)
        return;
    const STradeStockInterestItem item(HoldingText(tableRow, "stkcode"), HoldingText(tableRow, "market"));
    UpdateStockInterest({&item, 1}, IsRowStockPinned(listRow) == 1 ? kWatchFlagRemove : kWatchFlagAdd);
}

void CViewQueryFundGoods::TogglePinOnTop()
{
    m_pinOnTop = !m_pinOnTop;
    if (m_list == nullptr)
        return;
    // The key is a function, not a stored value, so each sort reads the current flags.
    m_list->SetSortKey([this](int row) { return IsRowStockPinned(row); }, m_pinOnTop);
    m_list->SortItems();
}

// ---- cost reset -----------------------------------------------------------------------------

void CViewQueryFundGoods::RecordCostEdit(int listRow)
{
    m_editRow = listRow;
    // Read from the cell as shown and kept as a float, the precision OnCostEditEnd compares in.
    m_oldCost = static_cast<float>(std::atof(m_list->GetItemText(listRow, CostColumn()).c_str()));
}

void CViewQueryFundGoods::StartCostEdit()
{
    const int row = SelectedRow();
    if (row < 0) {
        (void)plat::MessageBox(GetSafeHwnd(), kNoCostRowText, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Without a cost column there is no cell to type a cost into.
    const int cost = CostColumn();
    if (TableRowOf(row) < 1 || cost < 0)
        return;
    // The row and old cost must be recorded before the editor opens, since OnCostEditEnd compares
    // against them. Scrolling comes next so that the cell's rectangle is taken at its final place.
    RecordCostEdit(row);
    m_list->EnsureVisible(row);
    m_list->ShowCellEdit(true, row, cost, m_list->GetCellRect(row, cost));
}

// Decides what becomes of a typed cost: kept as shown text, refused, or sent after a confirmation.
// The cell's text is replaced through m_costTexts; the holdings table itself is not changed.
void CViewQueryFundGoods::OnCostEditEnd(int listRow, const std::string& text)
{
    const int tableRow = TableRowOf(listRow);
    if (tableRow < 1)
        return;
    const double newCost = std::atof(text.c_str());
    // The comparison is by value, not by text: typing 12.340 over 12.34 counts as unchanged, so
    // the typed text stays in the cell and nothing is sent.
    if (listRow != m_editRow || static_cast<float>(newCost) == m_oldCost) {
        m_costTexts[tableRow] = text;
        m_model->CellsChanged();
        return;
    }
    // The old cost goes back into the cell before any box opens, so a refusal or a cancel needs no
    // undoing; 12.34 then reads "12.340". Even after OK the cell keeps it until FillHoldingsList
    // clears these texts.
    m_costTexts[tableRow] = Format3(m_oldCost);
    m_model->CellsChanged();
    // What the box confirms as a number must be what goes out as text.
    if (!IsDecimalText(text)) {
        (void)plat::MessageBox(GetSafeHwnd(), kCostRefusedText, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The name as listed, with its suffix; the table's full name stands in when UpdatePinMarks has
    // stored none for this row.
    const auto nameIt = m_names.find(tableRow);
    const std::string name = nameIt != m_names.end() ? nameIt->second : HoldingText(tableRow, "stkfullname");
    char question[512];
    std::snprintf(question, sizeof question, kCostQuestion, name.c_str(), HoldingText(tableRow, "stkcode").c_str(),
                  static_cast<double>(m_oldCost), newCost);
    if (plat::MessageBox(GetSafeHwnd(), question, "提示", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        SendCostReset(listRow, text);
}

// Returns without a message when there is no current account, no holdings row or no table row
// behind the list row.
void CViewQueryFundGoods::SendCostReset(int listRow, const std::string& text)
{
    ITradeBusiWndManager* manager = GetManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    const CTextTable* table = GetHoldTable();
    const int tableRow = TableRowOf(listRow);
    if (account == nullptr || table == nullptr || table->GetRowCount() < 2 || tableRow < 1)
        return;
    CRequestTable request(kCostResetFunction);
    // These fields have the same names in the holdings table and in the request, so they are
    // copied straight from the row.
    for (const char* field : {"market", "secuid", "stkcode", "fundid"})
        request.AddField(field, HoldingText(tableRow, field));
    // The text goes out as typed, not reformatted from a number, so no digit is rounded away.
    // OnCostEditEnd has checked it with IsDecimalText.
    request.AddField("costprice", text);
    request.AddField("reqtype", "1");
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_costResetId, GetSafeHwnd());
}

// ---- jumps, menu, export --------------------------------------------------------------------
