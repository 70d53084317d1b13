/*
 * Shows investment plans between two dates, cancels checked ones and starts new ones. On creation
 * the view sets the dates, asks for accounts, companies and funds, then calls Refresh, which
 * requests the plans and points m_current at their table; rows appear when the answer arrives.
 * Fund names are joined in through m_fundIndex, so the fund list may arrive after the plans.
 * Applying runs the modal dialog, then the signature gate, then the send, and the order's answer
 * refreshes the list.
 */
#include "Business/Mirelle/FundPlan/CFundAIPView.h"

#include "Business/Mirelle/FundPlan/CPeriodicPurchasePlanDlg.h"
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kPlanMargin = 5;     // at 96 dpi
constexpr int kPickerWidth = 100;  // at 96 dpi
constexpr int kPastDays = 7;       // the range ends today and starts a week before
constexpr const char* kGateTimeoutText = "请求超时！";

QDate Today()
{
    const SYSTEMTIME now = plat::Clock().LocalTime();
    return QDate(now.wYear, now.wMonth, now.wDay);
}

std::string Yyyymmdd(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

}  // namespace

CFundAIPView::CFundAIPView()
    : CFundBatchCancelList(kPath, {kList, kCount, kRefresh, kOutput}, {"撤消", kNothingCheckedText})
{
    // Closes only the plan dialog this view opened.
    OnMessage(::WM_CLOSEMODELDLG, [this](WPARAM, LPARAM) {
        // m_dialog is set only around DoModal in RunApplication, so at any other time the message
        // changes nothing.
        if (m_dialog != nullptr && m_dialog->IsModalRunning())
            m_dialog->EndDialog(IDCANCEL);
        return LRESULT{0};
    });
}

CFundAIPView::~CFundAIPView() = default;

void CFundAIPView::BuildOwnControls()
{
    // The base goes first: the apply button and the pickers below take their sizes from
    // Outputter().
    CFundBatchCancelList::BuildOwnControls();
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    auto* apply = new QPushButton(QStringLiteral("申请"), widget);
    apply->resize(Outputter()->size());
    AddControl(kApply, apply);
    QObject::connect(apply, &QPushButton::clicked, widget, [this] { Apply(); });
    AddControl(kBeginLabel, MakeFormLabel(widget, "起始日期：", std::nullopt, dpi));
    AddControl(kEndLabel, MakeFormLabel(widget, "终止日期：", std::nullopt, dpi));
    m_begin = new QDateEdit(widget);
    m_end = new QDateEdit(widget);
    for (auto [id, picker] : {std::pair{kBegin, m_begin}, std::pair{kEnd, m_end}}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->resize(ScaleByDpi(kPickerWidth, dpi), Outputter()->height());
        AddControl(id, picker);
    }
}

void CFundAIPView::OnCreated()
{
    const QDate today = Today();
    // If today is 15 March, the range is 8 to 15 March. It must be set before Refresh, which reads
    // both pickers.
    SetDateRange(today.addDays(-kPastDays), today);
    RequestFundAccounts(nullptr);
    RequestFundCompanies();
    RequestOtcFundList(nullptr, "");
    Refresh();
}

void CFundAIPView::SetDateRange(const QDate& begin, const QDate& end)
{
    if (m_begin == nullptr || m_end == nullptr)
        return;
    m_begin->setDate(begin);
    m_end->setDate(end);
}

void CFundAIPView::Refresh()
{
    ClearRows();
    // Cleared ahead of the early return, so a refresh that cannot ask leaves no table from the
    // previous one in use.
    m_current = nullptr;
    if (GetSafeHwnd() == kNullHwnd || m_begin == nullptr || m_end == nullptr)
        return;
    // Both date strings are temporaries that last until the end of this statement, so the pointers
    // are good for the call only.
    RequestInvestmentPlans(Yyyymmdd(m_begin->date()).c_str(), Yyyymmdd(m_end->date()).c_str());
    m_current = &Table(EFundKind::InvestmentPlans);
}

void CFundAIPView::OnInvestmentPlansAnswer()
{
    // Null when the last Refresh stopped early; there is then no list to fill.
    if (m_current == nullptr)
        return;
    std::vector<int> rows;
    // Data starts at row 1: a row count of 3 gives rows 1 and 2, a count of 0 or 1 an empty list.
    for (int row = 1; row < m_current->GetRowCount(); ++row)
        rows.push_back(row);
    ShowCheckableRows(rows);
}

void CFundAIPView::OnOtcFundListAnswer()
{
    // The index holds row numbers of the fund table, so it is rebuilt with each answer. A code
    // listed twice keeps its last row, and rows without a code are left out.
    m_fundIndex.clear();
    const CTextTable& funds = Table(EFundKind::OtcFundList);
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (const char* code = funds.GetValue(row, "ofcode"))
            m_fundIndex[code] = row;
    // The plans' fund names come from here.
    List()->viewport()->update();
}

std::string CFundAIPView::GetFundCompanyName(const char* code) const
{
    // The counter names the company of a fund account by its short registrar name.
    return LookUpInTable(Table(EFundKind::FundAccounts), "tacode", code, "djgsjc");
}

std::string CFundAIPView::TaAccountOf(const char* tacode) const
{
    return LookUpInTable(Table(EFundKind::FundAccounts), "tacode", tacode, "taacc");
}

std::string CFundAIPView::FundNameOf(const char* ofcode) const
{
    if (ofcode == nullptr)
        return {};
    // A code that is not in the index, as happens until the fund list has arrived, gives an empty
    // name rather than an error.
    const auto found = m_fundIndex.find(ofcode);
    if (found == m_fundIndex.end())
        return {};
    const char* name = Table(EFundKind::OtcFundList).GetValue(found->second, "ofname");
    return name != nullptr ? name : "";
}

COLORREF CFundAIPView::RowColour(int) const
{
    return kBlack;
}

std::string CFundAIPView::OwnCellText(int tableRow, int column) const
{
    return GetFundAIPCellText(this, this, tableRow, column);
}

std::string CFundAIPView::DateWithUnits(const std::string& yyyymmdd)
{
    // Length is the only test; eight characters of any kind are cut into 4, 2 and 2.
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.substr(0, 4) + "年" + yyyymmdd.substr(4, 2) + "月" + yyyymmdd.substr(6, 2) + "日";
}

std::string CFundAIPView::OneCancelText(int tableRow) const
{
    // The texts the list shows, by their place in the plan list's layout (the deployment's
    // layout of this path ships its columns in this order; a shorter one gives empty texts).
    const auto shown = [&](int column) { return CellText(tableRow, column); };
    return "\r\n操作类别：撤销基金定投\r\n合同号：" + shown(11) + "\r\n基金代码：" + shown(0) + " \r\n基金名称：" +
           shown(1) + "\r\n基金账号：" + shown(16) + "\r\n扣款周期：" + shown(4) + "\r\n周期发送日：" + shown(5) +
           "号\r\n每期投资金额：" + shown(2) + "元\r\n期满条件：日期区间\r\n开始日期：" + DateWithUnits(shown(7)) +
           "\r\n结束日期：" + DateWithUnits(shown(8));
}

void CFundAIPView::FillCancelRequest(CRequestTable& request, int tableRow) const
{
    // All seven fields are added for each plan, empty where the plan has no value, so every cancel
    // row has the same fields in the same order.
    for (const char* field : {"agentid", "fundid", "tacode", "ofcode", "trdid", "orderdate", "sno"}) {
        const char* value = m_current != nullptr ? m_current->GetValue(tableRow, field) : nullptr;
        request.AddField(field, value != nullptr ? value : "");
    }
}

void CFundAIPView::Apply()
{
    (void)RunStep([this] { RunApplication(); });
}

void CFundAIPView::RunApplication()
{
    // Without a parent: a view closed while the dialog is open takes no part of it along.
    CPeriodicPurchasePlanDlg dialog(&Table(EFundKind::FundCompanies));
    // Points at a local object, so it must be reset as soon as DoModal returns.
    m_dialog = &dialog;
    const int result = dialog.DoModal();
    m_dialog = nullptr;
    // The view can start closing while the dialog runs, so this is tested first, and again after
    // the gate. The request is taken from the dialog, which therefore stays in scope until the
    // send.
    if (Closing() || result != IDOK || dialog.PreparedRequest() == nullptr)
        return;
    mirelle::CSuitabilitySteps steps(*this, this, mirelle::PluginSigningSettings(), ReadMirelleDeployment());
    // A time-out sends nothing and shows no further notice.
    if (!steps.PassSignatureGate(kGateTimeoutText, false) || Closing())
        return;
    ITradeBusiWndManager* manager = Manager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return;
    // The new request overwrites m_orderId, so an earlier one is cancelled while its id is still
    // known.
    if (m_orderId != 0)
        manager->CancelRequest(&m_orderId);
    m_orderId = 0;
    (void)SendTableRequest(dialog.PreparedRequest(), &m_orderId, account, GetSafeHwnd());
}

void CFundAIPView::OnOrderAnswer(CTextTable* table)
{
    // An answer without a data row or without "sno" still shows the notice, with the number left
    // blank.
    const char* number = table != nullptr && table->GetRowCount() > 1 ? table->GetValue(1, "sno") : nullptr;
    (void)plat::MessageBox(GetSafeHwnd(),
                           std::string("此次基金委托发送成功，委托编号：") + (number != nullptr ? number : "") + "\r\n",
                           "委托提示", MB_OK | MB_ICONINFORMATION);
    Refresh();
}

void CFundAIPView::Layout(int cx, int cy)
{
    const std::vector<QWidget*> buttons = {
        CountLabel(), GetDlgItem(kApply), GetDlgItem(kCancelId), GetDlgItem(kCheckAllId), GetDlgItem(kCheckNoneId),
        Refresher(),  Outputter()};
    // The buttons are placed first because their final positions decide below whether the date
    // range fits beside them.
    LayoutRow(buttons, cx, cy);
    // The range at the left of the same row; on a window too narrow for both, on a row of its own
    // under the buttons, with the list below it.
    const int m = ScaleByDpi(kPlanMargin, PluginDpi());
    const int height = Outputter()->height();
    const auto widthOf = [this](int id) {
        QWidget* control = GetDlgItem(id);
        // Labels are measured by the size their text needs, since nothing has sized them yet; the
        // pickers got their width in BuildOwnControls.
        return id == kBeginLabel || id == kEndLabel ? control->sizeHint().width() : control->width();
    };
    // With a margin of 5, labels of 60 and pickers of 100, this ends at 5 + 65 + 105 + 65 + 105 =
    // 345. Buttons starting at 345 still share the row; at 344 the range moves to its own.
    int rangeRight = m;
    for (const int id : {kBeginLabel, kBegin, kEndLabel, kEnd})
        rangeRight += widthOf(id) + m;
    int buttonsLeft = cx;
    for (const QWidget* button : buttons)
        if (button != nullptr)
            buttonsLeft = std::min(buttonsLeft, button->x());
    const bool ownRow = rangeRight > buttonsLeft;
    const int top = ownRow ? m + height + m : m;
    int x = m;
    for (const int id : {kBeginLabel, kBegin, kEndLabel, kEnd}) {
        const int width = widthOf(id);
        GetDlgItem(id)->setGeometry(x, top, width, height);
        x += width + m;
    }
    if (ownRow) {
        QRect list = List()->geometry();
        // QRect::setTop keeps the bottom edge, so the list gets shorter instead of sliding out of
        // the window. With a height of 24 and a margin of 5 it loses 29.
        list.setTop(list.top() + height + m);
        List()->setGeometry(list);
    }
}
