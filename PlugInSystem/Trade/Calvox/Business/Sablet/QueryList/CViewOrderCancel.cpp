/*
 * Lists today's orders that can still be cancelled and sends cancels for the checked ones. A
 * button, a double click or an item command sets the check marks, then CancelChecked confirms once
 * and SendCancels puts one record per order in m_batch. OnOwnEvent settles each record as its
 * answer or timeout comes, and the last one settled brings up ShowBatchResult, which queries the
 * list afresh. m_busy holds that result back while the sends are still going out, and a record's
 * requestId of 0 means it is settled. OnListFilled marks the list as loaded and releases an item
 * command waiting behind the download notice.
 */
#include "Business/Sablet/QueryList/CViewOrderCancel.h"

#include "Business/Sablet/QueryList/CInfoShowDlg.h"
#include "Business/Sablet/QueryList/OrderRows.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/ListRowChecks.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <charconv>

namespace {

constexpr int kGap = 3;
constexpr int kListMargin = 2;
constexpr int kListBelowButtons = 5;
// An item command packs two values: with command 1969, the low four bits give 1 (cancel one order)
// and the next twenty bits give order number 123, since 123 * 16 + 1 = 1969.
constexpr LPARAM kCommandMask = 0xF;
constexpr LPARAM kOrderNumberMask = 0xFFFFF;

// The row's order number as the number it is: the server may or may not pad it with zeros.
bool OrderNumberIs(std::string_view ordersno, long number)
{
    // The whole text must be digits: "00123" equals 123, while "123A" stops short of the end and
    // an empty text fails in from_chars, so neither matches any number.
    long value = 0;
    const auto [end, error] = std::from_chars(ordersno.data(), ordersno.data() + ordersno.size(), value);
    return error == std::errc() && end == ordersno.data() + ordersno.size() && !ordersno.empty() && value == number;
}

}  // namespace

// The query is the same 410510 that the list of today's orders uses; IsListed narrows its rows.
// The three ids at the end must match the controls that Create and OnSize look up.
const SQueryListForm CViewOrderCancel::kForm = {
    .formId = 1047,
    .listId = 1012,
    .function = "410510",
    .menuPath = "\\股票\\撤单",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = false,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "刷新",
    .menuId = 1049,
    .exportCommand = 32779,
    .refreshCommand = 32780,
    .exportTitle = "当日委托查询",
    .timeoutText = "请求委托信息超时！",
    .errorPrefix = "查询委托已提交，证券系统返回的原因：",
    .queryButtonId = kRefreshId,
    .outputButtonId = kExportId,
    .countId = kCountId,
};

CViewOrderCancel::CViewOrderCancel() : CQueryListMember(kForm)
{
    OnMessage(::WM_CHANGEWND_ITEMDATA, [this](WPARAM, LPARAM l) { return OnChangeItemData(l); });
    OnMessage(::WM_CLOSEMODELDLG, [](WPARAM, LPARAM) {
        // The open confirmation ends as if the investor had called the cancel off.
        (void)CDialog::EndOpenDialog(kCancelCaption, IDCANCEL);
        return LRESULT{0};
    });
}

CViewOrderCancel::~CViewOrderCancel()
{
    // Ending the notice lets the DoModal call in OnChangeItemData return. m_alive goes with the
    // members right after this, which tells that call not to touch the view again.
    if (m_wait != nullptr && m_wait->IsModalRunning())
        m_wait->EndDialog(IDCANCEL);
}

BOOL CViewOrderCancel::Create(IView* host)
{
    if (!CQueryListView::Create(host))
        return FALSE;
    QWidget* widget = GetWidget();
    for (auto [id, text] : {std::pair{kCancelButtonId, "撤单"}, {kCheckAllId, "全选中"}, {kCheckNoneId, "全不选"}}) {
        auto* button = new QPushButton(QString::fromUtf8(text));
        AddControl(id, button);
        // The connections below pick the buttons by position, so the order of the table above must
        // stay cancel, check all, check none.
        m_buttons.push_back(button);
    }
    QObject::connect(m_buttons[0], &QAbstractButton::clicked, widget, [this] { CancelChecked(); });
    QObject::connect(m_buttons[1], &QAbstractButton::clicked, widget, [this] { CheckAll(true); });
    QObject::connect(m_buttons[2], &QAbstractButton::clicked, widget, [this] { CheckAll(false); });
    // Export stays disabled until OnListFilled finds at least one order.
    GetDlgItem(kExportId)->setEnabled(false);
    List()->SetCheckMode(true, 0);
    // The signal gives a list position, which ListedRows turns into a table row; a table row below
    // 1 is no order. The double-clicked order becomes the only checked one, so earlier check marks
    // are not cancelled along with it.
    QObject::connect(List(), &CMgListCtrlBase::RowDoubleClicked, widget, [this](int item, int) {
        const std::vector<int> rows = ListedRows();
        if (item < 0 || item >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(item)] < 1)
            return;
        CheckOnlyItem(*List(), item);
        CancelChecked();
    });
    return TRUE;
}

void CViewOrderCancel::Close()
{
    // Emptying the batch also means that a late answer finds no record in OnOwnEvent and opens no
    // result box for a closed view.
    CancelBatchRequests();
    CQueryListView::Close();
}

void CViewOrderCancel::Refresh()
{
    // The list keeps its rows, and they keep their orders, until the new ones come: the first
    // page replaces the table then, so a cancel in between still finds the order it names.
    m_cursor.clear();
    SendQueryPage();
}

void CViewOrderCancel::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t)
{
    AddTodaysOrderFields(request, m_cursor);
}

bool CViewOrderCancel::IsListed(int row) const
{
    // Both fields decide: rows that fail the test are not among ListedRows, so no check mark or
    // item command can reach them.
    return IsCancellableOrder(Text(row, "orderstatus"), Text(row, "cancelflag"));
}

std::string CViewOrderCancel::FormatCell(int, const std::string& field, std::string_view value) const
{
    if (std::optional<std::string> text = OrderCell(Manager(), field, value, {.cancelFlagText = false}))
        return *std::move(text);
    return std::string(value);
}

void CViewOrderCancel::OnShowWindow(BOOL show, UINT status)
{
    CQueryListView::OnShowWindow(show, status);
    if (show)
        Refresh();
}

void CViewOrderCancel::OnListFilled()
{
    const std::vector<int> rows = ListedRows();
    const bool any = std::any_of(rows.begin(), rows.end(), [](int row) { return row >= 1; });
    // An answer without orders still counts as loaded: a waiting command is released and then
    // finds nothing to cancel.
    GetDlgItem(kExportId)->setEnabled(any);
    // The placeholder row has nothing to check.
    List()->SetCheckMode(any, 0);
    m_loaded = true;
    if (m_wait != nullptr && m_wait->IsModalRunning())
        m_wait->EndDialog(IDOK);
}

bool CViewOrderCancel::IsDataRow(int row) const
{
    // Row 0 of the table is not an order, so a table of 4 rows has the orders 1 to 3.
    return row >= 1 && row < m_table->GetRowCount();
}

std::vector<int> CViewOrderCancel::CheckedRows() const
{
    return CheckedItemRows(*List(), ListedRows());
}

void CViewOrderCancel::CheckAll(bool checked)
{
    CheckAllItems(*List(), checked);
}

void CViewOrderCancel::CancelChecked()
{
    if (m_busy)
        return;
    // The flag covers the confirmation as well as the sends. While it is set, a second
    // CancelChecked or an item command returns at once, and answers are recorded without showing a
    // result for a batch that is still growing.
    m_busy = true;
    SendCancels();
    m_busy = false;
    // Answers that came while the cancels went out (or sends that failed) finish it now.
    FinishBatchWhenAnswered();
}

void CViewOrderCancel::SendCancels()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return;
    const std::vector<int> checked = CheckedRows();
    std::string text;
    if (checked.empty()) {
        (void)manager->ShowConfirmDialog(kNothingCheckedText, "撤单提示", 0, "确认");
        return;
    }
    // One order is described in the question by its own data; several are only counted, so three
    // checked rows give "共有3笔委托需要撤单，请确认".
    if (checked.size() == 1) {
        if (!IsDataRow(checked.front()))
            return;
        text = SingleCancelText(*manager, *m_table, checked.front());
    } else {
        text = "共有" + std::to_string(checked.size()) + "笔委托需要撤单，请确认";
    }
    if (!ConfirmCancel(*manager, WithConditionalOrderNote(*manager, text)))
        return;
    // The previous batch is dropped only after the investor agrees, so declining leaves its
    // outstanding requests and their result box untouched.
    CancelBatchRequests();
    if (manager->GetCurrentAccount() == nullptr)
        return;
    for (const int row : checked) {
        // A row that is no order gets no record, since a record that is never sent would have
        // nothing to report.
        if (!IsDataRow(row))
            continue;
        m_batch.push_back({});
        // The id goes straight into the record, so an answer that comes at once finds it.
        if (!SendOrderCancel(*manager, *m_table, row, &m_batch.back().requestId, GetSafeHwnd())) {
            // A failed send counts as settled from the start. Its id of 0 keeps it from holding up
            // the batch, and its reason still reaches the result box.
            m_batch.back().requestId = 0;
            m_batch.back().reason = kNotSentReason;
        }
    }
}

void CViewOrderCancel::CancelBatchRequests()
{
    ITradeBusiWndManager* manager = Manager();
    // Settled records have id 0 and nothing left to cancel. Without a manager the records are
    // simply dropped.
    for (SBatchSubmitItem& item : m_batch)
        if (item.requestId != 0 && manager != nullptr)
            manager->CancelRequest(&item.requestId);
    m_batch.clear();
}

bool CViewOrderCancel::OnOwnEvent(const TradeEventRecord& record)
{
    // Settled records also carry id 0, so an event without an id would otherwise match one of them
    // and overwrite its result.
    if (record.requestId == 0)
        return false;
    const auto item = std::find_if(m_batch.begin(), m_batch.end(),
                                   [&](const SBatchSubmitItem& i) { return i.requestId == record.requestId; });
    if (item == m_batch.end())
        return false;
    // A timeout is accepted on its request id alone; an answer must also name this window.
    if (record.event == KyvernEventTimeout) {
        item->result = 0;
        item->reason = kTimeoutReason;
    } else if (record.event != KyvernEventAnswer || record.window != GetSafeHwnd()) {
        return false;
    } else if (record.functionCode == RequestKindTextTable) {
        // Any text table counts as success here, and its content is not read.
        item->result = 1;
        item->reason.clear();
    } else if (record.functionCode == RequestKindErrorText) {
        item->result = 0;
        item->reason = ErrorReasonText(record, SBatchSubmitItem::kMaxReasonBytes);
    } else {
        return false;
    }
    // The id is cleared before the check for the end of the batch, because that check looks for
    // records whose id is not 0.
    item->requestId = 0;
    FinishBatchWhenAnswered();
    return true;
}

void CViewOrderCancel::FinishBatchWhenAnswered()
{
    // With three cancels sent and two answered, one id is still not 0 and nothing happens; the
    // third answer shows the result. The test for an empty batch is needed because all_of is true
    // for no records, and CancelChecked also comes here after the investor declines.
    if (m_busy || m_batch.empty() ||
        !std::all_of(m_batch.begin(), m_batch.end(), [](const SBatchSubmitItem& i) { return i.requestId == 0; }))
        return;
    ShowBatchResult();
}

void CViewOrderCancel::ShowBatchResult()
{
    // Every distinct reason, in batch order: a refusal the box left out would pass for success.
    std::vector<std::string> seen;
    std::string reasons;
    // Reasons "A", "", "A" and "B" give the two lines " A" and " B": successful records have no
    // reason, and a repeated one is named once.
    for (const SBatchSubmitItem& item : m_batch) {
        if (item.reason.empty() || std::find(seen.begin(), seen.end(), item.reason) != seen.end())
            continue;
        seen.push_back(item.reason);
        reasons += (reasons.empty() ? " " : "\r\n ") + item.reason;
    }
    std::string text = "撤单已提交！\r\n";
    if (!reasons.empty())
        text += "\r\n 证券系统返回的原因：\r\n" + reasons;
    // The text is complete by now, and the batch is emptied before the box opens. Events handled
    // while the box is up then find no settled batch that would be shown a second time.
    m_batch.clear();
    (void)plat::MessageBox(GetSafeHwnd(), text, "提示", MB_OK | MB_ICONINFORMATION);
    Refresh();
}

LRESULT CViewOrderCancel::OnChangeItemData(LPARAM command)
{
    // A command already waiting behind the notice goes first; a second notice over it would
    // outlive the fill that ends the first.
    if (m_busy || m_wait != nullptr)
        return 0;
    if (!m_loaded) {
        // The weak pointer is a local copy, so it can still be read after DoModal even if the view
        // has been destroyed in the meantime; no member may be used before that check.
        const std::weak_ptr<int> alive = m_alive;
        CInfoShowDlg wait;
        m_wait = &wait;
        const int result = wait.DoModal();
        // The view may have been closed while the notice was up.
        if (alive.expired())
            return 0;
        m_wait = nullptr;
        // OnListFilled ends the notice with IDOK. Any other result means that the list did not
        // come or the wait was called off, and the command is dropped.
        if (result != IDOK)
            return 0;
    }
    // The rows are read only after the wait, since the fill that ended it may have changed them.
    const std::vector<int> rows = ListedRows();
    if (std::none_of(rows.begin(), rows.end(), [](int row) { return row >= 1; }))
        return 0;
    switch (command & kCommandMask) {
    case kCancelAllCommand:
        CheckAll(true);
        CancelChecked();
        break;
    case kCancelOneCommand: {
        const long number = static_cast<long>((command >> 4) & kOrderNumberMask);
        bool matched = false;
        for (std::size_t item = 0; item < rows.size(); ++item) {
            const bool match = rows[item] >= 1 && OrderNumberIs(Text(rows[item], "ordersno"), number);
            // Every row is set, not just the match, so earlier check marks cannot slip into a
            // command for one order. If no row matches, all marks are cleared and nothing is sent.
            List()->SetRowCheck(static_cast<int>(item), match);
            matched = matched || match;
        }
        if (matched)
            CancelChecked();
        break;
    }
    // Any other command value cancels what the investor has already checked.
    default: CancelChecked(); break;
    }
    return 0;
}

void CViewOrderCancel::OnSize(UINT type, int cx, int cy)
{
    CQueryListView::OnSize(type, cx, cy);
    QWidget* exportButton = GetDlgItem(kExportId);
    // A size message may arrive before the list and buttons exist, in which case there is nothing
    // to place.
    if (List() == nullptr || exportButton == nullptr)
        return;
    // The row of controls stands at the top right, the export button rightmost.
    const QSize size = exportButton->size();
    const int top = kGap;
    int right = cx - kGap;
    // Each control takes the export button's size, going leftwards. With cx 600 and a width of 60,
    // export stands at 537 and refresh at 474. A control that is not there still leaves its gap,
    // so the others keep their places.
    for (const int id : {kExportId, kRefreshId, kCheckNoneId, kCheckAllId, kCancelButtonId, kCountId}) {
        if (QWidget* control = GetDlgItem(id))
            control->setGeometry(right - size.width(), top, size.width(), size.height());
        right -= size.width() + kGap;
    }
    // The list takes the rest below the buttons: with a button height of 20 it starts at 3 + 20 +
    // 5 = 28. In a very small window its size stops at 0 instead of going negative.
    List()->setGeometry(kListMargin, top + size.height() + kListBelowButtons, std::max(0, cx - 2 * kListMargin),
                        std::max(0, cy - top - size.height() - kListBelowButtons));
}
