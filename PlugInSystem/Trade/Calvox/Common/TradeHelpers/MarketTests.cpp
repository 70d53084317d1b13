/*
 * Answers questions about markets, security codes and answer tables from the texts alone, keeping
 * no state. The market and code tests look at leading characters or compare the whole text. The
 * table tests share HasDataRows and Cell, so a null table, one with titles alone or a null cell
 * ends in false. IsInDateRange takes the server's date from the plug-in's manager once and puts
 * each row to RowHoldsDate until one matches.
 */
#include "Common/TradeHelpers/MarketTests.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int kFirstRow = 1;

bool HasDataRows(const CTextTable* table)
{
    return table != nullptr && table->GetRowCount() > kFirstRow;
}

// The view owns no bytes: it must not outlive the table's text. A null cell reads as empty,
// because a string_view must not be built from a null pointer.
std::string_view Cell(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

template <std::size_t N> bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& choices)
{
    return std::find(choices.begin(), choices.end(), text) != choices.end();
}

}  // namespace

BOOL IsShanghaiMarket(std::string_view market)
{
    return !market.empty() && (market[0] == '1' || market[0] == '3') ? TRUE : FALSE;
}

// Compares the whole text, where IsShanghaiMarket looks at the first character: "3" gives '2',
// while an empty or longer text falls through to '0'.
char MoneyTypeOfMarket(std::string_view market)
{
    if (market == "2")
        return '1';
    if (market == "3")
        return '2';
    return '0';
}

BOOL CheckMarketAccountType(std::string_view market, std::string_view level, std::string_view)
{
    if (market.empty() || level.empty() || !IsShanghaiMarket(market))
        return FALSE;
    return level[0] == '0' || level[0] == 'U' ? TRUE : FALSE;
}

BOOL IsSpecialStockType(std::string_view stktype)
{
    static constexpr std::array<std::string_view, 6> kTypes{"1", "2", "3", "4", "36", "37"};
    return IsOneOf(stktype, kTypes) ? TRUE : FALSE;
}

// substr shortens its piece when the code has fewer than three characters, so a short or empty
// code compares unequal instead of throwing.
BOOL IsCode180(std::string_view code)
{
    return code.substr(0, 3) == "180" ? TRUE : FALSE;
}

BOOL IsCode508(std::string_view code)
{
    return code.substr(0, 3) == "508" ? TRUE : FALSE;
}

bool IsInDateRange(const CTextTable* table)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (!HasDataRows(table) || manager == nullptr)
        return false;
    // If the manager leaves the date at 0, no row can match, since RowHoldsDate wants a positive
    // start that is not after the date.
    int date = 0;
    int time = 0;
    manager->GetServerDateTime(&date, &time);
    for (int row = kFirstRow; row < table->GetRowCount(); ++row)
        if (RowHoldsDate(*table, row, date))
            return true;
    return false;
}

// Both ends are included: 20240105 to 20240109 holds 20240105 and 20240109. A date cell without
// digits reads as 0 and fails the test for positive values.
bool RowHoldsDate(const CTextTable& table, int row, int date)
{
    // atoi needs a terminating null, which a string_view does not promise, hence the copy.
    const int start = std::atoi(std::string(Cell(table, row, "startdate")).c_str());
    const int end = std::atoi(std::string(Cell(table, row, "enddate")).c_str());
    return start > 0 && end > 0 && start <= date && date <= end;
}

bool HasOpenBusiStatus(const CTextTable* table)
{
    if (!HasDataRows(table) || PluginManager() == nullptr)
        return false;
    for (int row = kFirstRow; row < table->GetRowCount(); ++row) {
        const std::string_view status = Cell(*table, row, "busistatus");
        if (plat::EqualsNoCase(status, "0") || plat::EqualsNoCase(status, "7") || plat::EqualsNoCase(status, "07"))
            return true;
    }
    return false;
}

bool IsStarGrowthTier(const CTextTable* table)
{
    static constexpr std::array<std::string_view, 4> kTiers{"i", "k", "j", "l"};
    // The row test must come first: it ensures that row 1 exists before its cell is read.
    return HasDataRows(table) && IsOneOf(Cell(*table, kFirstRow, "stkattr"), kTiers);
}
