/*
 * Builds the 411513 request from the chosen dates and the fund account, and turns the returned
 * fields into cell texts.
 */
#include "Business/Sablet/QueryList/CViewQueryDealHistory.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Request/CRequestTable.h"

const SQueryListForm CViewQueryDealHistory::kForm = {
    .formId = 1011,
    .listId = 1027,
    .function = "411513",
    .menuPath = "\\股票\\查询\\历史成交",
    .layout = EQueryLayout::B,
    .ownerDrawnButtons = true,
    .datePickers = true,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1015,
    .exportCommand = 32781,
    .refreshCommand = 32782,
    .exportTitle = "历史成交查询",
    .timeoutText = "请求历史成交信息超时！",
    .errorPrefix = "查询历史成交已提交，证券系统返回的原因：",
};

void CViewQueryDealHistory::AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId)
{
    // The account and the date range go in together here, unlike today's trades, which send fundid
    // without a value and no dates.
    AddDateRangeFields(request, dates, fundId);
    AddFields(request, {{"market", ""}, {"secuid", ""}, {"stkcode", ""}, {"bankcode", ""}});
    AddPageFields(request);
}

std::string CViewQueryDealHistory::FormatCell(int row, const std::string& field, std::string_view value) const
{
    // TradeCell gives no text for a field it does not format, and that value is then shown as
    // received. No row is filtered by matchtype here.
    if (std::optional<std::string> text = TradeCell(row, field, value))
        return *std::move(text);
    return std::string(value);
}
