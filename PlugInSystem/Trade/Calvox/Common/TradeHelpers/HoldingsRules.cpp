/*
 * Decides which holdings an order view shows and what an export writes for them. The view's path
 * selects a family through HoldingsFamilyOf, ListedHoldingRows filters the table by market and
 * that family, and ExportHoldingCellText takes the table's own row numbers and checks the family
 * again. AddWatchColumn is separate and depends on the path alone. Paths are compared whole, so a
 * renamed menu entry silently falls back to all holdings or loses its watch column.
 */
#include "Common/TradeHelpers/HoldingsRules.h"

#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::string_view kConversionPath = "\\股票\\其他业务\\转股回售";
constexpr std::string_view kWarrantPath = "\\股票\\其他业务\\权证行权";

constexpr std::string_view kOrderPaths[] = {
    "\\股票\\买入",
    "\\股票\\卖出",
    "\\股票\\批量委托\\单账户批量买入",
    "\\股票\\批量委托\\单账户批量卖出",
    "\\股票\\市价买入",
    "\\股票\\市价卖出",
    "\\股票\\对买对卖",
    "\\股票\\盘后定价委托\\盘后固定价格买入",
    "\\股票\\盘后定价委托\\盘后固定价格卖出",
    "\\股票\\创业板盘后定价买入",
    "\\股票\\创业板盘后定价卖出",
};

std::string_view Text(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

bool IsListedMarket(std::string_view market)
{
    // The length test comes first: an empty market has no first character to read, and a longer
    // text such as "12" is no match.
    return market.size() == 1 && std::string_view("0123B").find(market[0]) != std::string_view::npos;
}

std::string FormatNumber(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double Number(const CTextTable& table, int row, const char* column)
{
    // atof needs a terminating zero, which a view does not promise, hence the copy.
    return std::atof(std::string(Text(table, row, column)).c_str());
}

}  // namespace

EHoldingsFamily HoldingsFamilyOf(std::string_view ownerPath)
{
    if (ownerPath == kConversionPath)
        return EHoldingsFamily::Bonds;
    if (ownerPath == kWarrantPath)
        return EHoldingsFamily::Warrants;
    return EHoldingsFamily::All;
}

bool BelongsToFamily(EHoldingsFamily family, std::string_view stktype)
{
    // A type counts only as a single character from the list, so an empty or two-character stktype
    // belongs to neither bonds nor warrants.
    const auto oneOf = [&stktype](std::string_view types) {
        return stktype.size() == 1 && types.find(stktype[0]) != std::string_view::npos;
    };
    switch (family) {
    case EHoldingsFamily::Bonds: return oneOf("123689ABC");
    case EHoldingsFamily::Warrants: return oneOf("NQ");
    case EHoldingsFamily::All: return true;
    }
    return false;
}

std::vector<int> ListedHoldingRows(const CTextTable& table, EHoldingsFamily family)
{
    std::vector<int> rows;
    // Data rows start at 1. The result holds table row numbers, not positions in the filtered
    // list, so they can go straight into GetValue or the export.
    for (int row = 1; row < table.GetRowCount(); ++row) {
        if (IsListedMarket(Text(table, row, "market")) && BelongsToFamily(family, Text(table, row, "stktype")))
            rows.push_back(row);
    }
    return rows;
}

void AddWatchColumn(std::vector<SListColItem>& columns, std::string_view ownerPath)
{
    if (std::find(std::begin(kOrderPaths), std::end(kOrderPaths), ownerPath) == std::end(kOrderPaths))
        return;
    InsertWatchColumn(columns);
}

std::string ExportHoldingCellText(IHoldDataHelper& holder, EHoldingsFamily family, int row, int column)
{
    const std::vector<SListColItem>* columns = holder.GetColumnItems();
    const CTextTable* table = holder.GetHoldTable();
    if (columns == nullptr || column < 0 || column >= static_cast<int>(columns->size()))
        return {};
    const SListColItem& item = (*columns)[static_cast<std::size_t>(column)];
    // The title needs neither the table nor the family, so a heading is exported even without an
    // answer.
    if (row == 0)
        return item.title;
    // The family is tested here but the market is not; rows outside the listed markets are left
    // out only by going through ListedHoldingRows.
    if (table == nullptr || row < 1 || row >= table->GetRowCount() ||
        !BelongsToFamily(family, Text(*table, row, "stktype")))
        return {};
    const std::string& field = item.key;
    if (field == "buycost") {
        // The quantity keeps its fraction here, but anything below 1 still gives "0.000" instead
        // of a division.
        const double quantity = Number(*table, row, "stkqty");
        return quantity < 1 ? "0.000" : FormatNumber("%.03f", Number(*table, row, "buycost") / quantity);
    }
    if (field == "incomepercent") {
        const double profit = Number(*table, row, "profitprice");
        // A zero, negative or missing profitprice cannot serve as a divisor. With profitprice 8
        // and lastprice 10 the cell reads "25.00".
        if (profit <= 0.0)
            return "-- --";
        return FormatNumber("%0.2f", (Number(*table, row, "lastprice") - profit) / profit * 100);
    }
    if (field == "assetspercent") {
        const double total = holder.GetTotalAssets();
        // When the condition fails, control runs on to the last line and the answer's own value is
        // exported.
        if (Text(*table, row, "moneytype") == "0" && total > 0.0)
            return FormatNumber("%0.2f", Number(*table, row, "mktval") * 100 / total);
    }
    if (field == "secuid") {
        // The code is looked up whatever the answer's secuid holds; the temporary strings live
        // until the call has returned.
        const char* code = holder.GetShareholderCode(std::string(Text(*table, row, "market")).c_str(),
                                                     std::atoll(std::string(Text(*table, row, "custid")).c_str()));
        return code != nullptr ? code : "";
    }
    return std::string(Text(*table, row, field.c_str()));
}
