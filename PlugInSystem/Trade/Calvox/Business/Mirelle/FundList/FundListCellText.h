#pragma once

// The texts of the fund lists' cells, for the list as it paints and for the export alike:
// row 0 is the header (the column's title), rows 1 .. n are answer rows, and the column is an
// index into the window's column records. Raw codes of the counter system become readable
// texts here: dictionaries of the central plug-in, fixed code tables, times, computed net
// values, company names and deal states. No function reports an error: what cannot be shown
// is an empty text, the column's default text or the raw value. UI thread.
#include <optional>
#include <string>
#include <string_view>

class CTextTable;
class IFundDataOutput;

// The list windows' shared cell text. A window that is null gives the empty text.
[[nodiscard]] std::string GetFundListCellText(const IFundDataOutput* view, int row, int col);

// A holding's floating gain (浮动盈亏, the column "totalprofitqty") of a row of the shares answer:
// ofbal x (nav - currentcost), as money with two decimals; every list of holdings shows this one
// figure, whether or not the answer carries the column. Nothing for a table without "ofbal" and
// "nav" (not a holdings answer).
[[nodiscard]] std::optional<double> FundHoldingProfit(const CTextTable& shares, int row);
[[nodiscard]] std::string FundHoldingProfitText(double profit);
// The money and share figures of the OTC fund orders and trades (委托金额, 委托份额, 成交金额,
// 成交份额: the keys "orderamt", "orderqty", "matchamt" and "matchqty") are shown with two
// decimals whatever the counter wrote ("0", "0.00" and "0.0" are one figure); a value that is
// no number is shown as it came.
[[nodiscard]] bool IsOtcFundFigureKey(std::string_view key);
[[nodiscard]] std::string OtcFundFigureText(const char* value);
// The export's cell function over the same text; the context is the IFundDataOutput.
[[nodiscard]] std::string FundListExportCell(void* context, int row, int col);
// '0' "普通成交", '1' "撤单成交", '2' "废单", '3' "内部撤单", '4' "撤单废单", any other
// "普通成交".
[[nodiscard]] std::string GetMatchTypeName(char matchType);
// The e-contract signing view's cells (its own deal flags).
[[nodiscard]] std::string GetECSignCellText(const IFundDataOutput* output, int row, int col);

// What the automatic investment plan view knows of its funds beside its tables; a code is null
// when the row has none.
class IFundPlanNames {
public:
    [[nodiscard]] virtual std::string TaAccountOf(const char* tacode) const = 0;
    [[nodiscard]] virtual std::string FundNameOf(const char* ofcode) const = 0;

protected:
    ~IFundPlanNames() = default;
};

// The automatic investment plan view's cells.
[[nodiscard]] std::string GetFundAIPCellText(const IFundDataOutput* view, const IFundPlanNames* names, int row,
                                             int col);

// The first row of table (from row 1) whose keyColumn equals code, ignoring case, gives its
// valueColumn; an empty text for a null code or no such row.
[[nodiscard]] std::string LookUpInTable(const CTextTable& table, const char* keyColumn, const char* code,
                                        const char* valueColumn);
