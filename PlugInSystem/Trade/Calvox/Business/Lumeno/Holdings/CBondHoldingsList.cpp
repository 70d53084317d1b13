/*
 * Shows the rows of a borrowed text table through a model that holds table row numbers and asks
 * CellText for the words of a cell. Create loads the columns and builds the control,
 * SetHoldingsTable points at a table and empties the list, and Fill brings the rows in. Two row
 * numbers run through the code: shown rows, which sorting reorders, and table rows, which index
 * m_table; the model's TableRow turns the first into the second. A click on a watch link sends an
 * update, and the mark changes when the reloaded watched list replaces m_watched.
 */
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"

#include "Business/Lumeno/BondRequest/CBondDataReq.h"
#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/FillingListControl.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/HoldingCellText.h"
#include "Common/TradeHelpers/ShareholderCode.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Services/Settings/SListColCfg.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A COLORREF keeps its bytes as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue. The watch
// links use the same pair.
constexpr COLORREF kProfitColour = 0x0000FF;
constexpr COLORREF kLossColour = 0xFF0000;
constexpr int kListFontHeight = 12;
// Positions start at table row 1 and row 0 is skipped, so a table whose GetRowCount() is 3 holds
// two of them, rows 1 and 2.
constexpr int kFirstRow = 1;

// The bond positions' profit share: from the profit price, rounded half up at two decimals; the
// answer's own value without one; the customer number read whole.
constexpr SHoldingCellStyle kBondCellStyle{"profitprice", 0.5, nullptr, true};

// The fields whose text the list works out instead of taking the answer's value.
bool IsComputedField(const std::string& key)
{
    static const char* const kComputed[] = {"bsflag", "buycost", "incomepercent", "assetspercent",
                                            "secuid", "market",  "stktype",       "moneytype"};
    return std::any_of(std::begin(kComputed), std::end(kComputed), [&key](const char* f) { return key == f; });
}

}  // namespace

// The model calls back with table rows, not shown rows, so CellText needs no mapping of its own.
// The link message carries the shown row and the column.
CBondHoldingsList::CBondHoldingsList(CBondDataReq& requests, EBondListMode mode)
    : m_requests(requests), m_mode(mode), m_model(std::make_unique<CTableRowsModel>(
                                              [this](int tableRow, int column) { return CellText(tableRow, column); }))
{
    OnMessage(::WM_LISTCTRL_STK_INTEREST, [this](WPARAM w, LPARAM l) {
        ToggleWatch(static_cast<int>(w), static_cast<int>(l));
        return LRESULT{0};
    });
}

CBondHoldingsList::~CBondHoldingsList()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

bool CBondHoldingsList::Create(CWnd* parent, const std::string& layoutPath)
{
    if (GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(nullptr, parent))
        return false;
    // The columns must be in place before SetupListControl, which finds the watch and name columns
    // among them and gives the model its column count.
    LoadColumns(layoutPath);
    m_list = MakeFillingListControl(
        *this, kListId, "bondHoldings", m_model.get(), [this](const QPoint& point) { ShowContextMenu(point); },
        [this](int row) { OnDoubleClick(row); });
    SetupListControl();
    return true;
}

void CBondHoldingsList::LoadColumns(const std::string& layoutPath)
{
    // Without a manager or a saved layout the columns start out empty, and what InsertWatchColumn
    // adds is then all there is.
    m_columns.clear();
    if (ITradeBusiWndManager* manager = GetManager())
        if (SListColCfg* config = manager->GetListColumnConfig(layoutPath.c_str()))
            m_columns = config->items;
    // The repo view shows the watch column only when its layout has one.
    if (m_mode != EBondListMode::Repo)
        InsertWatchColumn(m_columns);
}

void CBondHoldingsList::SetupListControl()
{
    // The module's header images are the shared header's sort marks.
    m_list->Header()->SetImageList(HeaderSortImages());
    // The key is 1 for a watched row and 0 for another. It is worked out from m_watched at the
    // time of the call, so a new watched list needs no new key, but a change of m_pinned does.
    m_list->SetSortKey([this](int row) { return RowWatched(m_model->TableRow(row)) ? 1 : 0; }, m_pinned);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", true);
    m_list->SetSortable(true);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    // A layout may lack either column, so both indexes are reset before the search. -1 matches no
    // cell, because CellText turns negative columns away first.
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
    m_model->Reset({}, static_cast<int>(m_columns.size()));
}

void CBondHoldingsList::SetHoldingsTable(CTextTable* table)
{
    m_table = table;
    // The names are kept by table row and would land on the wrong securities if they outlived
    // their table.
    m_names.clear();
    m_model->Reset({}, static_cast<int>(m_columns.size()));
    if (m_list != nullptr)
        m_list->RemoveAllHyperlinks();
}

void CBondHoldingsList::UpdateTotalMarketValue()
{
    // Adds up mktval over the rows with moneytype "0" and mtkcalflag "1": of 1000, 500 and 300,
    // where the last has another flag, the total is 1500. A null table gives 0.
    m_totalMarketValue = 0.0;
    for (int row = kFirstRow; m_table != nullptr && row < m_table->GetRowCount(); ++row)
        if (plat::EqualsNoCase(TableText(row, "moneytype"), "0") &&
            plat::EqualsNoCase(TableText(row, "mtkcalflag"), "1"))
            m_totalMarketValue += std::atof(TableText(row, "mktval").c_str());
}

void CBondHoldingsList::Fill()
{
    if (m_list == nullptr || m_table == nullptr)
        return;
    // The sum has to be ready before the cells are read, because GetTotalAssets hands it to the
    // helper that works out their text.
    if (m_mode == EBondListMode::Trade)
        UpdateTotalMarketValue();
    std::vector<int> rows;
    for (int row = kFirstRow; row < m_table->GetRowCount(); ++row)
        rows.push_back(row);
    m_model->Reset(rows, static_cast<int>(m_columns.size()));
    // The loop takes shown row n to be rows[n], that is table row n + 1, so it must run before a
    // sort reorders the rows.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        COLORREF text = kBlack;
        if (m_mode == EBondListMode::Trade) {
            const double income = std::atof(TableText(rows[static_cast<std::size_t>(row)], "proincome").c_str());
            // atof gives 0 for an empty or unreadable income, which therefore stays black like a
            // true zero.
            text = income > 0 ? kProfitColour : income < 0 ? kLossColour : kBlack;
        }
        m_list->SetItemColor(row, kWhite, text);
    }
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    RefreshWatchMarks();
}

// Brings links, names and order into line with m_watched and the table. It runs after a fill and
// after a new watched list, whichever answer comes last.
void CBondHoldingsList::RefreshWatchMarks()
{
    if (m_list == nullptr)
        return;
    // The links are placed by shown row, so the old ones go before new ones are added for the
    // present order.
    m_list->RemoveAllHyperlinks();
    std::vector<int> tableRows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int tableRow = m_model->TableRow(row);
        tableRows.push_back(tableRow);
        if (m_watchColumn >= 0 && IsDataRow(tableRow)) {
            const bool watched = RowWatched(tableRow);
            m_list->AddCellHyperlink(row, m_watchColumn,
                                     {watched ? kWatchedMark : kUnwatchedMark, watched ? kProfitColour : kLossColour,
                                      ::WM_LISTCTRL_STK_INTEREST, false});
        }
    }
    if (m_table != nullptr)
        lumeno::FillSecurityNameColumn(*m_table, tableRows, m_names, GetManager());
    // Names and watch marks can both decide the order, so the sort waits until they are up to
    // date.
    m_list->SortItems();
    // The changed texts live in m_names and m_watched, outside the model, so the model has to be
    // told that its cells read differently now.
    m_model->CellsChanged();
}

void CBondHoldingsList::OnStockInterestList(std::span<const BYTE> data)
{
    std::optional<std::vector<STradeStockInterestItem>> items = ReadStockInterestList(data);
    if (!items)
        return;
    // Replaced as a whole and not merged, so a security dropped on the server loses its mark here
    // too.
    m_watched = std::move(*items);
    RefreshWatchMarks();
}

void CBondHoldingsList::OnStockInterestUpdated(std::span<const BYTE> data)
{
    if (const std::optional<std::string> refusal = WatchUpdateRefusal(data)) {
        const std::string text = plat::GbkToUtf8(*refusal);
        std::string shown = text;
        if (m_mode != EBondListMode::Repo) {
            std::int32_t code = 0;
            // The code is the first four bytes of the answer, copied because they need not be
            // aligned. This relies on a refusal being reported just for data at least that long.
            std::memcpy(&code, data.data(), sizeof code);
            shown = "修改关注股票发生错误,错误码:" + std::to_string(code) + ",信息:" + text + "。";
        }
        (void)plat::MessageBox(GetSafeHwnd(), shown, "提示", MB_ICONINFORMATION);
        return;
    }
    // The list is asked for again instead of being changed here, so the marks show what the server
    // holds.
    m_requests.RequestStockInterestList();
}

void CBondHoldingsList::ToggleWatch(int row, int column)
{
    // The numbers come from a message and are checked first. Without the last test a column of -1
    // would match a missing watch column, which is also -1.
    if (row < 0 || row >= m_model->rowCount() || column != m_watchColumn || m_watchColumn < 0)
        return;
    const int tableRow = m_model->TableRow(row);
    if (!IsDataRow(tableRow))
        return;
    const STradeStockInterestItem item(TableText(tableRow, "stkcode"), TableText(tableRow, "market"));
    m_requests.UpdateStockInterest({&item, 1}, RowWatched(tableRow) ? kWatchFlagRemove : kWatchFlagAdd);
}

void CBondHoldingsList::OnDoubleClick(int row)
{
    if (m_mode == EBondListMode::Repo || row < 0 || row >= m_model->rowCount() || !onRowChosen)
        return;
    // The form gets the table row, since it reads the table itself and the shown row depends on
    // the sorting.
    onRowChosen(m_model->TableRow(row));
}

std::vector<std::pair<int, std::string>> CBondHoldingsList::ContextMenuEntries() const
{
    // The pin entry names what choosing it will do, so its text is the opposite of the present
    // state.
    return {{kCommandPinWatched, m_pinned ? "取消置顶关注股票" : "置顶关注股票"},
            {kCommandExport, "输出"},
            {0, ""},
            {kCommandRefresh, "刷新"}};
}

void CBondHoldingsList::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    for (const auto& [command, text] : ContextMenuEntries()) {
        if (command == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(text))->setData(command);
    }
    // exec waits for the choice and gives null when the menu is closed without one. The action
    // belongs to the menu, so its command is read while the menu still exists.
    if (const QAction* chosen = menu.exec(m_list->mapToGlobal(point)))
        RunCommand(chosen->data().toInt());
}

BOOL CBondHoldingsList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command's number; the high word can carry a notification code and is cut
    // off.
    const int command = LOWORD(wParam);
    switch (command) {
    case kCommandPinWatched:
    case kCommandExport:
    case kCommandRefresh: RunCommand(command); return TRUE;
    default: return CWidgetWnd::OnCommand(wParam, lParam);
    }
}

void CBondHoldingsList::RunCommand(int command)
{
    switch (command) {
    case kCommandPinWatched:
        m_pinned = !m_pinned;
        if (m_list != nullptr) {
            // The key is set again because the list was given the earlier value of m_pinned.
            m_list->SetSortKey([this](int row) { return RowWatched(m_model->TableRow(row)) ? 1 : 0; }, m_pinned);
            m_list->SortItems();
        }
        break;
    case kCommandExport:
        if (ITradeBusiWndManager* manager = GetManager(); manager != nullptr && m_table != nullptr)
            manager->ExportListCtrl(m_mode == EBondListMode::Trade ? "股份汇总查询" : "标准券查询", GetSafeHwnd(), 0);
        break;
    case kCommandRefresh:
        if (onRefresh)
            onRefresh();
        break;
    default: break;
    }
}

const char* CBondHoldingsList::GetShareholderCode(const char* market, std::int64_t customerId)
{
    ITradeBusiWndManager* manager = GetManager();
    // The text is kept in a member because a bare pointer goes back to the caller. It holds until
    // the next call, which overwrites it.
    m_shareholderCode =
        ShareholderCodeOf(manager != nullptr ? manager->GetCurrentAccount() : nullptr, market, customerId);
    return m_shareholderCode.c_str();
}

ITradeBusiWndManager* CBondHoldingsList::GetManager()
{
    return PluginManager();
}

std::string CBondHoldingsList::ShownText(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return CellText(m_model->TableRow(row), column);
}

std::string CBondHoldingsList::CellText(int tableRow, int column)
{
    // The manager is tested here once, and the uses of it below and in PledgeCellText rely on
    // that.
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || !IsDataRow(tableRow) || GetManager() == nullptr)
        return {};
    if (column == m_watchColumn)
        return RowWatched(tableRow) ? kWatchedMark : kUnwatchedMark;
    // Until a name has been filled in for the row, the cell falls through to the table's own
    // value.
    if (column == m_nameColumn) {
        const auto name = m_names.find(tableRow);
        if (name != m_names.end())
            return name->second;
    }
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    // A layout column the answer does not carry shows the layout's default text.
    const bool hasColumn = m_table->GetColumnIndex(item.key) >= 0;
    const std::string value = hasColumn ? TableText(tableRow, item.key.c_str()) : item.defaultText;
    if (item.key == "bsflag") {
        const char* name = GetManager()->GetBsFlagName(value.c_str());
        return name != nullptr ? name : value;
    }
    // The pledge and repo lists translate a few codes and show the rest as it came. The holding
    // helper serves the Trade list alone.
    if (m_mode != EBondListMode::Trade)
        return PledgeCellText(item, value);
    // A computed field goes on to the helper even when the answer lacks its column, because its
    // text is not taken from there.
    if (!hasColumn && !IsComputedField(item.key))
        return value;
    return GetHoldingCellText(this, tableRow, column, kBondCellStyle);
}

std::string CBondHoldingsList::PledgeCellText(const SListColItem& item, const std::string& value)
{
    ITradeBusiWndManager* manager = GetManager();
    if (item.key == "stktype")
        return lumeno::RepoTypeName(value);
    if (item.key == "moneytype")
        return manager->GetCurrencyName(value.empty() ? '\0' : value[0]);
    if (item.key == "market") {
        std::string name;
        // An empty value is looked up as '\0', as indexing its first character would find nothing
        // to read. A market that is not found leaves the cell blank.
        return manager->GetMarketName(value.empty() ? '\0' : value[0], &name) ? name : std::string();
    }
    return value;
}

bool CBondHoldingsList::RowWatched(int tableRow) const
{
    // The row is checked first, so a row outside the table counts as not watched.
    return IsDataRow(tableRow) && IsWatched(m_watched, TableText(tableRow, "market"), TableText(tableRow, "stkcode"));
}

bool CBondHoldingsList::IsDataRow(int tableRow) const
{
    return m_table != nullptr && tableRow >= kFirstRow && tableRow < m_table->GetRowCount();
}

std::string CBondHoldingsList::TableText(int tableRow, const char* column) const
{
    // A missing table or value becomes empty text, because a std::string must not be built from
    // null.
    const char* value = m_table != nullptr ? m_table->GetValue(tableRow, column) : nullptr;
    return value != nullptr ? value : "";
}
