/*
 * Binds the batch cancel list to one of two queries of OTC fund orders, chosen once by the menu
 * path given at construction. Refresh empties the list, sends the query and points m_current at
 * that query's table; the matching answer handler then lists its rows. Cell texts, the
 * confirmation and the cancel request all read that same table by row number. Fund company names
 * come from a separate request, whose answer only repaints.
 */
#include "Business/Mirelle/FundCancel/CCancelOrderWnd.h"

#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <QLabel>
#include <QPushButton>

// menuPath is moved into the base first, so the flags read GetMenuPath() instead. m_known uses
// m_coolingOff and so depends on being declared after it.
CCancelOrderWnd::CCancelOrderWnd(std::string menuPath)
    : CFundBatchCancelList(std::move(menuPath), {kList, kCount, kRefresh, kOutput}, {"撤单", kNothingCheckedText}),
      m_coolingOff(plat::EqualsNoCase(GetMenuPath(), kCoolingOffPath)),
      m_known(m_coolingOff || plat::EqualsNoCase(GetMenuPath(), kCancelPath))
{
}

ITradeBusiWnd* CCancelOrderWnd::MakePrototype(const char* menuPath, bool)
{
    return new CCancelOrderWnd(menuPath != nullptr ? menuPath : kCancelPath);
}

const char* CCancelOrderWnd::ExportTitle() const
{
    return m_coolingOff ? "基金冷静期交易" : "基金委托";
}

COLORREF CCancelOrderWnd::RowColour(int) const
{
    return kRed;
}

void CCancelOrderWnd::Refresh()
{
    ClearRows();
    // Stays null for an unknown path or a window without a handle, so FillList returns early and
    // the cell texts have no table to read.
    m_current = nullptr;
    if (GetSafeHwnd() == kNullHwnd || !m_known)
        return;
    // The names of the "taname" column; once held they are not asked again.
    if (Table(EFundKind::FundCompanies).GetRowCount() <= 1)
        RequestFundCompanies();
    if (m_coolingOff) {
        RequestCoolingOffOrders(nullptr);
        m_current = &Table(EFundKind::CoolingOffOrders);
    } else {
        RequestFundOrders(nullptr);
        m_current = &Table(EFundKind::FundOrders);
    }
}

void CCancelOrderWnd::OnFundOrdersAnswer()
{
    if (!m_coolingOff)
        FillList();
}

void CCancelOrderWnd::OnCoolingOffOrdersAnswer()
{
    if (m_coolingOff)
        FillList();
}

void CCancelOrderWnd::OnFundCompaniesAnswer()
{
    // OwnCellText looks the company name up each time it is asked, so a repaint is enough and the
    // listed rows keep their check marks.
    List()->viewport()->update();
}

void CCancelOrderWnd::FillList()
{
    if (m_current == nullptr || !m_known)
        return;
    // Orders start at row 1: a table of 4 rows lists 1, 2 and 3. With 1 row or none the list
    // passed on is empty, which turns the check boxes off.
    std::vector<int> rows;
    for (int row = 1; row < m_current->GetRowCount(); ++row)
        rows.push_back(row);
    ShowCheckableRows(rows);
}

std::string CCancelOrderWnd::Value(int tableRow, const char* key) const
{
    // A missing table or field becomes an empty string, because building a std::string from null
    // is undefined.
    const char* value = m_current != nullptr ? m_current->GetValue(tableRow, key) : nullptr;
    return value != nullptr ? value : "";
}

std::string CCancelOrderWnd::OwnCellText(int tableRow, int column) const
{
    const std::vector<SListColItem>& columns = GetColumnItems();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    const SListColItem& item = columns[static_cast<std::size_t>(column)];
    if (tableRow == 0)
        return item.title;
    // Settled before the column's own value is read: the name comes from the row's "tacode", so it
    // does not matter whether the answer has a "taname" field.
    if (item.key == "taname")
        return GetFundCompanyName(Value(tableRow, "tacode").c_str());
    const char* value = m_current != nullptr ? m_current->GetValue(tableRow, item.key.c_str()) : nullptr;
    if (value == nullptr)
        return item.defaultText;
    if (item.key == "status")
        if (ITradeBusiWndManager* manager = Manager()) {
            // A code the dictionary does not know shows blank, not as the raw code.
            const char* name = manager->GetDictItemName("Ewtzt", value);
            return name != nullptr ? name : "";
        }
    // The order's amount and shares as the order query shows them.
    if (IsOtcFundFigureKey(item.key))
        return OtcFundFigureText(value);
    return value;
}

std::string CCancelOrderWnd::OneCancelText(int tableRow) const
{
    return "\r\n操作类别：基金撤单\r\n买卖方向：" + Value(tableRow, "trdname") + "\r\n基金代码：" +
           Value(tableRow, "ofcode") + " \r\n基金名称：" + Value(tableRow, "ofname") + "\r\n委托编号：" +
           Value(tableRow, "sno") + "\r\n\r\n\r\n";
}

void CCancelOrderWnd::OnCancelDeclined()
{
    (void)plat::MessageBox(GetSafeHwnd(), "撤单操作已取消！", "提示", MB_OK | MB_ICONINFORMATION);
}

void CCancelOrderWnd::FillCancelRequest(CRequestTable& request, int tableRow) const
{
    // The request takes these fields under the same names as the answer row; one the row lacks is
    // sent empty.
    for (const char* field : {"fundid", "tacode", "taacc", "transacc", "trdid", "orderdate", "sno"})
        request.AddField(field, Value(tableRow, field));
    request.AddField("bankcode", "");
    request.AddField("remark", "");
}

void CCancelOrderWnd::Layout(int cx, int cy)
{
    LayoutRow({CountLabel(), GetDlgItem(kCancelId), GetDlgItem(kCheckAllId), GetDlgItem(kCheckNoneId), Refresher(),
               Outputter()},
              cx, cy);
}
