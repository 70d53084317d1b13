/*
 * Shows holdings in a list and keeps their watch marks, profit colours, names and sum line in step
 * with the answers that arrive. RefreshData sends the requests; the positions answer runs
 * FillRows, which picks and colours the table rows, then redoes the marks and the sums, while a
 * watched list redoes the marks and prunes stocks no longer held. Clicks name list rows, which
 * m_model->TableRow turns into table rows before a holding is read. A column change has to run
 * LoadColumns, SetupListControl and FillRows in that order, as each builds on the one before.
 */
#include "Common/Controls/List/CViewList.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/ColumnSumLine.h"
#include "Common/Controls/List/FillingListControl.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/HoldingCellText.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"

#include <QLayout>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kProfitColour = 0x0000FF;
constexpr COLORREF kLossColour = 0xFF0000;
constexpr int kListFontHeight = 12;

// The export's cells, one callback per family.
template <EHoldingsFamily family> std::string ExportCell(void* context, int row, int column)
{
    // The context must be the CViewList pointer that Export passes: a cast from void* cannot
    // adjust between the class's several bases.
    return ExportHoldingCellText(*static_cast<CViewList*>(context), family, row, column);
}

}  // namespace

CViewList::CViewList()
    : CReqData(this), m_model(std::make_unique<CTableRowsModel>(
                          [this](int tableRow, int column) { return CellText(tableRow, column); }))
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return OnTradeEvent(w, l); });
    // Sent by the links in the watch column: wParam is the list row, lParam the column.
    OnMessage(::WM_LISTCTRL_STK_INTEREST, [this](WPARAM w, LPARAM l) {
        ToggleWatch(static_cast<int>(w), static_cast<int>(l));
        return LRESULT{0};
    });
    OnMessage(::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE, [this](WPARAM, LPARAM) {
        ChangeColumnOrder();
        return LRESULT{0};
    });
}

CViewList::~CViewList()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

bool CViewList::Create(CWnd* parent, ITradeBusiWndManager* manager)
{
    if (GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(nullptr, parent))
        return false;
    // The manager is set first because LoadColumns calls the loader only when there is one. The
    // columns must in turn be loaded before SetupListControl lays them out.
    SetManager(manager);
    LoadColumns();
    m_list = MakeFillingListControl(
        *this, kListId, "holdings", m_model.get(), [this](const QPoint& point) { ShowContextMenu(point); },
        [this](int row) { OnDoubleClick(row); });
    m_sumLine = std::make_unique<CColumnSumLine>(GetWidget());
    if (QLayout* layout = GetWidget()->layout())
        layout->addWidget(m_sumLine->Label());
    AddControl(kSumLineId, m_sumLine->Label());
    SetupListControl();
    ReadSumColumns();
    return true;
}

void CViewList::LoadColumns()
{
    m_columns.clear();
    if (m_loadColumns && GetManager() != nullptr)
        m_columns = m_loadColumns();
    // Runs even without a loader or manager, when the set it is given is empty.
    AddWatchColumn(m_columns, m_ownerPath);
}

void CViewList::SetupListControl()
{
    m_list->Header()->SetImageList(HeaderSortImages());
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", false);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    // Watched rows get key 1, the others 0. The key is worked out from the current m_watched at
    // each call, so a new watched list needs a new sort but no new key.
    m_list->SetSortKey([this](int row) { return RowWatched(m_model->TableRow(row)) ? 1 : 0; }, m_pinned);
    // Both positions are searched again by key, since a re-order moves them. -1 stands for a
    // column the layout lacks, and no cell's column matches it.
    m_watchColumn = -1;
    m_nameColumn = -1;
    m_list->RemoveAllColumnTypes();
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column) {
        const std::string& key = m_columns[static_cast<std::size_t>(column)].key;
        if (key == kWatchField) {
            m_watchColumn = column;
            m_list->SetColumnType(column, CMgListCtrlBase::kColumnHyperlink);
        } else if (key == "stkfullname") {
            m_nameColumn = column;
        }
    }
    // Takes over the new column count and drops the rows, so a caller that had rows must run
    // FillRows afterwards, as ChangeColumnOrder does.
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

void CViewList::RefreshData()
{
    m_model->Reset({}, static_cast<int>(m_columns.size()));
    RequestFunds();
    RequestPositionDetail(nullptr);
    RequestStockInterestList();
}

void CViewList::OnFundsAnswer()
{
    // Cell texts are asked for while painting, so a repaint is enough to show new totals. The
    // table's first row holds the titles, hence more than one row for at least one holding.
    if (m_list != nullptr && GetHoldTable() != nullptr && GetHoldTable()->GetRowCount() > 1)
        m_list->viewport()->update();
}

void CViewList::OnPositionDetailAnswer()
{
    FillRows();
    // The request part answers once the last page is in: a watched list that came between the
    // pages is pruned against every holding only now.
    if (m_prunePending) {
        m_prunePending = false;
        PruneWatchedList();
    }
}

void CViewList::FillRows()
{
    if (m_list == nullptr)
        return;
    const CTextTable* table = GetHoldTable();
    std::vector<int> rows;
    if (table != nullptr)
        rows = ListedHoldingRows(*table, HoldingsFamilyOf(m_ownerPath));
    // The reset comes before the colouring, which addresses list rows: until RefreshWatchMarks
    // sorts, list row i is still rows[i].
    m_model->Reset(rows, static_cast<int>(m_columns.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // atof gives 0 for an empty text, so a holding without the value gets colour 0, as one
        // with no profit does; "-12.5" gives the loss colour.
        const double income = std::atof(TableText(rows[static_cast<std::size_t>(row)], "proincome").c_str());
        m_list->SetItemColor(row, kWhite, income > 0 ? kProfitColour : income < 0 ? kLossColour : 0);
    }
    RefreshWatchMarks();
    UpdateSumLine();
}

void CViewList::ReadSumColumns()
{
    if (m_sumLine == nullptr)
        return;
    m_sumLine->ReadColumns(GetManager(), m_ownerPath.c_str());
    UpdateSumLine();
}

void CViewList::UpdateSumLine()
{
    if (m_sumLine != nullptr)
        m_sumLine->Update(
            m_columns, m_model->rowCount(),
            [this](int row, int column) { return CellText(m_model->TableRow(row), column); },
            [this](int row) {
                // Holdings of several currencies are summed each apart.
                const CTextTable* table = GetHoldTable();
                const char* moneytype =
                    table != nullptr ? table->GetValue(m_model->TableRow(row), "moneytype") : nullptr;
                ITradeBusiWndManager* manager = GetManager();
                SSumRow kind;
                // The manager names the currency by the code's first character. If it has no name,
                // the code itself is used, so a code "1" without a name is summed under "1"; with
                // no code at all the currency stays empty.
                if (moneytype != nullptr && *moneytype != '\0' && manager != nullptr)
                    kind.currency = manager->GetCurrencyName(*moneytype);
                if (kind.currency.empty() && moneytype != nullptr)
                    kind.currency = moneytype;
                return kind;
            });
}

void CViewList::RefreshWatchMarks()
{
    if (m_list == nullptr)
        return;
    const CTextTable* table = GetHoldTable();
    // Sized by the table's rows, titles included, because names are looked up by table row.
    // Sorting the list therefore leaves them valid.
    m_names.assign(table != nullptr ? static_cast<std::size_t>(table->GetRowCount()) : 0, {});
    // The links are rebuilt from nothing, as both the mark and its colour depend on whether the
    // row is watched now.
    m_list->RemoveAllHyperlinks();
    ITradeBusiWndManager* manager = GetManager();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int tableRow = m_model->TableRow(row);
        if (m_watchColumn >= 0) {
            const bool watched = RowWatched(tableRow);
            m_list->AddCellHyperlink(row, m_watchColumn,
                                     {watched ? kWatchedMark : kUnwatchedMark, watched ? kProfitColour : kLossColour,
                                      ::WM_LISTCTRL_STK_INTEREST, false});
        }
        // The full name wins; the short one stands in when it is empty, and the manager's suffix
        // is added to either.
        std::string name = TableText(tableRow, "stkfullname");
        if (name.empty())
            name = TableText(tableRow, "stkname");
        if (manager != nullptr) {
            const char* suffix =
                manager->GetStockNameSuffix(TableText(tableRow, "stkcode").c_str(), TableText(tableRow, "market"));
            if (suffix != nullptr)
                name += suffix;
        }
        m_names[static_cast<std::size_t>(tableRow)] = std::move(name);
    }
    // Sorting waits until marks and names are complete, because a pinned order depends on the
    // watched state and the name column reads m_names. The views are told of the changed cells
    // last.
    m_list->SortItems();
    m_model->CellsChanged();
}

void CViewList::OnStockInterestList(std::span<const BYTE> data)
{
    // An answer that cannot be read leaves the watched list and its marks as they were.
    std::optional<std::vector<STradeStockInterestItem>> items = ReadStockInterestList(data);
    if (!items)
        return;
    m_watched = std::move(*items);
    RefreshWatchMarks();
    // Between the holdings pages the table lacks the later pages' holdings, whose watch marks
    // pruning now would drop from the server's list.
    if (m_positionDetailId != 0)
        m_prunePending = true;
    else
        PruneWatchedList();
}

void CViewList::PruneWatchedList()
{
    const CTextTable* table = GetHoldTable();
    // With no holdings in the table every watched stock would look unheld and be removed from the
    // list, so nothing is pruned then.
    if (table == nullptr || table->GetRowCount() <= 1)
        return;
    const std::vector<STradeStockInterestItem> unheld = UnheldWatchedStocks(m_watched, *table);
    if (!unheld.empty())
        UpdateStockInterest(unheld, kWatchFlagRemove);
}

void CViewList::OnStockInterestUpdated(std::span<const BYTE> data)
{
    if (const std::optional<std::string> refusal = WatchUpdateRefusal(data)) {
        (void)plat::MessageBox(GetSafeHwnd(), plat::GbkToUtf8(*refusal), "提示", MB_OK);
        return;
    }
    // The list is asked for again instead of being changed here, so the marks follow what the
    // server holds. Its arrival prunes once more, which ends when no watched stock is unheld.
    RequestStockInterestList();
}

void CViewList::ToggleWatch(int row, int column)
{
    // The last test matters when there is no watch column: a column of -1 would otherwise equal
    // m_watchColumn.
    if (row < 0 || row >= m_model->rowCount() || column != m_watchColumn || m_watchColumn < 0)
        return;
    const int tableRow = m_model->TableRow(row);
    const STradeStockInterestItem item(TableText(tableRow, "stkcode"), TableText(tableRow, "market"));
    // Adds or removes this one stock according to its present mark. The mark itself changes only
    // when a new watched list arrives.
    UpdateStockInterest({&item, 1}, RowWatched(tableRow) ? kWatchFlagRemove : kWatchFlagAdd);
}

void CViewList::OnDoubleClick(int row)
{
    CWnd* parent = GetParent();
    if (parent == nullptr || row < 0 || row >= m_model->rowCount())
        return;
    const int tableRow = m_model->TableRow(row);
    const LPARAM code = plat::AllocMessageTextUtf8(TableText(tableRow, "stkcode"));
    // Once posted, the text belongs to the receiver, so it is freed here only if posting fails.
    // The row sent is the table's, which stays right however the list is sorted.
    if (!plat::PostMessage(parent->GetSafeHwnd(), ::WM_LISTCTRL_DBLCLK, static_cast<WPARAM>(tableRow), code))
        plat::FreeMessageText(code);
}

std::vector<std::pair<int, std::string>> CViewList::ContextMenuEntries() const
{
    std::vector<std::pair<int, std::string>> entries{
        {kCommandPinWatched, m_pinned ? "取消置顶关注股票" : "置顶关注股票"}, {kCommandExport, "输出"}};
    if (m_options.columnSums)
        entries.emplace_back(kCommandColumnSums, "汇总(H)");
    entries.emplace_back(kCommandRefresh, "刷新");
    return entries;
}

bool CViewList::ExportEnabled() const
{
    const CTextTable* table = m_positionDetailTable.get();
    return !m_options.exportNeedsRows || (table != nullptr && table->GetRowCount() > 1);
}

void CViewList::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    for (const auto& [command, text] : ContextMenuEntries()) {
        QAction* action = menu.addAction(QString::fromStdString(text));
        action->setData(command);
        action->setEnabled(command != kCommandExport || ExportEnabled());
    }
    // exec waits for the choice and returns null when the menu is dismissed. The command number
    // travels in the action's data.
    if (const QAction* chosen = menu.exec(m_list->mapToGlobal(point)))
        RunCommand(chosen->data().toInt());
}

BOOL CViewList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The command number is in the low word. Commands other than the menu's four go on to the base
    // class.
    const int command = LOWORD(wParam);
    switch (command) {
    case kCommandPinWatched:
    case kCommandExport:
    case kCommandColumnSums:
    case kCommandRefresh: RunCommand(command); return TRUE;
    default: return CWidgetWnd::OnCommand(wParam, lParam);
    }
}

void CViewList::RunCommand(int command)
{
    ITradeBusiWndManager* manager = GetManager();
    switch (command) {
    case kCommandPinWatched:
        m_pinned = !m_pinned;
        if (m_list != nullptr) {
            // The list receives the pin state as a value together with the key, so a toggle has to
            // hand over both again.
            m_list->SetSortKey([this](int row) { return RowWatched(m_model->TableRow(row)) ? 1 : 0; }, m_pinned);
            // Unpinned without a sort column the rows go back to the table's order.
            if (!m_pinned && m_list->GetSortColumn() < 0)
                FillRows();
            else
                m_list->SortItems();
        }
        break;
    case kCommandExport:
        // Checked again because a WM_COMMAND or a direct call gets here without passing the
        // disabled menu entry.
        if (ExportEnabled())
            Export();
        break;
    case kCommandColumnSums:
        if (manager != nullptr && m_options.columnSums) {
            (void)manager->ShowColumnSumDialog(m_ownerPath.c_str());
            // Read again whatever the dialog returned, which also recalculates the sum line.
            ReadSumColumns();
        }
        break;
    case kCommandRefresh: RefreshData(); break;
    default: break;
    }
}

// Exports in one of two ways: for the All family the manager is given this window and takes the
// list from it, for bonds and warrants it is given a callback that supplies each cell's text.
void CViewList::Export()
{
    ITradeBusiWndManager* manager = GetManager();
    if (manager == nullptr)
        return;
    const EHoldingsFamily family = HoldingsFamilyOf(m_ownerPath);
    if (family == EHoldingsFamily::All) {
        manager->ExportListCtrl(m_options.exportTitle.c_str(), GetSafeHwnd(), 0);
        return;
    }
    // Counts the title row too: 20 holdings give 21.
    const int rows = GetHoldTable() != nullptr ? GetHoldTable()->GetRowCount() : 0;
    const ExportCellTextFunction cells =
        family == EHoldingsFamily::Bonds ? &ExportCell<EHoldingsFamily::Bonds> : &ExportCell<EHoldingsFamily::Warrants>;
    (void)manager->ExportData(m_options.exportTitle.c_str(), rows, static_cast<int>(m_columns.size()), cells, this);
}

void CViewList::ChangeColumnOrder()
{
    ITradeBusiWndManager* manager = GetManager();
    // A result other than 1 leaves the columns and rows untouched.
    if (manager == nullptr || manager->ShowColumnOrderDialog(m_ownerPath.c_str()) != 1 || m_list == nullptr)
        return;
    LoadColumns();
    SetupListControl();
    FillRows();
}

// Finds the login record of the market, and of the customer when customerId is positive; with 0 or
// less the first record of the market is taken. The pointer returned is never null and points into
// m_shareholderCode, so the next call overwrites it; no match gives an empty text.
const char* CViewList::GetShareholderCode(const char* market, std::int64_t customerId)
{
    m_shareholderCode.clear();
    ITradeBusiWndManager* manager = GetManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || market == nullptr)
        return m_shareholderCode.c_str();
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        if (record.marketCode == market && (customerId <= 0 || record.customerId == customerId)) {
            m_shareholderCode = record.shareholderAccount;
            break;
        }
    }
    return m_shareholderCode.c_str();
}

ITradeBusiWndManager* CViewList::GetManager()
{
    return m_manager;
}

// Answers the watch and name columns from the list's own state and leaves the others to the shared
// holdings texts, which read the table through this object. A table row beyond m_names also falls
// through to them.
std::string CViewList::CellText(int tableRow, int column)
{
    if (column == m_watchColumn)
        return RowWatched(tableRow) ? kWatchedMark : kUnwatchedMark;
    if (column == m_nameColumn && tableRow >= 0 && tableRow < static_cast<int>(m_names.size()))
        return m_names[static_cast<std::size_t>(tableRow)];
    return GetHoldingCellText(this, tableRow, column);
}

bool CViewList::RowWatched(int tableRow) const
{
    return IsWatched(m_watched, TableText(tableRow, "market"), TableText(tableRow, "stkcode"));
}

// A missing table, column or value gives an empty text, so callers can compare or convert the
// result without testing for null.
std::string CViewList::TableText(int tableRow, const char* column) const
{
    const CTextTable* table = m_positionDetailTable.get();
    const char* value = table != nullptr ? table->GetValue(tableRow, column) : nullptr;
    return value != nullptr ? value : "";
}
