/*
 * Queries the subscription quotas at each showing and puts the answer into the list. Refresh sends
 * a single unpaged request and keeps its id in m_quotaId, by which OnAnswer recognises the reply.
 */
#include "Business/Dravik/Queries/CViewQueryNewGoodsLimit.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"

CViewQueryNewGoodsLimit::CViewQueryNewGoodsLimit()
    : CNewStockListView(kPath, {.listId = kList, .resortOnFill = true, .fillsNames = false})
{
    AddRequestKind(&m_quotaId, "请求最大可申购额度信息超时！", "查询新股额度信息已提交，证券系统返回的原因：\r\n");
}

void CViewQueryNewGoodsLimit::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (show)
        Refresh();
}

void CViewQueryNewGoodsLimit::Refresh()
{
    (void)SendQuery(*newstock_queries::QuotaRequest(), &m_quotaId);
}

void CViewQueryNewGoodsLimit::OnAnswer(const TradeEventRecord& record)
{
    // The test for 0 matters because m_quotaId is 0 while nothing is pending, and a record without
    // an id would otherwise match it.
    if (record.requestId == 0 || record.requestId != m_quotaId)
        return;
    m_quotaId = 0;
    if (TakeAnswer(record, "410610", false))
        FillList();
}

std::string CViewQueryNewGoodsLimit::FormatCell(int, const std::string& field, const std::string& value) const
{
    // An empty market stays empty instead of being looked up as a code.
    return field == "market" && !value.empty() ? MarketName(value) : value;
}

std::pair<COLORREF, COLORREF> CViewQueryNewGoodsLimit::RowColours() const
{
    return {kButtonFace, kBlue};
}
