/*
 * Shows tender-offer orders as a bare list on top of CQueryListView. The request asks for today's
 * orders, IsListed keeps the rows whose bsflag marks a tender offer, and FormatCell supplies the
 * cell texts. Because rows are filtered and can be sorted, a position on screen is not a table
 * row; ExportCell has to translate between them.
 */
#include "Business/Sablet/QueryList/CDataListView.h"

#include "Business/Sablet/QueryList/OrderRows.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Utility/PluginGlobals.h"

#include <QWidget>

const SQueryListForm CDataListView::kForm = {
    .formId = 1065,
    .listId = 1065,
    .function = "410510",
    // The tender offers are today's orders: they take that list's column layout.
    .menuPath = "\\股票\\查询\\当日委托",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = true,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1016,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "要约委托查询",
    .timeoutText = "查询当日委托超时！",
    .errorPrefix = "查询要约委托超时，证券系统返回的原因：",
};

CDataListView::CDataListView(std::string menuPath) : CQueryListView(kForm), m_menuPath(std::move(menuPath)) {}

BOOL CDataListView::Create(IView* host)
{
    if (!CQueryListView::Create(host))
        return FALSE;
    // The form has the list only.
    for (const int id : {kForm.queryButtonId, kForm.outputButtonId, kForm.countId})
        if (QWidget* control = GetDlgItem(id))
            control->hide();
    // The query button is hidden, so the refresh is called from here.
    Refresh();
    return TRUE;
}

void CDataListView::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t)
{
    AddTodaysOrderFields(request, m_cursor);
}

bool CDataListView::IsListed(int row) const
{
    return IsTenderOfferFlag(Text(row, "bsflag"));
}

// OrderCell gives no text for fields it does not format; those show the raw value.
std::string CDataListView::FormatCell(int, const std::string& field, std::string_view value) const
{
    if (std::optional<std::string> text = OrderCell(Manager(), field, value, {}))
        return *std::move(text);
    return std::string(value);
}

COLORREF CDataListView::RowTextColour(int) const
{
    return kBlack;
}

// Without a login record for the current account, no page is requested.
void CDataListView::SendQueryPage()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager != nullptr && HasLoginRecord(manager->GetCurrentAccount()))
        CQueryListView::SendQueryPage();
}

void CDataListView::OnSize(UINT type, int cx, int cy)
{
    CQueryListView::OnSize(type, cx, cy);
    if (List() == nullptr)
        return;
    const int dpi = PluginDpi();
    const int inset = dpi * 2 / 96;
    const int right = dpi * 3 / 96;
    // The second QPoint is the last pixel inside the rectangle, hence the - 1. At 96 dpi and a
    // width of 400 the list covers columns 2 to 396, leaving 3 free on the right.
    List()->setGeometry(QRect(QPoint(inset, inset), QPoint(cx - right - 1, cy - 1)));
}

void CDataListView::ExportRows()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr || List() == nullptr)
        return;
    (void)manager->ExportData(kForm.exportTitle, List()->GetItemCount() + 1, static_cast<int>(Columns().size()),
                              &CDataListView::ExportCell, this);
}

std::string CDataListView::ExportCell(void* context, int row, int column)
{
    // Row r of the export is the r-th row the list shows, so a sorted list exports sorted.
    const auto* view = static_cast<const CDataListView*>(context);
    CMgListCtrlBase* list = view->List();
    if (list == nullptr || row < 0 || row > list->GetItemCount())
        return {};
    if (row == 0)
        return view->CellTextCallback(0, column);
    const std::vector<int> rows = view->ListedRows();
    // Two steps lead to the table row: RowAt turns the shown position into an item index, and
    // ListedRows turns that into a table row. Results below 1 are refused because row 0 holds the
    // headings.
    const int item = list->RowAt(row - 1);
    if (item < 0 || item >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(item)] < 1)
        return {};
    return view->CellTextCallback(rows[static_cast<std::size_t>(item)], column);
}
