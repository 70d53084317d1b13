/*
 * Asks for the current account's transfer records and shows those that pass the currency box.
 * Query clears the records and sends the request; OnAnswer accepts only the reply with the pending
 * id and hands over to FillList, which collects the passing table rows in m_shownRows. The count,
 * the sums and the export work from that vector of table row numbers, and CellText makes the cell
 * texts for the list, the sums and the export. m_columns, read in BuildForm, sets which fields
 * appear.
 */
#include "Business/Ostavi/Records/CViewQueryTrans.h"

#include "Business/Ostavi/Records/TransferRecordRules.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/ColumnSumLine.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CellValue.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/VirtualKeys.h"
#include "Services/Settings/SListColCfg.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kRefusalPrefix = "查询转账信息已提交，证券系统返回的原因：\r\n";
constexpr const char* kTimeoutText = "请求转账信息超时！";
constexpr int kListFontHeight = 12;     // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;  // the placeholder's column at 96 dpi

}  // namespace

CViewQueryTrans::CViewQueryTrans()
    : COstaviView(kPath),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
}

CViewQueryTrans::~CViewQueryTrans()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

void CViewQueryTrans::BuildForm()
{
    if (const SListColCfg* config = Manager()->GetListColumnConfig(MenuPath().c_str()))
        m_columns = config->items;
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    QLabel* caption = MakeLabel("币种:");
    m_currency = new QComboBox(view);
    m_currency->addItems({"人民币", "港币", "美元", "所有币种"});
    m_query = new QPushButton("查询", view);
    m_export = new QPushButton("输出", view);
    for (QPushButton* button : {m_query, m_export})
        MakeTransparent(button);
    m_count = new QLineEdit(view);
    m_count->setEnabled(false);
    m_count->setFixedWidth(ScaleByDpi(90, dpi));
    m_list = new CMgListCtrlBase(view);
    m_list->setObjectName("records");
    AddControl(kCurrencyCaption, caption);
    AddControl(kCurrency, m_currency);
    AddControl(kQuery, m_query);
    AddControl(kExport, m_export);
    AddControl(kCount, m_count);
    AddControl(kList, m_list);

    // The buttons and the count keep to the right edge, the list takes the rest.
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(ScaleByDpi(8, dpi), ScaleByDpi(6, dpi), 2, 0);
    outer->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(caption);
    top->addWidget(m_currency);
    top->addStretch(1);
    top->addWidget(m_count);
    top->addWidget(m_query);
    top->addWidget(m_export);
    outer->addLayout(top);
    outer->addWidget(m_list, 1);
    m_sumLine = std::make_unique<CColumnSumLine>(view);
    AddControl(kSumLine, m_sumLine->Label());
    outer->addWidget(m_sumLine->Label());
    m_sumLine->ReadColumns(Manager(), MenuPath().c_str());

    m_list->SetListFont(ScaleByDpi(kListFontHeight, dpi), "宋体", false);
    m_list->SetColumns(ColumnLayout::FromListColItems(m_columns));
    m_list->SetModel(m_model.get());
    // Setting the item in code starts no query, as activated fires only when the user picks one;
    // the first query comes from OnShowWindow.
    m_currency->setCurrentIndex(3);

    // With the view's widget as context, Qt drops these connections when the widget is destroyed,
    // so no lambda runs after that.
    QWidget* context = GetWidget();
    QObject::connect(m_currency, &QComboBox::activated, context, [this] { Query(); });
    QObject::connect(m_query, &QPushButton::clicked, context, [this] { Query(); });
    QObject::connect(m_export, &QPushButton::clicked, context, [this] { Export(); });
    // The menu point arrives in the viewport's coordinates, hence the viewport maps it to the
    // screen.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, context,
                     [this](const QPoint& point) { ShowListMenu(m_list->viewport()->mapToGlobal(point)); });
}

void CViewQueryTrans::OnShowWindow(BOOL show, UINT status)
{
    COstaviView::OnShowWindow(show, status);
    if (show)
        Query();
}

void CViewQueryTrans::Query()
{
    if (Manager() == nullptr || CurrentAccount() == nullptr)
        return;
    // The list keeps its old rows until the answer comes; CellText gives them empty texts because
    // they now lie past the table.
    m_records.RemoveAll();
    // Every currency is asked for; the currency box filters the rows on the client.
    CRequestTable table("410608");
    table.BeginRow();
    table.AddField("fundid", FundId());
    table.AddField("moneytype", "0");
    table.AddField("sno", "");
    table.AddField("extsno", "");
    table.AddField("qryoperway", "");
    table.EndRow();
    (void)SendRequest(table, &m_queryId);
}

void CViewQueryTrans::OnAnswer(const TradeEventRecord& record)
{
    // An id of 0 means no query is pending: without the first test a record with id 0 would match
    // an idle m_queryId. The second test drops replies to other requests, such as an earlier query
    // whose id has been replaced.
    if (record.requestId == 0 || record.requestId != m_queryId)
        return;
    // Cleared before parsing, so the query is over even when ParseAnswer fails; the list is then
    // not refilled.
    m_queryId = 0;
    if (ParseAnswer(record, m_records, {"410608"}))
        FillList();
}

void CViewQueryTrans::OnRefusal(const TradeEventRecord& record)
{
    if (record.data == nullptr || record.requestId == 0 || record.requestId != m_queryId)
        return;
    m_queryId = 0;
    ShowBox(kRefusalPrefix + ErrorReasonText(record), "提示", MB_OK | MB_ICONEXCLAMATION);
}

void CViewQueryTrans::OnTimeout(const TradeEventRecord& record)
{
    if (record.requestId == 0 || record.requestId != m_queryId)
        return;
    m_queryId = 0;
    ShowBox(kTimeoutText, kTimeoutCaption, MB_OK | MB_ICONINFORMATION);
}

void CViewQueryTrans::FillList()
{
    // Row 0 of the table is the title row, so records start at 1. With money types "0", "1", "0"
    // in rows 1 to 3, item 0 (人民币) gives m_shownRows {1, 3} and the count "共 2 条".
    m_shownRows.clear();
    const int item = m_currency->currentIndex();
    for (int row = 1; row < m_records.GetRowCount(); ++row)
        if (RecordPassesCurrency(item, CellValue(m_records, row, "moneytype")))
            m_shownRows.push_back(row);
    std::vector<ListColumn> layout = ColumnLayout::FromListColItems(m_columns).All();
    // The placeholder goes into this copy only; m_shownRows stays empty, so the count reads 0 and
    // neither the sums nor the export include it.
    std::vector<int> rows = m_shownRows;
    if (rows.empty()) {
        // One red line on white says there is nothing: a row that is no record.
        rows.push_back(-1);
        if (layout.empty())
            layout.push_back({});
        layout.front().width = kPlaceholderWidth;
    }
    // The layout is rebuilt from m_columns on every fill, so the placeholder's width is gone once
    // records come back.
    m_list->SetColumns(ColumnLayout(std::move(layout)));
    // At least one column, so the placeholder has a cell even when no column setup is stored.
    m_model->Reset(std::move(rows), std::max<int>(1, static_cast<int>(m_columns.size())));
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_list->SetItemColor(row, kWhite, kRed);
    m_count->setText(QString("共 %1 条").arg(static_cast<qulonglong>(m_shownRows.size())));
    UpdateSumLine();
}

void CViewQueryTrans::UpdateSumLine()
{
    // The sum line numbers the shown rows from 0; both lambdas turn that index into a table row
    // through m_shownRows.
    if (m_sumLine != nullptr)
        m_sumLine->Update(
            m_columns, static_cast<int>(m_shownRows.size()),
            [this](int row, int column) { return CellText(m_shownRows[static_cast<std::size_t>(row)], column); },
            [this](int row) {
                // Only money moved is summed, each currency apart.
                const int tableRow = m_shownRows[static_cast<std::size_t>(row)];
                const std::string moneytype = CellValue(m_records, tableRow, "moneytype");
                // The record's own currency name comes first, then the manager's name for the
                // code, then the bare code: a row with "1" and no name from either is summed under
                // "1".
                std::string currency = CellValue(m_records, tableRow, "moneytypename");
                if (currency.empty() && !moneytype.empty() && Manager() != nullptr)
                    currency = Manager()->GetCurrencyName(moneytype.front());
                return SSumRow{RecordMovedMoney(CellValue(m_records, tableRow, "banktrantype"),
                                                CellValue(m_records, tableRow, "status")),
                               currency.empty() ? moneytype : currency};
            });
}

std::string CViewQueryTrans::CellText(int tableRow, int column) const
{
    // Tested before the column bounds, since the placeholder must read even when m_columns is
    // empty.
    if (tableRow < 0)
        return column == 0 ? kPlaceholderText : std::string();
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const SListColItem& item = m_columns[static_cast<std::size_t>(column)];
    // Titles come from the column setup, so they read even while m_records is empty.
    if (tableRow == 0)
        return item.title;
    // A row past the answer, or one the currency choice leaves out, has no text.
    if (tableRow >= m_records.GetRowCount() ||
        !RecordPassesCurrency(m_currency->currentIndex(), CellValue(m_records, tableRow, "moneytype")))
        return {};
    ITradeBusiWndManager* manager = Manager();
    return TransferCellValue(
        item.key, CellValue(m_records, tableRow, item.key.c_str()),
        [manager](const std::string& key) {
            // A key the dictionary does not know gives an empty text, and the cell is then empty.
            const char* text = manager != nullptr ? manager->GetMappedText(key.c_str()) : nullptr;
            return text != nullptr ? std::string(text) : std::string();
        },
        CellValue(m_records, tableRow, "banktrantype"));
}

std::string CViewQueryTrans::ExportCellText(int row, int column) const
{
    if (row == 0)
        return CellText(0, column);
    // Export row 0 is the title row, so row r stands for m_shownRows[r - 1]: with {1, 3} shown,
    // row 2 reads table row 3.
    if (row < 1 || row > static_cast<int>(m_shownRows.size()))
        return {};
    return CellText(m_shownRows[static_cast<std::size_t>(row - 1)], column);
}

void CViewQueryTrans::Export()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return;
    // The title row and the rows the list shows, in its order.
    (void)manager->ExportData(
        kExportName, static_cast<int>(m_shownRows.size()) + 1, static_cast<int>(m_columns.size()),
        [](void* context, int row, int column) {
            // The callback captures nothing and reaches the view through the context pointer, so
            // this cast must match the pointer passed below.
            return static_cast<const CViewQueryTrans*>(context)->ExportCellText(row, column);
        },
        this);
}

void CViewQueryTrans::ShowListMenu(const QPoint& global)
{
    QMenu menu(GetWidget());
    QAction* exportAction = menu.addAction("输出(P)");
    QAction* sumAction = menu.addAction("汇总(H)");
    menu.addSeparator();
    QAction* refreshAction = menu.addAction("刷新(R)");
    // exec returns null when the menu is dismissed; that equals none of the actions, so nothing
    // runs.
    QAction* chosen = menu.exec(global);
    if (chosen == exportAction)
        (void)RunListCommand(kCommandExport);
    else if (chosen == sumAction)
        (void)RunListCommand(kCommandSum);
    else if (chosen == refreshAction)
        (void)RunListCommand(kCommandRefresh);
}

BOOL CViewQueryTrans::RunListCommand(int command)
{
    switch (command) {
    case kCommandExport: Export(); return TRUE;
    case kCommandSum:
        if (ITradeBusiWndManager* manager = Manager(); manager != nullptr && m_sumLine != nullptr) {
            (void)manager->ShowColumnSumDialog(MenuPath().c_str());
            // The chosen columns are read back after the dialog call, and the sums are redone from
            // the records at hand without a new query.
            m_sumLine->ReadColumns(manager, MenuPath().c_str());
            UpdateSumLine();
        }
        return TRUE;
    case kCommandRefresh: Refresh(); return TRUE;
    default: return FALSE;
    }
}

BOOL CViewQueryTrans::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunListCommand(static_cast<int>(wParam & 0xFFFF)))
        return TRUE;
    return COstaviView::OnCommand(wParam, lParam);
}

BOOL CViewQueryTrans::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB)
        return TRUE;
    const QWidget* stops[] = {m_currency, m_query, m_export, m_list};
    QWidget* from = QApplication::focusWidget();
    // Focus may sit on a child of a stop, such as the list's viewport, so ancestors count too.
    // From the list, i = 3 gives (3 + 1) % 4 = 0 and Tab returns to the currency box; with focus
    // outside the stops nothing moves.
    for (std::size_t i = 0; i < std::size(stops); ++i)
        if (from == stops[i] || (from != nullptr && stops[i]->isAncestorOf(from))) {
            const_cast<QWidget*>(stops[(i + 1) % std::size(stops)])->setFocus();
            break;
        }
    return TRUE;
}
