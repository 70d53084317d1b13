/*
 * Lists today's bond issues with check boxes and an editable quantity, and sends one subscription
 * order for each chosen row. Refresh asks for the funds and the issues, and the issues answer
 * fills the list with nothing checked. Submit validates the checked rows, asks for confirmation,
 * sends the orders and records their request ids in m_batch. Later events reach TakeTrackedEvent,
 * which shows the batch's summary when there is one. While a batch is in flight, Submit refuses to
 * start another and its buttons are disabled.
 */
#include "Business/Lumeno/Subscription/CBondBatchApplyView.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The result of ShowConfirmDialog that lets the orders go out; any other value ends Submit.
constexpr int kConfirmed = 1;
constexpr int kGap = 5;       // pixels at 96 dpi right of the list
constexpr int kHintGap = 16;  // pixels at 96 dpi between the funds and the hint
constexpr int kFundsWidth = 120;
// The layout's third and fourth columns (price and quantity) stand out in red.
constexpr int kFirstMarkedColumn = 2;
constexpr int kLastMarkedColumn = 3;

QString Q(const std::string& text)
{
    // fromStdString decodes UTF-8, so text in another encoding has to be converted before it gets
    // here.
    return QString::fromStdString(text);
}

}  // namespace

// The batch tracker gets three texts: for a timeout, for a summary with a reason, and for a
// summary without one. The placeholders are part of the contract: whoever rewords a text must keep
// their number, order and types.
CBondBatchApplyView::CBondBatchApplyView()
    : CBondListWindow(kPath, kList, true),
      m_batch({"可转债批量申购请求超时！",
               "可转债批量申购已提交，总共提交次数%d，已提交成功次数%d\r\n证券系统返回的可能原因：%s \r\n",
               "可转债批量申购已提交，总共交易次数%d，已提交成功次数%d\r\n"})
{
}

CBondBatchApplyView::~CBondBatchApplyView() = default;

void CBondBatchApplyView::BuildForm()
{
    QWidget* view = GetWidget();
    auto* form = new QVBoxLayout(view);
    form->setContentsMargins(8, 6, 8, 6);
    form->setSpacing(6);
    m_funds = new QLineEdit(view);
    // The field only displays the funds; OnFundsAnswer writes it.
    m_funds->setEnabled(false);
    m_submit = new QPushButton("申购", view);
    m_submit->setStyleSheet("color: rgb(255, 0, 0);");
    m_selectAll = new QPushButton("全选", view);
    m_selectNone = new QPushButton("全不选", view);
    m_oneClick = new QPushButton("一键申购", view);
    m_rowCount = order_form::Caption(view, "共0条", kBlue);
    m_hint = order_form::Caption(view, "勾选代码后可在“申购数量”处输入申购数量 ", kBlue);
    m_funds->setFixedWidth(ScaleByDpi(kFundsWidth, PluginDpi()));
    auto* funds = new QHBoxLayout;
    funds->setSpacing(4);
    funds->addWidget(order_form::Caption(view, "可用资金:"));
    funds->addWidget(m_funds);
    funds->addWidget(order_form::Caption(view, "元"));
    // The hint beside the funds: the row of buttons has no room for it on a narrow window.
    funds->addSpacing(ScaleByDpi(kHintGap, PluginDpi()));
    funds->addWidget(m_hint);
    funds->addStretch(1);
    form->addLayout(funds);
    auto* buttons = new QHBoxLayout;
    // m_selectAll has to stay first in this row, because PlaceControls takes the list's left and
    // top edges from its geometry.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_selectAll, m_selectNone, m_oneClick, m_submit, m_rowCount})
        buttons->addWidget(widget);
    buttons->addStretch(1);
    form->addLayout(buttons);
    // The form keeps its height; the list takes the room below it.
    form->addStretch(1);

    AddControl(kFunds, m_funds);
    AddControl(kSubmit, m_submit);
    AddControl(kSelectAll, m_selectAll);
    AddControl(kSelectNone, m_selectNone);
    AddControl(kOneClick, m_oneClick);
    AddControl(kRowCount, m_rowCount);
    AddControl(kHint, m_hint);
    QObject::connect(m_submit, &QPushButton::clicked, view, [this] { Submit(); });
    QObject::connect(m_selectAll, &QPushButton::clicked, view, [this] { CheckAll(true); });
    QObject::connect(m_selectNone, &QPushButton::clicked, view, [this] { CheckAll(false); });
    QObject::connect(m_oneClick, &QPushButton::clicked, view, [this] { OnOneClick(); });
    // The message carries the row in w and the new state in l, where 1 means checked.
    OnMessage(::WM_CHECKROW_CHANGED, [this](WPARAM w, LPARAM l) {
        OnCheckChanged(static_cast<int>(w), l == 1);
        return LRESULT{0};
    });
    AnswerList().List()->SetCheckMode(true, 0);
}

void CBondBatchApplyView::PlaceControls(int cx, int cy)
{
    const int gap = kGap * PluginDpi() / 96;
    // The list hangs below the button as the layout placed it. bottom() is the button's last pixel
    // row, so + 1 gives the first free one: a button at y = 40 with height 22 has bottom() 61, and
    // with a gap of 5 the list starts at 67.
    const QRect first = m_selectAll->geometry();
    AnswerList().List()->setGeometry(
        QRect(QPoint(first.left(), first.bottom() + 1 + gap), QPoint(cx - 1 - gap, cy - 1)));
}

void CBondBatchApplyView::Refresh()
{
    RequestFunds();
    RequestTodayIssues();
    // This attaches the table; the rows are filled in OnTodayIssuesAnswer.
    AnswerList().SetTable(&m_issuesTable);
}

void CBondBatchApplyView::Close()
{
    // The pending ids have to be read and cancelled before Clear drops them. The loop variable is
    // a copy, so a write through the pointer passed to CancelRequest does not reach the batch.
    if (ITradeBusiWndManager* manager = PluginManager())
        for (unsigned id : m_batch.PendingIds())
            manager->CancelRequest(&id);
    m_batch.Clear();
    CBondListWindow::Close();
}

void CBondBatchApplyView::OnFundsAnswer()
{
    // Shown with two decimals, so 1234.5 reads 1234.50.
    m_funds->setText(Q(order_form::Format("%.2f", YuanFunds())));
}

void CBondBatchApplyView::OnTodayIssuesAnswer()
{
    CMgListCtrlBase* list = AnswerList().List();
    AnswerList().SetTable(&m_issuesTable);
    // The filter keeps only the rows that are bond issues, so a position in the list can differ
    // from the row number in the answer.
    const std::size_t listed = AnswerList().Fill([this](int row) { return IsBondIssue(row); }, kButtonFace, kBlue);
    // The placeholder has no box to check; a new answer starts with none checked, as it starts
    // with no typed quantity.
    list->SetCheckMode(listed > 0, 0);
    for (int item = 0; item < list->GetItemCount(); ++item)
        list->SetRowCheck(item, false);
    const int columns = static_cast<int>(AnswerList().Columns().size());
    // This has to follow Fill, which gives the rows their blue text. The loop stops at the listed
    // rows, which leaves a placeholder alone, and the column check allows for short layouts: with
    // three columns only column 2 turns red.
    for (int item = 0; item < static_cast<int>(listed); ++item)
        for (int column = kFirstMarkedColumn; column <= kLastMarkedColumn && column < columns; ++column)
            list->SetCellColor(item, column, kButtonFace, kRed);
    m_rowCount->setText(QString("共%1条").arg(static_cast<qulonglong>(listed)));
    // With no row checked there is no quantity to type, so the column stays locked until a box is
    // ticked.
    SetQuantityEditable(false);
}

std::string CBondBatchApplyView::FormatCell(int row, const SListColItem& column, const std::string& value) const
{
    // The quantity cell starts at the issue's maximum. Submit reads the cell's text, so a checked
    // row the user has not edited asks for that maximum.
    if (column.key == kQuantityField)
        return IssueValue(row, "maxqty");
    if (column.key == "market" && !value.empty())
        return MarketName(value);
    return value;
}

void CBondBatchApplyView::ExportList()
{
    AnswerList().Export(kExportTitle);
}

void CBondBatchApplyView::SetQuantityEditable(bool editable)
{
    m_quantityEditable = editable;
    // A layout without the quantity column only records the flag.
    if (const std::optional<int> column = AnswerList().ColumnOf(kQuantityField, true))
        AnswerList().List()->SetColumnEditable(*column, editable, CMgListCtrlBase::kEditQuantity);
}

void CBondBatchApplyView::OnCheckChanged(int row, bool checked)
{
    (void)row;
    // A row that was just checked settles the answer without a scan. After an uncheck the loop
    // looks for another checked row: if rows 0 and 2 were checked and row 0 is cleared, row 2
    // keeps the column editable.
    bool any = checked;
    CMgListCtrlBase* list = AnswerList().List();
    for (int item = 0; !any && item < list->GetItemCount(); ++item)
        any = list->GetRowCheck(item) == 1;
    SetQuantityEditable(any);
}

void CBondBatchApplyView::CheckAll(bool checked)
{
    SetQuantityEditable(checked);
    CMgListCtrlBase* list = AnswerList().List();
    // Checking needs data rows, because a placeholder must not be ticked; clearing is allowed on
    // any list.
    if (!checked || AnswerList().HasDataRows())
        for (int item = 0; item < list->GetItemCount(); ++item)
            list->SetRowCheck(item, checked);
    list->viewport()->update();
}

void CBondBatchApplyView::OnOneClick()
{
    if (plat::MessageBox(GetSafeHwnd(), "您确定要一键申购吗？", "提示", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // This replaces the user's own selection but leaves typed quantities as they are. Submit then
    // applies its usual checks and shows its own confirmation with the order table, so the user
    // confirms twice.
    CheckAll(true);
    Submit();
}

// Finds the first login record whose market code matches, ignoring case. The result is an index
// into the current account's records; it is empty when there is no account or no record for the
// market, so callers must test it before use.
std::optional<int> CBondBatchApplyView::ShareholderRecord(const std::string& market) const
{
    SAccountInfo* account = CurrentAccount();
    for (int record = 0; account != nullptr && record < account->RecordCount(); ++record)
        if (plat::EqualsNoCase(account->LoginRecord(record).marketCode, market))
            return record;
    return std::nullopt;
}

void CBondBatchApplyView::Submit()
{
    const std::optional<int> quantityColumn = AnswerList().ColumnOf(kQuantityField);
    // A batch still out keeps its tracking until its summary has shown.
    if (m_batch.InFlight() || m_manager == nullptr || AnswerList().Columns().empty() || !quantityColumn)
        return;
    CMgListCtrlBase* list = AnswerList().List();
    // Maps list positions to answer rows. If only answer rows 1 and 3 are listed, position 0
    // stands for row 1 and position 1 for row 3. Calls on the list take the position, while
    // IssueValue and IsIssueRow take the answer row; mixing them up would order the wrong bond.
    const std::vector<int> rows = AnswerList().ListedRows();
    // Each pass unchecks a checked row that asks for no quantity; the first makes the table.
    bool anyChecked = false;
    std::vector<std::pair<int, int>> chosen;  // (answer row, quantity)
    std::string text;
    for (int item = 0; item < static_cast<int>(rows.size()); ++item) {
        if (list->GetRowCheck(item) == 0)
            continue;
        // Set before the quantity is read, so that checked rows which all ask for zero lead to the
        // message about quantities and not to the one about choosing a bond.
        anyChecked = true;
        const int row = rows[static_cast<std::size_t>(item)];
        std::string name = IssueValue(row, "stkfullname");
        if (name.empty())
            name = IssueValue(row, "stkname");
        // A cell holds what was typed or pasted: a text that is no quantity stops the whole batch
        // before anything is confirmed.
        const order_numbers::SCellQuantity cell =
            order_numbers::ReadCellQuantity(list->GetItemText(item, *quantityColumn), IssueValue(row, "stkcode"), name);
        if (!cell.refusal.empty()) {
            list->viewport()->update();
            return ShowBox(cell.refusal, "提示");
        }
        const auto quantity = static_cast<int>(cell.quantity);
        if (quantity == 0) {
            list->SetRowCheck(item, false);
            continue;
        }
        if (chosen.empty())
            text = "申购代码\t  申购价格\t申购数量\t股东代码\r\n";
        chosen.emplace_back(row, quantity);
        if (!IsIssueRow(row))
            continue;
        const std::optional<int> record = ShareholderRecord(IssueValue(row, "market"));
        // A market without a shareholder record leaves this column empty in the confirmation
        // table; the row is turned down only in the sending loop.
        const std::string secuid = record ? CurrentAccount()->LoginRecord(*record).shareholderAccount : std::string();
        text += "\r\n" + IssueValue(row, "stkcode") + " " + name + "\t  " + IssueValue(row, "fixprice") + "\t" +
                std::to_string(quantity) + "\t" + secuid;
    }
    list->viewport()->update();
    if (!anyChecked)
        return ShowBox("请选择要申购的债券！", "提示");
    if (chosen.empty())
        return ShowBox("没有可以申购的债券，请重新设定申购数量！", "提示");
    // Nothing has been sent up to here, so declining leaves the remaining checks and the typed
    // quantities in place for another try.
    if (m_manager->ShowConfirmDialog(text.c_str(), "债券组合申购确认", static_cast<int>(kRed), "确认") != kConfirmed)
        return;

    // Drops what is left of the previous batch. The check at the top has made sure that none of it
    // is still in flight.
    m_batch.Clear();
    for (const auto& [row, quantity] : chosen) {
        // The account is fetched again for each order. Without an account, or for a row that is
        // not an issue, the order is skipped and the loop goes on.
        SAccountInfo* account = CurrentAccount();
        if (account == nullptr || !IsIssueRow(row))
            continue;
        const std::optional<int> record = ShareholderRecord(IssueValue(row, "market"));
        // A missing shareholder record costs only this order: the user is told, and the remaining
        // rows are still sent.
        if (!record) {
            ShowBox("未找到对应的股东项！", "错误");
            continue;
        }
        const SKyvernAccountRecord login = account->LoginRecord(*record);
        unsigned id = 0;
        // An id joins the batch only when the call succeeds and the id is not 0, so the batch
        // tracks only requests that were really issued.
        if (SendOrderRequest(*m_manager, *account, *record, "410411",
                             {login.marketCode,
                              login.shareholderAccount,
                              account->FundAccount(*record),
                              IssueValue(row, "stkcode"),
                              "B",
                              IssueValue(row, "fixprice"),
                              quantity,
                              {},
                              {}},
                             &id, GetSafeHwnd()) &&
            id != 0)
            m_batch.Add(id);
    }
    // Nothing sent gives no summary.
    EnableSubmit();
}

bool CBondBatchApplyView::TakeTrackedEvent(const TradeEventRecord& record)
{
    // False tells the caller that the event was not taken by this batch; in that case neither the
    // summary nor the buttons are touched.
    if (!m_batch.TakeEvent(record))
        return false;
    // Without a summary no box appears. EnableSubmit runs either way and frees the buttons once
    // nothing is in flight.
    if (const std::optional<std::string> summary = m_batch.TakeSummary())
        ShowBox(*summary, "提示");
    EnableSubmit();
    return true;
}

void CBondBatchApplyView::EnableSubmit()
{
    // Both buttons lead to Submit, which returns silently while a batch is out; disabling them
    // makes that state visible. This has to be called after each change to the batch.
    const bool free = !m_batch.InFlight();
    m_submit->setEnabled(free);
    m_oneClick->setEnabled(free);
}
