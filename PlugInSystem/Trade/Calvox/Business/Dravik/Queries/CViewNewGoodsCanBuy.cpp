/*
 * Sends a quota query and an issue query together and tells their answers apart by request id, in
 * whichever order they come. Quotas are kept in m_quotas, while the issue answer fills the list.
 * The two meet only in FormatCell, which looks up a row's quota by its market and stktype.
 */
#include "Business/Dravik/Queries/CViewNewGoodsCanBuy.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/IssueTypeText.h"

namespace {

constexpr const char* kRefusal = "查询新股信息已提交，证券系统返回的原因：\r\n";

}  // namespace

CViewNewGoodsCanBuy::CViewNewGoodsCanBuy() : CNewStockListView(kPath, {})
{
    // The quota request is matched first.
    AddRequestKind(&m_quotaId, "请求最大可申购额度信息超时！", kRefusal);
    AddRequestKind(&m_listId, "请求可申购新股信息超时！", kRefusal);
}

void CViewNewGoodsCanBuy::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (show)
        Refresh();
}

void CViewNewGoodsCanBuy::Refresh()
{
    (void)SendQuery(*newstock_queries::QuotaRequest(), &m_quotaId);
    (void)SendQuery(*newstock_queries::IssueListRequest(), &m_listId);
}

void CViewNewGoodsCanBuy::OnAnswer(const TradeEventRecord& record)
{
    // A member id of 0 means that no answer is awaited, so a record with id 0 would otherwise
    // match an idle query.
    if (record.requestId == 0)
        return;
    if (record.requestId == m_quotaId) {
        // Reset before parsing, so the query counts as answered even if the parse fails; m_quotas
        // then keeps its earlier values.
        m_quotaId = 0;
        CTextTable table(10);
        if (ParseAnswer(record, table, {"410610"}))
            subscribe_rules::TakeQuotas(table, m_quotas);
    } else if (record.requestId == m_listId) {
        m_listId = 0;
        if (TakeAnswer(record, "411549", false))
            FillList();
    }
}

bool CViewNewGoodsCanBuy::IsListed(int row) const
{
    // Only an exact "0" hides a row; an empty flag leaves it listed.
    return Value(row, "chkmktvalueflag") != "0";
}

std::string CViewNewGoodsCanBuy::FormatCell(int row, const std::string& field, const std::string& value) const
{
    if (field == "market")
        return MarketName(value);
    if (field == "quota")
        return std::to_string(subscribe_rules::QuotaOf(m_quotas, Value(row, "market"), Value(row, "stktype")));
    if (field == "issuetype")
        return GetIssueTypeText(value.empty() ? '\0' : value[0]);
    return value;
}

std::pair<COLORREF, COLORREF> CViewNewGoodsCanBuy::RowColours() const
{
    return {kButtonFace, kBlue};
}
