/*
 * Describes the trade summary's form and handles its single answer. OnQueryAnswer parses the
 * answer into m_table and fills the list, which then goes through IsListed for its rows and
 * FormatCell for its texts. The request's filter fields are all left empty.
 */
#include "Business/Sablet/QueryList/CViewQuerySummary.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"

const SQueryListForm CViewQuerySummary::kForm = {
    .formId = 1060,
    .listId = 1015,
    .function = "410516",
    .menuPath = "\\股票\\查询\\成交汇总查询",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = true,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "刷新",
    .menuId = 1015,
    .exportCommand = 32781,
    .refreshCommand = 32782,
    .exportTitle = "成交汇总查询",
    .timeoutText = "请求成交汇总信息超时！",
    .errorPrefix = "请求成交汇总信息已提交，证券系统返回的原因：",
};

void CViewQuerySummary::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t)
{
    AddFields(request, {{"market", ""}, {"fundid", ""}, {"stkcode", ""}, {"bankcode", ""}});
}

bool CViewQuerySummary::IsListed(int) const
{
    // The row number plays no part: the whole table is listed or none of it.
    return TableHasColumn("market");
}

std::string CViewQuerySummary::FormatCell(int row, const std::string& field, std::string_view value) const
{
    if (field == "matchtype")
        return SummaryMatchType(value);
    // The remark column stays blank whatever the server sent.
    if (field == "remark")
        return {};
    if (field == "bsflag")
        return *TradeCell(row, field, value);
    return std::string(value);
}

void CViewQuerySummary::OnQueryAnswer(const TradeEventRecord& record)
{
    std::string function;
    // The list is refilled only if parsing succeeds and the answer names this form's function,
    // compared without regard to case.
    if (Manager()->ParseAnswer(record.data, &function, m_table.get(), FALSE) &&
        plat::EqualsNoCase(function, Form().function)) {
        FillList();
    }
    // Reset after a failed parse too, so the finished query does not stay marked as pending.
    m_requestId = 0;
}
