/*
 * Queries past orders over a date range with 411511, using the shared order helpers for the
 * request fields and the cell texts.
 */
#include "Business/Sablet/QueryList/CViewQueryOrderHistory.h"

#include "Business/Sablet/QueryList/OrderRows.h"

const SQueryListForm CViewQueryOrderHistory::kForm = {
    .formId = 1010,
    .listId = 1014,
    .function = "411511",
    .menuPath = "\\股票\\查询\\历史委托",
    .layout = EQueryLayout::B,
    .ownerDrawnButtons = true,
    .datePickers = true,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "历史委托查询",
    .timeoutText = "请求历史委托信息超时！",
    .errorPrefix = "查询历史委托已提交，证券系统返回的原因：",
};

void CViewQueryOrderHistory::AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId)
{
    AddDateRangeFields(request, dates, fundId);
    // The cursor tells which page to ask for, and the dates and account are added again for each
    // page.
    AddOrderHistoryFields(request, m_cursor);
}

std::string CViewQueryOrderHistory::FormatCell(int, const std::string& field, std::string_view value) const
{
    // History differs from today's list in its options: cancelFlagText is off and eightDigitTime
    // is on. A field that OrderCell does not format keeps its received value.
    if (std::optional<std::string> text =
            OrderCell(Manager(), field, value, {.cancelFlagText = false, .eightDigitTime = true}))
        return *std::move(text);
    return std::string(value);
}
