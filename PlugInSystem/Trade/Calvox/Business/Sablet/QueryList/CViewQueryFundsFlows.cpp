/*
 * Asks for today's fund flows with 410523, formats the currency cells and colours each row by its
 * fundeffect.
 */
#include "Business/Sablet/QueryList/CViewQueryFundsFlows.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Request/CRequestTable.h"

const SQueryListForm CViewQueryFundsFlows::kForm = {
    .formId = 1059,
    .listId = 1059,
    .function = "410523",
    .menuPath = "\\股票\\查询\\当日资金流水",
    .layout = EQueryLayout::C,
    .ownerDrawnButtons = false,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "当日资金流水",
    .timeoutText = "请求当日资金流水信息超时！",
    .errorPrefix = "查询当日资金流水已提交，证券系统返回的原因：",
};

void CViewQueryFundsFlows::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t fundId)
{
    // The account number is sent as plain decimal text.
    request.AddField("fundid", std::to_string(fundId));
    AddPageFields(request);
}

std::string CViewQueryFundsFlows::FormatCell(int, const std::string& field, std::string_view value) const
{
    // Only fields that CurrencyCell knows are reworded; all others are shown as received.
    if (std::optional<std::string> text = CurrencyCell(field, value))
        return *std::move(text);
    return std::string(value);
}

COLORREF CViewQueryFundsFlows::RowTextColour(int row) const
{
    // The colour is read from the table row itself, without first checking for a fundeffect column
    // as the delivery list does.
    return FundEffectColour(Text(row, "fundeffect"));
}
