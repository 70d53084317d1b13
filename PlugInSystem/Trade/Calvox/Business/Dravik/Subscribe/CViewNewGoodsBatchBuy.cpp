/*
 * Shows the funds and quotas above a checkable list of issues and sends an order for each checked
 * row that has a quantity. Showing the view asks for funds and quotas; a parsed quota answer then
 * asks for the issues, because the quantity cells are worked out from the stored quotas.
 * Submitting reads the cells in a first pass, has the whole table confirmed once, and sends the
 * orders in a second pass. The ids of the sent orders go into m_batch, which decides whether the
 * two submitting buttons are enabled until the orders are settled.
 */
#include "Business/Dravik/Subscribe/CViewNewGoodsBatchBuy.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Business/Dravik/Subscribe/BatchSubscribeRules.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kConfirmColour = 0x0000FF;  // red text
constexpr int kConfirmed = 1;

// The form at 96 dpi: two rows of funds and quotas, the row of buttons, the list below.
constexpr int kLeft = 6;
constexpr int kBatchRowHeight = 22;
constexpr int kCaptionWidth = 112;
constexpr int kEditWidth = 100;
constexpr int kUnitWidth = 20;
constexpr int kBatchButtonWidth = 64;
constexpr int kWideButtonWidth = 76;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CViewNewGoodsBatchBuy::CViewNewGoodsBatchBuy()
    : CNewStockListView(kPath, {kList, EListPlace::BelowCount, false, false, false, true, false}),
      m_batch({"新股批量申购请求超时！",
               "新股批量申购已提交，总共提交次数%d，已提交成功次数%d\r\n证券系统返回的可能原因：%s \r\n",
               "新股批量申购已提交，总共交易次数%d，已提交成功次数%d\r\n"})
{
    // Each kind is registered by the address of its id member, so the members must keep their
    // place for the life of the view.
    AddRequestKind(&m_fundsId, "请求资金信息超时！", "查询资金信息已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_quotaId, "请求额度信息超时！", "查询额度信息已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_listId, "请求可申购新股信息超时！", "查询可申购新股信息已提交，证券系统返回的原因：\r\n");
    // The list hands over each edited quantity's text; the rows are read when the batch is sent,
    // so the text is only freed here.
    OnMessage(::WM_LISTCTRL_EDITEND, [](WPARAM, LPARAM l) {
        plat::FreeMessageText(l);
        return LRESULT{1};
    });
}

// Creates the controls above the list, then lets the base build its part. The coordinates are
// written for 96 dpi and pass through "scaled" once, on their way into setGeometry.
void CViewNewGoodsBatchBuy::BuildForm()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    const auto scaled = [dpi](int x, int y, int w, int h) {
        return QRect(ScaleByDpi(x, dpi), ScaleByDpi(y, dpi), ScaleByDpi(w, dpi), ScaleByDpi(h, dpi));
    };
    // Funds and Shanghai on the first row, Shenzhen and STAR on the second.
    struct SShown {
        int id;
        const char* caption;
        const char* unit;
        // Address of the member that receives the new edit, so that one loop can fill all four
        // members.
        QLineEdit** edit;
        int column;
        int row;
    };
    const SShown shown[] = {
        {kFunds, "可用资金:", "元", &m_fundsEdit, 0, 0},
        {kShanghaiQuota, "沪市可申购额度:", "股", &m_shanghai, 1, 0},
        {kShenzhenQuota, "深市可申购额度:", "股", &m_shenzhen, 0, 1},
        {kStarQuota, "科创板可申购额度:", "股", &m_star, 1, 1},
    };
    // 112 + 100 + 20 + 12 gives 244, so the pairs of the second column start at x = 6 + 244 = 250.
    constexpr int kPairWidth = kCaptionWidth + kEditWidth + kUnitWidth + 12;
    for (const SShown& item : shown) {
        const int x = kLeft + item.column * kPairWidth;
        const int y = 6 + item.row * (kBatchRowHeight + 4);
        QLabel* caption = MakeLabel(item.caption);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(scaled(x, y, kCaptionWidth, kBatchRowHeight));
        auto* edit = new QLineEdit(view);
        edit->setEnabled(false);
        edit->setAlignment(Qt::AlignRight);
        edit->setGeometry(scaled(x + kCaptionWidth + 2, y, kEditWidth, kBatchRowHeight));
        AddControl(item.id, edit);
        *item.edit = edit;
        QLabel* unit = MakeLabel(item.unit);
        unit->setGeometry(scaled(x + kCaptionWidth + kEditWidth + 4, y, kUnitWidth, kBatchRowHeight));
    }
    // Two rows of 22 + 4 below a margin of 6, and 4 more, put the buttons at y = 62.
    const int buttonsTop = 6 + 2 * (kBatchRowHeight + 4) + 4;
    int x = kLeft;
    QPushButton* selectAll = nullptr;
    for (auto [id, text, width] :
         {std::tuple{int{kSubmit}, "申购", kBatchButtonWidth}, std::tuple{int{kSelectAll}, "全选", kBatchButtonWidth},
          std::tuple{int{kSelectNone}, "全不选", kBatchButtonWidth},
          std::tuple{int{kOneClick}, "一键申购", kWideButtonWidth}}) {
        auto* button = new QPushButton(Q(text), view);
        button->setGeometry(scaled(x, buttonsTop, width, kBatchRowHeight));
        AddControl(id, button);
        // Starting at 6, the buttons stand at 6, 76, 146 and 216, and x ends at 298; the hint and
        // the row count are placed from that value.
        x += width + 6;
        if (id == kSubmit)
            m_submit = button;
        else if (id == kSelectAll)
            selectAll = button;
        else if (id == kOneClick)
            m_oneClick = button;
        else
            QObject::connect(button, &QPushButton::clicked, view, [this] { OnSelectNone(); });
    }
    QObject::connect(m_submit, &QPushButton::clicked, view, [this] { SubmitBatchSubscription(); });
    QObject::connect(selectAll, &QPushButton::clicked, view, [this] { OnSelectAll(); });
    QObject::connect(m_oneClick, &QPushButton::clicked, view, [this] { OnOneClickSubscribe(); });
    QLabel* hint = MakeLabel("勾选新股后可在“申购数量”处输入申购数量", kBlue);
    hint->setGeometry(scaled(x + 6, buttonsTop, 300, kBatchRowHeight));
    AddControl(kHint, hint);
    m_rowCount = MakeLabel("共 0 条", kBlue);
    m_rowCount->setGeometry(scaled(x + 6 + 300 + 6, buttonsTop, 90, kBatchRowHeight));
    AddControl(kRowCount, m_rowCount);
    // The anchor and the wrapping control are handed over before the base's BuildForm runs, and
    // List() is used only after it.
    SetListAnchor(selectAll);
    SetWrappingControl(m_rowCount);

    CNewStockListView::BuildForm();
    for (QLineEdit* quota : {m_shanghai, m_shenzhen, m_star})
        quota->setText(QStringLiteral("0"));
    List()->SetCheckMode(true, 0);
    // The column set may lack "qty"; then no cell becomes editable, and SubmitBatchSubscription
    // returns without sending.
    if (const std::optional<int> quantity = ColumnOf("qty"))
        List()->SetColumnEditable(*quantity, true, CMgListCtrlBase::kEditQuantity);
}

void CViewNewGoodsBatchBuy::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (show)
        Refresh();
}

// The issue list is not asked for here: OnQuotaAnswer does that once the quotas are stored.
void CViewNewGoodsBatchBuy::Refresh()
{
    QueryFunds();
    QueryQuota();
}

void CViewNewGoodsBatchBuy::QueryFunds()
{
    (void)SendFundsQuery(&m_fundsId);
}

void CViewNewGoodsBatchBuy::QueryQuota()
{
    // The STAR quota stays until an answer names Shanghai again.
    m_quotas.shenzhen = 0;
    // An answer that names just one of the two markets thus leaves the other at 0 instead of at an
    // earlier figure. The edits keep their old text until an answer with rows arrives.
    m_quotas.shanghai = 0;
    (void)SendQuery(*newstock_queries::QuotaRequest(), &m_quotaId);
}

void CViewNewGoodsBatchBuy::QueryList()
{
    (void)SendQuery(*newstock_queries::IssueListRequest(), &m_listId);
}

// The open batch is cancelled first, while the view is still whole, and the base closes
// afterwards.
void CViewNewGoodsBatchBuy::Close()
{
    CancelBatch(m_batch);
    CNewStockListView::Close();
}

void CViewNewGoodsBatchBuy::OnAnswer(const TradeEventRecord& record)
{
    // An id member is 0 while nothing is awaited, so a record with id 0 would otherwise match an
    // idle request.
    if (record.requestId == 0)
        return;
    if (record.requestId == m_quotaId) {
        OnQuotaAnswer(record);
    } else if (record.requestId == m_fundsId) {
        OnFundsAnswer(record);
    } else if (record.requestId == m_listId) {
        m_listId = 0;
        // An answer without a data row lists the placeholder.
        if (TakeAnswer(record, "411549", false))
            FillList();
    }
}

// Stores and shows the quotas, then asks for the issues. The order matters: FormatCell computes a
// row's quantity from m_quotas, so a list filled earlier would start from old quotas. An answer
// that does not parse ends the chain, and the present list stays.
void CViewNewGoodsBatchBuy::OnQuotaAnswer(const TradeEventRecord& record)
{
    m_quotaId = 0;
    CTextTable table(10);
    if (!ParseAnswer(record, table, {"410610"}))
        return;
    // Two rows mean at least one row of data; with fewer, both the members and the shown figures
    // stay as they are.
    if (table.GetRowCount() >= 2) {
        subscribe_rules::TakeQuotas(table, m_quotas);
        m_shanghai->setText(QString::number(m_quotas.shanghai));
        m_shenzhen->setText(QString::number(m_quotas.shenzhen));
        m_star->setText(QString::number(m_quotas.star));
    }
    // The issues follow every quota answer, with rows or without.
    QueryList();
}

void CViewNewGoodsBatchBuy::OnFundsAnswer(const TradeEventRecord& record)
{
    m_fundsId = 0;
    CTextTable table(10);
    if (!ParseAnswer(record, table, {"410502"}) || table.GetRowCount() < 2)
        return;
    m_funds = subscribe_rules::YuanFunds(table);
    char text[64];
    // Renminbi, in yuan and fen as every funds figure of the program.
    std::snprintf(text, sizeof text, "%.02f", m_funds);
    m_fundsEdit->setText(QString::fromLatin1(text));
}

// Offers the record to the batch. False means it belongs to none of the batch's orders; otherwise
// the buttons are brought up to date, since this may have been the last order still out.
bool CViewNewGoodsBatchBuy::TakeTrackedEvent(const TradeEventRecord& record)
{
    if (!SettleBatchRequest(m_batch, record))
        return false;
    EnableSubmit();
    return true;
}

// Call this after each change to m_batch: the buttons do not follow it by themselves.
void CViewNewGoodsBatchBuy::EnableSubmit()
{
    const bool free = !m_batch.InFlight();
    m_submit->setEnabled(free);
    m_oneClick->setEnabled(free);
}

bool CViewNewGoodsBatchBuy::IsListed(int row) const
{
    return plat::EqualsNoCase(Value(row, "chkmktvalueflag"), "1");
}

// Turns a raw field into what the list shows. "qty" ignores the answer's own value and is
// computed: with a quota of 5000 and a "maxqty" of 9000 the cell starts at 5000, and in a market
// without a quota it starts at 0.
std::string CViewNewGoodsBatchBuy::FormatCell(int row, const std::string& field, const std::string& value) const
{
    if (field == "market")
        return MarketName(value);
    if (field == "qty") {
        const std::int64_t quota =
            subscribe_rules::QuotaOf(m_quotas, Value(row, "market").substr(0, 1), Value(row, "stktype"));
        return std::to_string(subscribe_rules::LargestQuantity(quota, subscribe_rules::ToInt64(Value(row, "maxqty"))));
    }
    // The remark needs both one of the four attributes and "noprofit" equal to "Y"; all other rows
    // show "--".
    if (field == "notes") {
        const std::string attr = Value(row, "stkattr");
        const bool growth = attr == "i" || attr == "j" || attr == "k" || attr == "l";
        return growth && Value(row, "noprofit") == "Y" ? "尚未盈利" : "--";
    }
    return value;
}

std::pair<COLORREF, COLORREF> CViewNewGoodsBatchBuy::RowColours() const
{
    return {kButtonFace, kBlue};
}

std::optional<std::pair<COLORREF, COLORREF>> CViewNewGoodsBatchBuy::FieldColours(const std::string& field) const
{
    if (field == "fixprice" || field == "qty")
        return std::pair{kButtonFace, kRed};
    return std::nullopt;
}

void CViewNewGoodsBatchBuy::OnFilled(std::size_t listed)
{
    // The placeholder has no box to check.
    List()->SetCheckMode(listed > 0, 0);
    m_rowCount->setText(QString("共 %1 条").arg(static_cast<qulonglong>(listed)));
}

// Sets the boxes without looking at quantities; rows whose quantity is 0 lose their check again
// when the batch is submitted.
void CViewNewGoodsBatchBuy::CheckAll(bool checked)
{
    CMgListCtrlBase* list = List();
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetRowCheck(row, checked);
    list->viewport()->update();
}

// Answering yes here does not send yet: SubmitBatchSubscription still shows its own table to
// confirm. Checks set by this step remain if that table is declined.
void CViewNewGoodsBatchBuy::OnOneClickSubscribe()
{
    if (plat::MessageBox(GetSafeHwnd(), kOneClickQuestion, kRefusalCaption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    OnSelectAll();
    SubmitBatchSubscription();
}

std::optional<int> CViewNewGoodsBatchBuy::ShareholderRecord(const std::string& market) const
{
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr)
        return std::nullopt;
    for (int record = 0; record < account->RecordCount(); ++record)
        if (plat::EqualsNoCase(account->LoginRecord(record).marketCode, market))
            return record;
    return std::nullopt;
}

std::string CViewNewGoodsBatchBuy::GetRowShareholderCode(const std::string& market) const
{
    const std::optional<int> record = ShareholderRecord(market);
    // A found record implies that there is a current account, so the pointer needs no second test.
    // Without a record the confirmation line ends in an empty code.
    return record ? CurrentAccount()->LoginRecord(*record).shareholderAccount : std::string();
}

// Works in two passes so that nothing is sent until every checked row has been read and the
// investor has confirmed. The first pass reads quantities from the list cells, which may have been
// edited, and takes the other values from m_table; the second sends the rows it collected.
void CViewNewGoodsBatchBuy::SubmitBatchSubscription()
{
    // A batch still out keeps its tracking until its summary has shown.
    const std::optional<int> quantityColumn = ColumnOf("qty");
    if (m_batch.InFlight() || Manager() == nullptr || !quantityColumn)
        return;
    CMgListCtrlBase* list = List();
    // Maps a position in the list to its row in m_table. The two differ as soon as IsListed leaves
    // an issue out, so boxes and cells are addressed by item and fields by row.
    const std::vector<int> rows = ListedRows();
    const int tableRows = m_table.GetRowCount();
    // Row 0 and rows past the end of the table are no issues; they add no line to the confirmation
    // and send no order.
    const auto isIssue = [tableRows](int row) { return row >= 1 && row < tableRows; };

    // First pass: rows without a quantity lose their check; the others make the table.
    bool anyChecked = false;
    std::vector<std::pair<int, int>> chosen;  // (list row, quantity)
    std::string text;
    for (int item = 0; item < static_cast<int>(rows.size()); ++item) {
        if (list->GetRowCheck(item) == 0)
            continue;
        anyChecked = true;
        const int row = rows[static_cast<std::size_t>(item)];
        std::string name = Value(row, "stkfullname");
        if (name.empty())
            name = Value(row, "stkname");
        // A cell holds what was typed or pasted: a text that is no quantity stops the whole batch
        // before anything is confirmed.
        const order_numbers::SCellQuantity cell =
            order_numbers::ReadCellQuantity(list->GetItemText(item, *quantityColumn), Value(row, "stkcode"), name);
        if (!cell.refusal.empty()) {
            list->viewport()->update();
            return ShowBox(cell.refusal, kRefusalCaption, MB_ICONINFORMATION);
        }
        const auto quantity = static_cast<int>(cell.quantity);
        if (quantity == 0) {
            list->SetRowCheck(item, false);
            continue;
        }
        // The head is written with the first row that has a quantity, so the text stays empty
        // while nothing is chosen.
        if (chosen.empty())
            text = batch_subscribe::kConfirmHead;
        chosen.emplace_back(item, quantity);
        if (!isIssue(row))
            continue;
        text += "\r\n" + batch_subscribe::ConfirmLine(Value(row, "stkcode"), name, Value(row, "fixprice"), quantity,
                                                      GetRowShareholderCode(Value(row, "market")));
    }
    list->viewport()->update();
    // Two different refusals: nothing was checked at all, or rows were checked but all of them had
    // quantity 0 and have just lost their check.
    if (!anyChecked)
        return ShowBox(kNothingChecked, kRefusalCaption, MB_ICONINFORMATION);
    if (chosen.empty())
        return ShowBox(kNoQuantity, kRefusalCaption, MB_ICONINFORMATION);
    if (Manager()->ShowConfirmDialog(text.c_str(), kConfirmCaption, kConfirmColour, "确认") != kConfirmed)
        return;

    // Second pass: one order per chosen row, behind the head of its market's record.
    m_batch.Clear();
    for (const auto& [item, quantity] : chosen) {
        SAccountInfo* account = CurrentAccount();
        const int row = rows[static_cast<std::size_t>(item)];
        if (account == nullptr || !isIssue(row))
            continue;
        // The record is looked up per row, since the chosen issues may belong to different
        // markets. A market without a record is reported and skipped, and the loop goes on with
        // the other rows.
        const std::optional<int> record = ShareholderRecord(Value(row, "market"));
        if (!record) {
            ShowBox(kNoShareholder, "错误", MB_ICONINFORMATION);
            continue;
        }
        const SKyvernAccountRecord login = account->LoginRecord(*record);
        unsigned id = 0;
        // An id is tracked only if the sending succeeded and gave one; an id of 0 could not be
        // matched to an answer.
        if (SendOrder("410411", *record,
                      {login.marketCode,
                       login.shareholderAccount,
                       account->FundAccount(*record),
                       Value(row, "stkcode"),
                       "0B",
                       Value(row, "fixprice"),
                       quantity,
                       {},
                       {}},
                      &id) &&
            id != 0)
            m_batch.Add(id);
    }
    // Nothing sent gives no summary.
    EnableSubmit();
}
