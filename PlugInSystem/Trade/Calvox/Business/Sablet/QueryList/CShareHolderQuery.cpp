/*
 * Supplies the form, request fields, cell texts and colour of the shareholder list; CQueryListView
 * does the sending, paging and listing.
 */
#include "Business/Sablet/QueryList/CShareHolderQuery.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CRequestTable.h"

const SQueryListForm CShareHolderQuery::kForm = {
    .formId = 1019,
    .listId = 1036,
    .function = "410501",
    .menuPath = "\\股票\\股东列表",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = false,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "股东列表查询",
    .timeoutText = "请求股东列表信息超时！",
    .errorPrefix = "查询股东列表已提交，证券系统返回的原因：",
};

// The query's own fields come first and the paging fields last, all in one row that the frame
// ends.
void CShareHolderQuery::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t fundId)
{
    AddFields(request, {{"fundid", std::to_string(fundId)}, {"market", ""}, {"secuid", ""}});
    AddPageFields(request);
}

std::string CShareHolderQuery::FormatCell(int row, const std::string& field, std::string_view value) const
{
    // The mark becomes part of the cell's text when secuseq is 0, so exports through
    // CellTextCallback carry it too.
    if (field == "secuid" && Text(row, "secuseq") == "0")
        return std::string(value) + kMainMark;
    // A market without a known name falls through and shows its code as received.
    if (field == "market") {
        std::string name;
        ITradeBusiWndManager* manager = Manager();
        if (manager != nullptr && !value.empty() && manager->GetMarketName(value[0], &name))
            return name;
    }
    return std::string(value);
}

COLORREF CShareHolderQuery::RowTextColour(int) const
{
    return kBlue;
}
