/*
 * Lets the investor sign a fund product's electronic contract after going through four reading
 * steps. The products come from the kept fund list and are shown once the contract status answer
 * arrives. Selecting one opens the panel with fresh boxes, Read marks a step when its dialog ends
 * with OK, and the sign button opens when all four are marked and no signing is out. Sign sends
 * request 410886, whose id in m_signId lets OnChannelEvent tell its answer from the frame's own
 * events. Dialogs and message boxes may outlive the window, so the code tests the window handle
 * before touching the object again.
 */
#include "Business/Mirelle/EContract/CECSignView.h"

#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Business/Mirelle/FundList/KeptFundList.h"
#include "Business/Mirelle/Suitability/CCustInfoConfirmDlg.h"
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>

namespace {

constexpr int kListMargin = 5;    // at 96 dpi, left, top and before the panel
constexpr int kPanelRoom = 335;   // at 96 dpi, from the list's right end to the client's
constexpr int kButtonWidth = 90;  // at 96 dpi
constexpr const char* kStepCaptions[CECSignView::kStepCount] = {"(1)客户信息确认", "(2)风险提示书", "(3)产品说明书",
                                                                "(4)合同文本"};
// The documents' captions, steps 1 to 3.
constexpr const char* kDocumentCaptions[] = {"风险提示书", "产品说明书", "合同文本"};
constexpr const char* kStepsCaption = "提示信息";

}  // namespace

CECSignView::CECSignView() : CFundListFrame(kPath, {kList, kCount, kRefresh, kOutput}) {}

QRect CECSignView::ListRect(const QSize& client, int dpi)
{
    // At 96 dpi a client of 1000 by 600 gives a list at (5, 5), 660 wide and 595 high. On a client
    // narrower than 340 the width stops at 0 instead of turning negative.
    const int margin = ScaleByDpi(kListMargin, dpi);
    return QRect(margin, margin, std::max(0, client.width() - ScaleByDpi(kPanelRoom, dpi) - margin),
                 std::max(0, client.height() - margin));
}

void CECSignView::BuildOwnControls()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    // The frame was given ids for these controls in the constructor, so they exist here as well;
    // this view only keeps them out of sight.
    for (QWidget* control :
         {static_cast<QWidget*>(CountLabel()), static_cast<QWidget*>(Refresher()), static_cast<QWidget*>(Outputter())})
        control->hide();
    m_panel = new QWidget(widget);
    MakeTransparentInPluginFont(m_panel, dpi);
    auto* grid = new QGridLayout(m_panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ScaleByDpi(2, dpi));
    grid->setVerticalSpacing(ScaleByDpi(10, dpi));
    QLabel* order = MakeFormLabel(m_panel, "请按照顺序阅读，（点击阅读后才能点击选项框）", std::nullopt, dpi);
    SetRedText(order);
    AddControl(kReadOrder, order);
    grid->addWidget(order, 0, 0, 1, 3);
    for (int step = 0; step < kStepCount; ++step) {
        QLabel* caption = MakeFormLabel(m_panel, kStepCaptions[step], std::nullopt, dpi);
        auto* link = new QPushButton(QStringLiteral("（点击阅读）"), m_panel);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; color: #ff0000; }"));
        auto* box = new QCheckBox(QStringLiteral("已阅读并同意上述内容"), m_panel);
        // Caption, link and box of a step are reached by adding the step to the first id of their
        // kind, so each of the three ranges must keep kStepCount ids free.
        AddControl(kFirstStep + step, caption);
        AddControl(kFirstLink + step, link);
        AddControl(kFirstBox + step, box);
        // Row 0 of the grid holds the reading notice, so step 0 stands in row 1.
        grid->addWidget(caption, step + 1, 0);
        grid->addWidget(link, step + 1, 1);
        grid->addWidget(box, step + 1, 2);
        OnClicked(kFirstLink + step, [this, step] { Read(step); });
        // Only the steps check a box: a click takes its mark away again.
        OnClicked(kFirstBox + step, [this, step] {
            CheckDlgButton(kFirstBox + step, BST_UNCHECKED);
            UpdateSignButton();
        });
    }
    auto* buttons = new QHBoxLayout;
    auto* sign = new QPushButton(QStringLiteral("我同意签署"), m_panel);
    auto* refuse = new QPushButton(QStringLiteral("我不同意签署"), m_panel);
    for (QPushButton* button : {sign, refuse})
        button->setMinimumWidth(ScaleByDpi(kButtonWidth, dpi));
    AddControl(kSign, sign);
    AddControl(kRefuse, refuse);
    buttons->addStretch();
    buttons->addWidget(sign);
    buttons->addWidget(refuse);
    grid->addLayout(buttons, kStepCount + 1, 0, 1, 3);
    OnClicked(kSign, [this] { Sign(); });
    // Refusing sends nothing to the counter; it only puts the panel away.
    OnClicked(kRefuse, [this] { ShowPanel(false); });
    QObject::connect(List(), &CMgListCtrlBase::SelectionChanged, widget, [this] { OnSelectionChanged(); });
    m_panel->adjustSize();
}

void CECSignView::OnCreated()
{
    ShowPanel(false);
    // Has to come before Refresh, which makes this table the current one and lists its rows when
    // the status arrives.
    LoadKeptFundList(Manager(), m_products);
    // Asked for early because the dialog of step 0 shows this table.
    RequestCustomerInfo();
    Refresh();
    UpdateSignButton();
}

void CECSignView::Close()
{
    if (m_signId != 0 && Manager() != nullptr)
        Manager()->CancelRequest(&m_signId);
    // A late answer then no longer counts as the signing's.
    m_signId = 0;
    CFundListFrame::Close();
}

void CECSignView::Refresh()
{
    if (GetSafeHwnd() == kNullHwnd)
        return;
    ClearRows();
    // While this is null no row counts as selected, so selection changes caused by clearing the
    // list or sending the request open no panel.
    m_current = nullptr;
    RequestEContractStatus();
    m_current = &m_products;
    // Forgets the product being read, so selecting the same one after a refresh starts its reading
    // afresh.
    m_shownRow = -1;
    ShowPanel(false);
}

void CECSignView::OnEContractStatusAnswer()
{
    StoreDealFlags(SigningViewDealFlags(), Table(EFundKind::EContractStatus));
    std::vector<int> rows;
    // Row 0 is no product. Without a current table the list is shown empty.
    for (int row = 1; m_current != nullptr && row < m_current->GetRowCount(); ++row)
        rows.push_back(row);
    ShowRows(rows);
}

std::string CECSignView::OwnCellText(int tableRow, int column) const
{
    return GetECSignCellText(this, tableRow, column);
}

void CECSignView::Layout(int cx, int cy)
{
    List()->setGeometry(ListRect(QSize(cx, cy), PluginDpi()));
    // The panel as one block: its boxes end at the client's right edge, and its first line stands
    // as far below the top as it is high. Its layout places the controls even while it is hidden.
    const QSize size = m_panel->sizeHint();
    m_panel->resize(size);
    m_panel->layout()->setGeometry(QRect(QPoint(0, 0), size));
    const QWidget* box = GetDlgItem(kFirstBox);
    const QWidget* order = GetDlgItem(kReadOrder);
    // With the first box at x 200 and 150 wide, a client of 1000 puts the panel at 650.
    // Subtracting the notice's own y makes its top land exactly one notice height below the
    // client's top.
    m_panel->move(cx - (box->x() + box->width()), order->height() - order->y());
}

void CECSignView::ShowPanel(bool show)
{
    m_panel->setVisible(show);
    // The panel is placed for the client's present size at each showing.
    if (show)
        Layout(GetWidget()->width(), GetWidget()->height());
}

// Turns the selected place in the list into a row of the product table, or -1 if there is none. If
// sorting has put the rows in the order 3, 1, 2, place 0 gives row 3. Both the place and the row
// are checked against their current bounds, so callers may use the result with m_current directly.
int CECSignView::SelectedProductRow() const
{
    if (Manager() == nullptr || m_current == nullptr)
        return -1;
    const std::vector<int> selected = List()->GetSelectedRows();
    const std::vector<int> listed = ListedRows();
    if (selected.empty() || selected.front() < 0 || selected.front() >= static_cast<int>(listed.size()))
        return -1;
    const int row = listed[static_cast<std::size_t>(selected.front())];
    return row >= 1 && row < m_current->GetRowCount() ? row : -1;
}

void CECSignView::OnSelectionChanged()
{
    // The product, not its place: a sort keeps its reading.
    const int row = SelectedProductRow();
    // Losing the selection leaves the panel as it is; only a different product resets the reading.
    if (row < 0 || row == m_shownRow)
        return;
    m_shownRow = row;
    for (int step = 0; step < kStepCount; ++step)
        CheckDlgButton(kFirstBox + step, BST_UNCHECKED);
    EnableDlgItem(kSign, false);
    ShowPanel(true);
}

bool CECSignView::Checked(int step) const
{
    return IsDlgButtonChecked(kFirstBox + step) == BST_CHECKED;
}

void CECSignView::UpdateSignButton()
{
    // A signing still out keeps the button disabled even with all four boxes marked.
    bool all = m_signId == 0;
    for (int step = 0; step < kStepCount; ++step)
        all = all && Checked(step);
    EnableDlgItem(kSign, all);
}

void CECSignView::Prompt(const char* text) const
{
    (void)plat::MessageBox(GetSafeHwnd(), text, kStepsCaption, MB_OK);
}

void CECSignView::Read(int step)
{
    const int row = SelectedProductRow();
    if (row < 0 || step < 0 || step >= kStepCount)
        return;
    // Kept in a local because the dialogs below run their own event loop, during which this object
    // may be destroyed; members must not be read afterwards until the handle is tested.
    const HWND hwnd = GetSafeHwnd();
    bool done = false;
    if (step == 0) {
        mirelle::CCustInfoConfirmDlg confirm(&Table(EFundKind::CustomerInfo), this, Manager());
        done = confirm.DoModal() == IDOK;
    } else {
        // Step 2 needs the marks of steps 0 and 1; step 0 depends on nothing and is handled above.
        for (int before = 0; before < step; ++before)
            if (!Checked(before)) {
                Prompt("请按照顺序阅读！");
                return;
            }
        const char* code = m_current->GetValue(row, "ofcode");
        std::string address;
        // Steps 1 to 3 ask for documents 0 to 2, the same index as their captions. A failed lookup
        // clears the address, so it ends in the refusal below.
        if (code == nullptr || Manager()->GetFundListText(&address, code, step - 1) == nullptr)
            address.clear();
        // Only web documents are opened: a local file or a script is no product document.
        if (!mirelle::IsWebAddress(address)) {
            Prompt("未能找到相关产品路径！");
            return;
        }
        const QRect client = GetWidget()->rect();
        // QRect's right() and bottom() are the last pixel inside, so 1 is added to get the outer
        // edge: a client 800 wide has right() 799 and passes 800.
        mirelle::CPDFBrowserDlg document(address, kDocumentCaptions[step - 1],
                                         {client.left(), client.top(), client.right() + 1, client.bottom() + 1}, this);
        done = document.DoModal() == IDOK;
    }
    // A window closed while its dialog was open is gone with its object.
    if (!plat::IsWindow(hwnd))
        return;
    // A dialog left without OK does not take away a mark set by an earlier reading.
    if (done)
        CheckDlgButton(kFirstBox + step, BST_CHECKED);
    UpdateSignButton();
}

void CECSignView::Sign()
{
    const int row = SelectedProductRow();
    ITradeBusiWndManager* manager = Manager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    // The record count is tested because the first login record supplies the customer and branch.
    // The marks are not tested here; UpdateSignButton holds that rule through the button's state.
    if (row < 0 || account == nullptr || account->RecordCount() < 1 || m_signId != 0)
        return;
    const SKyvernAccountRecord first = account->LoginRecord(0);
    const char* code = m_current->GetValue(row, "ofcode");
    CRequestTable signing("410886");
    signing.BeginRow();
    signing.AddField("custid", std::to_string(first.customerId));
    signing.AddField("orgid", first.branchCode);
    // A missing fund code goes out as an empty text, since the null pointer cannot be made into a
    // string.
    signing.AddField("fundcode", code != nullptr ? code : "");
    signing.AddField("signrisknotice", "1");
    signing.AddField("action", "A");
    for (const char* field : {"redeemcontract", "specialctrl", "risksignsno"})
        signing.AddField(field, "");
    signing.EndRow();
    (void)SendTableRequest(&signing, &m_signId, account, GetSafeHwnd());
    // Until the signing is answered the button stays disabled: a second press cancels nothing.
    UpdateSignButton();
}

void CECSignView::OnChannelEvent(const TradeEventRecord& record)
{
    // With no signing out, or with another request's id, the event belongs to the frame.
    if (m_signId == 0 || record.requestId != m_signId) {
        CFundListFrame::OnChannelEvent(record);
        return;
    }
    // Cleared before anything else, or UpdateSignButton at the end would keep the button disabled.
    m_signId = 0;
    const HWND hwnd = GetSafeHwnd();
    bool handled = false;
    if (record.event == KyvernEventTimeout) {
        (void)plat::MessageBox(hwnd, "请求超时！", "信息", MB_OK);
        handled = true;
    } else if (record.event == KyvernEventAnswer && record.functionCode == RequestKindTextTable &&
               record.data != nullptr) {
        CTextTable answer;
        std::string function;
        // The function number is filled in by the parse, so it may only be compared after the
        // parse succeeded.
        if (Manager()->ParseAnswer(record.data, &function, &answer, FALSE) && function == "410886") {
            (void)plat::MessageBox(hwnd, "签署成功！", "提示", MB_OK);
            handled = true;
        }
    }
    // Refusals and answers that do not parse are left to the frame. After a message box this call
    // is skipped, which matters because the object may be gone by then.
    if (!handled)
        CFundListFrame::OnChannelEvent(record);
    // The window may have been closed while the box was open; only a living one has a button to
    // update.
    if (plat::IsWindow(hwnd))
        UpdateSignButton();
}
