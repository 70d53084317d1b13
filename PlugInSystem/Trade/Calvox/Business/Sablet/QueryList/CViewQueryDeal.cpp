/*
 * Supplies the form, request fields, row filter and cell texts for the 410512 query of today's
 * trades, while the base view sends it and fills the list.
 */
#include "Business/Sablet/QueryList/CViewQueryDeal.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/AsciiCase.h"

const SQueryListForm CViewQueryDeal::kForm = {
    .formId = 1008,
    .listId = 1015,
    .function = "410512",
    .menuPath = "\\股票\\查询\\当日成交",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = true,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1015,
    .exportCommand = 32781,
    .refreshCommand = 32782,
    .exportTitle = "当日成交查询",
    .timeoutText = "请求当日成交信息超时！",
    .errorPrefix = "查询当日成交已提交，证券系统返回的原因：",
};

void CViewQueryDeal::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t)
{
    AddFields(request,
              {{"fundid", ""}, {"market", ""}, {"secuid", ""}, {"stkcode", ""}, {"ordersno", ""}, {"bankcode", ""}});
    AddPageFields(request);
    request.AddField("qryoperway", "");
}

// Only rows whose matchtype is "0" are listed; an empty matchtype is hidden too.
bool CViewQueryDeal::IsListed(int row) const
{
    // Cancellations and refusals are listed among the orders, not here.
    return plat::EqualsNoCase(Text(row, "matchtype"), "0");
}

std::string CViewQueryDeal::FormatCell(int row, const std::string& field, std::string_view value) const
{
    // The status column ignores its own value and is worked out from matchtype. It has to be
    // tested first, before TradeCell or the raw value could answer for it.
    if (field == "orderstatus")
        return DealMatchStatus(Text(row, "matchtype"));
    if (std::optional<std::string> text = TradeCell(row, field, value))
        return *std::move(text);
    return std::string(value);
}

void CViewQueryDeal::OnShown()
{
    // The old trades go at once: the new query may take a while.
    ClearList();
    // If this query fails, the list stays without the earlier trades, because they are already
    // cleared.
    Refresh();
}
