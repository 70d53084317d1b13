/*
 * Produces the text of a holdings list cell from the helper's column set and answer table.
 * GetHoldingCellText checks the position, answers row 0 from the column titles and passes data
 * rows to CellText, which computes a few fields and returns the others as the table holds them.
 * The result lands in one static string, so a caller that needs two cells at once must copy the
 * first.
 */
#include "Common/TradeHelpers/HoldingCellText.h"

#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFirstRow = 1;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double NumberOf(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? std::atof(value) : 0.0;
}

// A missing value becomes an empty text, so callers can index the first character or parse it
// without a null check.
const char* TextOf(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

std::string MarketName(char market)
{
    switch (market) {
    case '0':
    case '2':
    case 'S': return "深圳";
    case '1':
    case '3':
    case '5': return "上海";
    case '6':
    case '7': return "三板";
    case 'B': return "北京";
    default: return {};
    }
}

std::string CellText(IHoldDataHelper& holder, const CTextTable& table, int row, const std::string& field,
                     const SHoldingCellStyle& style)
{
    std::string cell = TextOf(table, row, field.c_str());
    if (field == "buycost") {
        // The quantity is cut to a whole number, and below 1 there is no division. A buycost of
        // 1000 for 300 shares gives "3.333".
        const int quantity = std::atoi(TextOf(table, row, "stkqty"));
        return quantity < 1 ? "0.000" : Format("%.03f", NumberOf(table, row, "buycost") / quantity);
    }
    if (field == "incomepercent") {
        const double cost = NumberOf(table, row, style.profitBaseField);
        const double last = NumberOf(table, row, "lastprice");
        // The ratio is scaled to hundredths of a percent and back: cost 10 and last price 10.5
        // give 500, shown as "5.00" with the default style.
        if (cost > 0.0)
            return Format("%0.2f", ((last - cost) / cost * 10000 + style.percentRounding) * 0.01);
        return style.noProfitBaseText != nullptr ? style.noProfitBaseText : cell;
    }
    if (field == "assetspercent") {
        const double total = holder.GetTotalAssets();
        const char* moneytype = TextOf(table, row, "moneytype");
        // The share is computed only for rows whose moneytype starts with '0' and for positive
        // total assets; otherwise the answer's own value stays.
        if (total > 0.0 && moneytype[0] == '0')
            return Format("%0.2f", NumberOf(table, row, "mktval") * 100 / total);
        return cell;
    }
    // A shareholder code already in the answer wins; only an empty one is looked up by market and
    // customer number.
    if (field == "secuid" && cell.empty()) {
        // The stock lists read the customer number as a 32-bit value, widened with its sign.
        const char* custid = TextOf(table, row, "custid");
        const std::int64_t customer =
            style.wideCustomerId ? std::atoll(custid) : static_cast<std::int64_t>(std::atoi(custid));
        const char* code = holder.GetShareholderCode(TextOf(table, row, "market"), customer);
        return code != nullptr ? code : "";
    }
    if (field == "market")
        return MarketName(TextOf(table, row, "market")[0]);
    return cell;
}

}  // namespace

const char* GetHoldingCellText(IHoldDataHelper* holder, int row, int column)
{
    return GetHoldingCellText(holder, row, column, SHoldingCellStyle{});
}

const char* GetHoldingCellText(IHoldDataHelper* holder, int row, int column, const SHoldingCellStyle& style)
{
    static std::string result;
    result.clear();
    const std::vector<SListColItem>* columns = holder != nullptr ? holder->GetColumnItems() : nullptr;
    if (columns == nullptr || column < 0 || column >= static_cast<int>(columns->size()))
        return result.c_str();
    const SListColItem& item = (*columns)[static_cast<std::size_t>(column)];
    // Titles come before the table is asked for, so the heading is available even when there is no
    // answer yet.
    if (row == 0) {
        result = item.title;
        return result.c_str();
    }
    const CTextTable* table = holder->GetHoldTable();
    if (table == nullptr || row < kFirstRow || row >= table->GetRowCount())
        return result.c_str();
    result = CellText(*holder, *table, row, item.key, style);
    return result.c_str();
}
