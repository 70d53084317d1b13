/*
 * Serves the read-only fund lists, with the menu path looked up once in the constructor deciding
 * everything else. Refresh clears the list, sends the path's request and points m_current at the
 * table to show. The answer handlers then call FillList, which picks the table rows and hands them
 * to the frame's ShowRows. A handler does nothing while m_current is null or when the answer
 * belongs to another path. The OTC order list may wait for two answers, and m_merge tracks which
 * of them have ended before the rows are joined and shown.
 */
#include "Business/Mirelle/FundList/CFundListDataView.h"

#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Business/Mirelle/FundList/KeptFundList.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/RequestTextEscape.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kMargin = 5;         // at 96 dpi
constexpr int kPastDays = 7;       // the default range ends today and starts a week before
constexpr int kPickerWidth = 100;  // at 96 dpi

QDate Today()
{
    const SYSTEMTIME now = plat::Clock().LocalTime();
    return QDate(now.wYear, now.wMonth, now.wDay);
}

// Packs a date into one decimal number: 5 March 2024 becomes 20240000 + 300 + 5 = 20240305.
// Numbers made this way sort and compare in date order.
int Yyyymmdd(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

}  // namespace

// The base is built first, so GetMenuPath already returns the stored path when m_paths is looked
// up. The result may be null, which is why the methods below test it.
CFundListDataView::CFundListDataView(std::string menuPath)
    : CFundListFrame(std::move(menuPath), {kList, kCount, kRefresh, kOutput}), m_paths(FindFundListPath(GetMenuPath()))
{
}

ITradeBusiWnd* CFundListDataView::NewInstance()
{
    return new CFundListDataView(GetMenuPath());
}

ITradeBusiWnd* CFundListDataView::MakePrototype(const char* menuPath, bool)
{
    return new CFundListDataView(menuPath != nullptr ? menuPath : kDefaultPath);
}

// The columns may come from another path than the menu path. Without such an entry the window's
// own path is used, so Create has a path to ask the column layout for.
const char* CFundListDataView::ColumnPath() const
{
    return m_paths != nullptr && m_paths->columnPath != nullptr ? m_paths->columnPath : GetMenuPath();
}

const char* CFundListDataView::ExportTitle() const
{
    return m_paths != nullptr ? m_paths->exportTitle : "";
}

// Create calls this after BuildForm, so the refresh button already has its scaled height for the
// pickers to copy. On a path without a range m_begin and m_end stay null, and the range and layout
// code tests for that.
void CFundListDataView::BuildOwnControls()
{
    if (m_paths == nullptr || !m_paths->dateRange)
        return;
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    AddControl(kBeginLabel, MakeFormLabel(widget, "开始日期：", std::nullopt, dpi));
    AddControl(kEndLabel, MakeFormLabel(widget, "结束日期：", std::nullopt, dpi));
    m_begin = new QDateEdit(widget);
    m_end = new QDateEdit(widget);
    for (auto [id, picker] : {std::pair{kBeginDate, m_begin}, std::pair{kEndDate, m_end}}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        // The width set here lasts: Layout reads it back for the pickers and only places them.
        picker->resize(ScaleByDpi(kPickerWidth, dpi), Refresher()->height());
        AddControl(id, picker);
    }
    Refresher()->setText(QStringLiteral("查询"));
}

void CFundListDataView::OnCreated()
{
    if (m_paths != nullptr && m_paths->dateRange) {
        // Nothing is asked before "查询": the range waits for the investor.
        const QDate today = Today();
        // On 8 March 2024 this gives 1 March to 8 March, both ends included.
        SetDateRange(today.addDays(-kPastDays), today);
        return;
    }
    Refresh();
}

void CFundListDataView::SetDateRange(const QDate& begin, const QDate& end)
{
    if (m_begin == nullptr || m_end == nullptr)
        return;
    m_begin->setDate(begin);
    m_end->setDate(end);
}

// Both pickers are made together, so an empty result means that the path has no date range.
std::optional<std::pair<int, int>> CFundListDataView::DateRange() const
{
    if (m_begin == nullptr || m_end == nullptr)
        return std::nullopt;
    return std::pair{Yyyymmdd(m_begin->date()), Yyyymmdd(m_end->date())};
}

// Sends the path's request afresh. Each early return before the last line leaves m_current null,
// except in the e-contract state case, so a later answer then fills nothing.
void CFundListDataView::Refresh()
{
    // The rows go before m_current is reset, because the model's cells are read from that table.
    ClearRows();
    m_current = nullptr;
    if (m_paths == nullptr || GetSafeHwnd() == kNullHwnd)
        return;
    using P = EFundListPath;
    switch (m_paths->path) {
    case P::FundCompanies: RequestFundCompanies(); break;
    case P::FundAccounts: RequestFundAccounts(nullptr); break;
    case P::FundCodes: RequestOtcFundList(nullptr, ""); break;
    case P::FundOrders:
    case P::FundTrades:
    case P::ExchangeOrderHistory:
    case P::ExchangeTradeHistory: {
        // Without pickers there is no range to ask for, and the list stays empty.
        const std::optional<std::pair<int, int>> range = DateRange();
        if (!range)
            return;
        const std::string begin = std::to_string(range->first);
        const std::string end = std::to_string(range->second);
        if (m_paths->path == P::FundOrders)
            SendOrderQueries(begin, end);
        else if (m_paths->path == P::FundTrades)
            RequestFundTradeHistory(begin.c_str(), end.c_str(), nullptr);
        else if (m_paths->path == P::ExchangeOrderHistory)
            RequestExchangeOrderHistory(begin.c_str(), end.c_str(), nullptr);
        else
            RequestExchangeTradeHistory(begin.c_str(), end.c_str(), nullptr);
        break;
    }
    case P::CoolingOffOrders:
        RequestCompaniesWhenNone();
        RequestCoolingOffOrders(nullptr);
        break;
    case P::EContracts: RequestEContractStatus(); break;
    case P::EContractStatus:
        // This list shows the kept funds and not the answer's own table, so m_current is set to
        // m_fundList before the request and the common assignment at the end is skipped.
        LoadKeptFundList();
        m_current = &m_fundList;
        RequestEContractStatus();
        return;
    case P::FundRiskLevel:
    case P::StockRiskLevel: RequestRiskSurvey(); break;
    case P::ExchangeOrders: RequestExchangeOrders(nullptr); break;
    case P::ExchangeTrades: RequestExchangeTrades(nullptr); break;
    default: return;
    }
    // Set only after the requests were sent. From here on the answer handlers may fill the list
    // from this table.
    m_current = &Table(m_paths->kind);
}

// Row 0 holds the column titles, so a count of 0 or 1 means that no company is held yet.
void CFundListDataView::RequestCompaniesWhenNone()
{
    // Their names feed the "taname" column; once held they are not asked again.
    if (Table(EFundKind::FundCompanies).GetRowCount() <= 1)
        RequestFundCompanies();
}

// Asks for the history of the range and, when the range ends on the system's date, for today's
// orders as well. The flags start afresh, so nothing from an earlier query counts towards this
// one.
void CFundListDataView::SendOrderQueries(const std::string& begin, const std::string& end)
{
    m_merge = {};
    RequestCompaniesWhenNone();
    RequestFundOrderHistory(begin.c_str(), end.c_str(), nullptr);
    const SSystemStatusInfo* status = Manager() != nullptr ? Manager()->GetSystemStatus() : nullptr;
    // The end date is compared with the system status and not with the local clock that set the
    // default range. With a system date of 20240308, an end of 20240308 sends both queries and an
    // end of 20240307 only the history. Without a status the history is shown alone.
    if (status != nullptr && std::atoi(end.c_str()) == status->systemDate) {
        m_merge.awaitToday = true;
        RequestFundOrders(nullptr);
        // A send that failed at once leaves nothing to wait for.
        if (RequestId(EFundKind::FundOrders) == 0)
            m_merge.todayDone = true;
    }
}

// The leading :: reaches the free function of the same name, which this member would otherwise
// hide.
void CFundListDataView::LoadKeptFundList()
{
    ::LoadKeptFundList(Manager(), m_fundList);
}

// Lets an answer through only when this window's path shows it and Refresh has chosen a table.
// Answers fetched for another purpose, such as the company names, therefore do not refill the
// list.
void CFundListDataView::FillWhen(EFundListPath path)
{
    if (m_paths != nullptr && m_paths->path == path && m_current != nullptr)
        FillList();
}

// The window has a single path, so at most one of these two calls fills the list.
void CFundListDataView::OnRiskSurveyAnswer()
{
    FillWhen(EFundListPath::FundRiskLevel);
    FillWhen(EFundListPath::StockRiskLevel);
}

// Serves both e-contract paths. On the state path m_current stays m_fundList, so the answer's
// table is not listed itself; its flags are stored first and the list is filled after that.
void CFundListDataView::OnEContractStatusAnswer()
{
    if (m_paths == nullptr || m_current == nullptr ||
        (m_paths->path != EFundListPath::EContracts && m_paths->path != EFundListPath::EContractStatus))
        return;
    StoreDealFlags(ListViewDealFlags(), Table(EFundKind::EContractStatus));
    FillList();
}

void CFundListDataView::OnFundOrderHistoryAnswer()
{
    if (m_paths == nullptr || m_paths->path != EFundListPath::FundOrders || m_current == nullptr)
        return;
    m_merge.historyDone = true;
    ShowOrdersWhenBothDone();
}

// Today's orders count only when SendOrderQueries asked for them as part of this range, which
// awaitToday records.
void CFundListDataView::OnFundOrdersAnswer()
{
    if (m_paths == nullptr || m_paths->path != EFundListPath::FundOrders || m_current == nullptr || !m_merge.awaitToday)
        return;
    m_merge.todayDone = true;
    m_merge.todayOk = true;
    m_merge.todayFirst = !m_merge.historyDone;
    ShowOrdersWhenBothDone();
}

void CFundListDataView::OnChannelEvent(const TradeEventRecord& record)
{
    // The ids are read before the base handles the event, because the test below compares them
    // with their values afterwards. An id that was set and is now 0 belongs to a request that this
    // event ended.
    const unsigned history = RequestId(EFundKind::FundOrderHistory);
    const unsigned today = RequestId(EFundKind::FundOrders);
    CFundListFrame::OnChannelEvent(record);
    if (m_paths == nullptr || m_paths->path != EFundListPath::FundOrders || m_current == nullptr)
        return;
    // An error answer or a time-out ends a request without its answer operation: the list
    // shows what did come.
    bool ended = false;
    // When the answer did arrive, its handler has already set historyDone during the base call, so
    // this branch is left to requests that ended without one.
    if (history != 0 && RequestId(EFundKind::FundOrderHistory) == 0 && !m_merge.historyDone) {
        m_merge.historyDone = true;
        ended = true;
    }
    if (m_merge.awaitToday && today != 0 && RequestId(EFundKind::FundOrders) == 0 && !m_merge.todayDone) {
        // todayOk stays false here, so the list is shown without a merge.
        m_merge.todayDone = true;
        ended = true;
    }
    if (ended)
        ShowOrdersWhenBothDone();
}

// Called after each answer or failure, and goes on only when nothing is pending. With awaitToday
// false the history alone is enough; otherwise both must have ended, in either order.
void CFundListDataView::ShowOrdersWhenBothDone()
{
    if (!m_merge.historyDone || (m_merge.awaitToday && !m_merge.todayDone))
        return;
    if (m_merge.todayOk)
        MergeTodaysOrders();
    m_merge.todayOk = false;  // merged once
    FillList();
}

// Appends today's orders to the history table by writing them as table text in the history's
// column order. The history's title row supplies the columns, so nothing is added without it, nor
// when today's table has titles only.
void CFundListDataView::MergeTodaysOrders()
{
    CTextTable& history = MutableTable(EFundKind::FundOrderHistory);
    const CTextTable& today = Table(EFundKind::FundOrders);
    if (history.GetRowCount() < 1 || today.GetRowCount() < 2)
        return;
    // Today's rows under the history's columns, matched by name; every value escaped, so a
    // ',' or ';' in it stays inside its cell.
    std::string text;
    std::vector<int> columns;
    // Builds the title record and notes where each history column sits in today's table. With
    // history titles a,b and today's titles b,a, columns becomes 1,0, and a today's row 2,1 is
    // written as 1,2.
    for (int column = 0; column < history.GetColumnCount(); ++column) {
        const char* name = history.GetValueAt(0, column);
        text.append(column > 0 ? "," : "");
        AppendEscapedText(text, name != nullptr ? name : "");
        columns.push_back(today.GetColumnIndex(name != nullptr ? name : ""));
    }
    text.push_back(';');
    for (int row = 1; row < today.GetRowCount(); ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // A missing value is still written, as an empty cell, so the cells after it stay under
            // their own titles.
            const char* value = today.GetValueAt(row, columns[i]);
            text.append(i > 0 ? "," : "");
            AppendEscapedText(text, value != nullptr ? value : "");
        }
        text.push_back(';');
    }
    (void)history.ParseAppend(plat::Utf8ToGbk(text));
}

// Needs m_paths and m_current to be set, as FillList ensures through m_current. On the other paths
// every row is listed.
bool CFundListDataView::IsListed(int row) const
{
    if (m_paths->path != EFundListPath::ExchangeTrades)
        return true;
    // Only ordinary trades are listed.
    const char* type = m_current->GetValue(row, "matchtype");
    // Only the first character decides: "0" is listed and "1" is left out, while an absent or
    // empty type counts as ordinary.
    return type == nullptr || type[0] == '\0' || type[0] == '0';
}

void CFundListDataView::FillList()
{
    if (m_current == nullptr)
        return;
    std::vector<int> rows;
    // The risk lists pass two line numbers for one answer row, so row 2 here names the second line
    // to show and need not exist in the table. The other lists start at row 1 to pass over the
    // titles.
    if (IsRiskLevelPath(m_paths->path)) {
        // One answer row, shown as its type and its score.
        if (m_current->GetRowCount() > 1)
            rows = {1, 2};
    } else {
        for (int row = 1; row < m_current->GetRowCount(); ++row)
            if (IsListed(row))
                rows.push_back(row);
    }
    // An empty set is passed on too, since ShowRows turns it into the red line.
    ShowRows(rows);
}

// The risk lists return first, as their second line need not be a table row to read a flag from.
// Otherwise the path fixes one colour or asks for red on buys.
COLORREF CFundListDataView::RowColour(int tableRow) const
{
    if (m_paths == nullptr || IsRiskLevelPath(m_paths->path))
        return kBlue;
    switch (m_paths->colour) {
    case EFundRowColour::Red: return kRed;
    case EFundRowColour::Blue: return kBlue;
    case EFundRowColour::RedForBuy: break;
    }
    ITradeBusiWndManager* manager = Manager();
    const char* flag = m_current != nullptr ? m_current->GetValue(tableRow, "bsflag") : nullptr;
    // Everything not known to be a buy is blue, including a row without a flag.
    return manager != nullptr && flag != nullptr && manager->IsBuyBsFlag(flag) ? kRed : kBlue;
}

void CFundListDataView::Layout(int cx, int cy)
{
    const int m = ScaleByDpi(kMargin, PluginDpi());
    QPushButton* output = Outputter();
    const QSize button = output->size();
    // The count, refresh and export in one row ending a margin from the right edge.
    int left = cx - m - 3 * button.width() - 2 * m;
    // With cx 800, a margin of 5 and buttons 60 wide, left starts at 800 - 5 - 180 - 10 = 605. The
    // three controls then begin at 605, 670 and 735, and the last ends at 795.
    for (QWidget* control :
         {static_cast<QWidget*>(CountLabel()), static_cast<QWidget*>(Refresher()), static_cast<QWidget*>(output)}) {
        control->setGeometry(left, m, button.width(), button.height());
        left += button.width() + m;
    }
    if (m_begin != nullptr) {
        QWidget* beginLabel = GetDlgItem(kBeginLabel);
        QWidget* endLabel = GetDlgItem(kEndLabel);
        int x = m;
        for (QWidget* control : {beginLabel, static_cast<QWidget*>(m_begin), endLabel, static_cast<QWidget*>(m_end)}) {
            // Labels take the width their text needs, while the pickers keep the one given in
            // BuildOwnControls.
            const int width =
                control == beginLabel || control == endLabel ? control->sizeHint().width() : control->width();
            control->setGeometry(x, m, width, button.height());
            x += width + m;
        }
    }
    // With a margin of 5, buttons 22 high and cy 400, the list starts at 32 and is 368 high, so it
    // reaches the bottom edge. The lower bound of 0 keeps a very small window from giving a
    // negative size.
    List()->setGeometry(m, m + button.height() + m, std::max(0, cx - 2 * m), std::max(0, cy - 2 * m - button.height()));
}
