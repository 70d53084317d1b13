#include "Business/Mirelle/FundCancel/CFundBatchCancelList.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/ListRowChecks.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kMargin = 5;  // at 96 dpi
// The confirmation's text takes the system's tooltip text colour.
constexpr int kInfoTextColour = 0x000000;
constexpr int kConfirmed = 1;
constexpr int kDeclined = 2;

}  // namespace

CFundBatchCancelList::CFundBatchCancelList(std::string menuPath, const SFundListControls& controls,
                                           const SCancelTexts& texts)
    : CFundListFrame(std::move(menuPath), controls), m_texts(texts)
{
}

void CFundBatchCancelList::BuildOwnControls()
{
    QWidget* widget = GetWidget();
    const QSize size = Outputter()->size();
    m_cancel = new QPushButton(QString::fromUtf8(m_texts.cancelCaption), widget);
    auto* all = new QPushButton(QStringLiteral("全选中"), widget);
    auto* none = new QPushButton(QStringLiteral("全不选"), widget);
    for (auto [id, button] :
         {std::pair{kCancelId, m_cancel}, std::pair{kCheckAllId, all}, std::pair{kCheckNoneId, none}}) {
        button->resize(size);
        AddControl(id, button);
    }
    QObject::connect(m_cancel, &QPushButton::clicked, widget, [this] { CancelChecked(); });
    // The red line has no check box to check.
    QObject::connect(all, &QPushButton::clicked, widget, [this] { CheckAllItems(*List(), m_checkable); });
    QObject::connect(none, &QPushButton::clicked, widget, [this] { CheckAllItems(*List(), false); });
    QObject::connect(List(), &CMgListCtrlBase::RowDoubleClicked, widget, [this](int item, int) { CancelItem(item); });
    Outputter()->setEnabled(false);
}

void CFundBatchCancelList::Close()
{
    // Late answers of the batch must find no window to go to.
    if (ITradeBusiWndManager* manager = Manager())
        for (unsigned id : m_batch.PendingIds())
            manager->CancelRequest(&id);
    if (m_busy > 0) {
        // A step waiting in its own loop still runs on this object: it deletes it when it ends.
        CancelOutstanding();
        if (GetSafeHwnd() != kNullHwnd)
            DestroyWindow();
        m_closePending = true;
        return;
    }
    CFundListFrame::Close();
}

void CFundBatchCancelList::ShowCheckableRows(const std::vector<int>& rows)
{
    ShowRows(rows);
    // The red line has nothing to check.
    m_checkable = !rows.empty();
    List()->SetCheckMode(m_checkable, 0);
    CheckAllItems(*List(), false);
}

std::vector<int> CFundBatchCancelList::CheckedRows() const
{
    return CheckedItemRows(*List(), ListedRows());
}

bool CFundBatchCancelList::IsDataRow(int tableRow) const
{
    const CTextTable* table = GetDataTable();
    return table != nullptr && tableRow >= 1 && tableRow < table->GetRowCount();
}

void CFundBatchCancelList::CancelItem(int item)
{
    const std::vector<int> rows = ListedRows();
    if (item < 0 || item >= static_cast<int>(rows.size()) || !IsDataRow(rows[static_cast<std::size_t>(item)]) ||
        m_batch.InFlight() || m_busy > 0)
        return;
    CheckOnlyItem(*List(), item);
    CancelChecked();
}

void CFundBatchCancelList::CancelChecked()
{
    // One batch at a time: the button comes back when the last one is settled.
    if (m_batch.InFlight() || m_busy > 0)
        return;
    m_sending = true;
    if (!RunStep([this] { SendCancels(); }))
        return;
    m_sending = false;
    m_cancel->setEnabled(!m_batch.InFlight());
    // Sends that failed at once settle the batch now.
    ShowSummaryWhenSettled();
}

void CFundBatchCancelList::SendCancels()
{
    ITradeBusiWndManager* manager = Manager();
    if (GetDataTable() == nullptr || manager == nullptr)
        return;
    const std::vector<int> checked = CheckedRows();
    if (checked.empty()) {
        (void)plat::MessageBox(GetSafeHwnd(), m_texts.nothingChecked, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (checked.size() == 1 && !IsDataRow(checked.front()))
        return;
    const std::string text = checked.size() == 1 ? OneCancelText(checked.front())
                                                 : "共有" + std::to_string(checked.size()) + "笔委托需要撤单，请确认";
    const int answer = manager->ShowConfirmDialog(text.c_str(), "提示", kInfoTextColour, "确认");
    if (m_closePending)
        return;
    // Only an explicit confirmation sends; a dialog that failed sends nothing.
    if (answer != kConfirmed) {
        if (answer == kDeclined)
            OnCancelDeclined();
        return;
    }
    SAccountInfo* account = manager->GetCurrentAccount();
    if (account == nullptr || !m_batch.Begin())
        return;
    for (const int row : checked) {
        if (!IsDataRow(row))
            continue;
        CRequestTable request(CancelFunction());
        request.BeginRow();
        FillCancelRequest(request, row);
        request.EndRow();
        unsigned id = 0;
        SOrderResult& result = m_batch.Add();
        // The id goes into the record before an answer can come.
        if (SendTableRequest(&request, &id, account, GetSafeHwnd()) == FALSE || id == 0)
            m_batch.NotSent(result);
        else
            result.requestId = id;
    }
}

void CFundBatchCancelList::OnChannelEvent(const TradeEventRecord& record)
{
    // A cancel's text answer is read, so that only one that confirms it counts as done.
    CTextTable answer;
    const std::vector<unsigned> pending = m_batch.PendingIds();
    const bool ours = std::find(pending.begin(), pending.end(), record.requestId) != pending.end();
    ITradeBusiWndManager* manager = Manager();
    const bool read = ours && manager != nullptr && record.event == KyvernEventAnswer &&
                      record.functionCode == RequestKindTextTable && record.data != nullptr;
    std::string function;
    if (read)
        (void)manager->ParseAnswer(record.data, &function, &answer, FALSE);
    if (!m_batch.TakeEvent(record, read ? &answer : nullptr)) {
        CFundListFrame::OnChannelEvent(record);
        return;
    }
    // While the cancels go out, the send finishes the batch.
    if (!m_sending) {
        m_cancel->setEnabled(!m_batch.InFlight());
        ShowSummaryWhenSettled();
    }
}

void CFundBatchCancelList::ShowSummaryWhenSettled()
{
    if (const std::optional<SBatchSummary> summary = m_batch.TakeSummary())
        (void)plat::MessageBox(GetSafeHwnd(), summary->text, summary->caption, summary->type);
}

void CFundBatchCancelList::LayoutRow(const std::vector<QWidget*>& row, int cx, int cy)
{
    const int m = ScaleByDpi(kMargin, PluginDpi());
    const QSize size = Outputter()->size();
    int right = cx - m;
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        if (*it == nullptr)
            continue;
        (*it)->setGeometry(right - size.width(), m, size.width(), size.height());
        right -= size.width() + m;
    }
    const int top = m + size.height() + m;
    List()->setGeometry(m, top, std::max(0, cx - 2 * m), std::max(0, cy - top));
}
