/*
 * Supplies the fund-flow statement's share of the common query list: its form description and
 * overrides for the request fields, row filter, cell texts and row colours. Nothing is kept here
 * between calls; each override works from its arguments and the current table or currency box.
 */
#include "Business/Sablet/QueryList/CViewQueryStatement.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Request/CRequestTable.h"

#include <cstdlib>

const SQueryListForm CViewQueryStatement::kForm = {
    .formId = 1016,
    .listId = 1023,
    .function = "411525",
    .menuPath = "\\股票\\查询\\资金流水",
    .layout = EQueryLayout::B,
    .ownerDrawnButtons = false,
    .datePickers = true,
    .currencyBox = true,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "对账单查询",
    .timeoutText = "请求资金流水信息超时！",
    .errorPrefix = "查询资金流水已提交，证券系统返回的原因：",
};

void CViewQueryStatement::AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId)
{
    AddDateRangeFields(request, dates, fundId);
    // moneytype goes out empty whatever the box says; the chosen currency is applied to the
    // received rows in IsListed.
    AddFields(request, {{"moneytype", ""}, {"printflag", "0"}});
    AddPageFields(request);
}

bool CViewQueryStatement::IsListed(int row) const
{
    return PassesCurrency(ChosenCurrency(), Text(row, "moneytype"));
}

std::string CViewQueryStatement::FormatCell(int row, const std::string& field, std::string_view value) const
{
    // CurrencyCell has the first say; only fields it declines reach the date rule, where "", "0"
    // and "00000000" all count as no date.
    if (std::optional<std::string> text = CurrencyCell(field, value))
        return *std::move(text);
    // Fees and interest carry no order date: their clearing date stands in.
    if (field == "orderdate" && (value.empty() || std::atol(std::string(value).c_str()) == 0))
        return Text(row, "cleardate");
    return std::string(value);
}

COLORREF CViewQueryStatement::RowTextColour(int row) const
{
    return FundEffectColour(Text(row, "fundeffect"));
}
