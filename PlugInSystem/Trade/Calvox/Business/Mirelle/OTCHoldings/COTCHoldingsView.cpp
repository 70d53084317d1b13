/*
 * Common ground of the OTC order forms: a code edit and the derived form's fields on top, a hint
 * below, and the holdings list in the remaining space. Refresh requests the holdings and
 * OnFundSharesAnswer lists them. A double click calls the derived TakeRow, while typing runs
 * through OnCodeChanged to OnCodeComplete or OnCodeIncomplete. The button and Enter on the last
 * field both end in Submit, which lets one order through at a time and leaves checks and sending
 * to the derived SubmitForm.
 */
#include "Business/Mirelle/OTCHoldings/COTCHoldingsView.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/Plugin/FormLabels.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kHoldingsCodeLength = 6;
constexpr int kHoldingsListGap = 5;  // below the hint, at 96 dpi
constexpr int kMargin = 6;           // at 96 dpi
// A balance at or below this counts as zero and is not divided by.
constexpr double kBalanceEpsilon = 0.0001;

// The range test comes first because isdigit and isalpha are undefined for values beyond an
// unsigned char, such as Chinese characters.
bool IsCodeCharacter(QChar c)
{
    return c.unicode() < 0x80 && (std::isdigit(c.unicode()) != 0 || std::isalpha(c.unicode()) != 0);
}

}  // namespace

COTCHoldingsView::COTCHoldingsView(const SOTCHoldingsForm& form)
    : CFundListFrame(form.path, {kList, kCount, kRefresh, kOutput}), m_form(form)
{
}

QWidget* COTCHoldingsView::MakeGround()
{
    return order_form::MakeBackground();
}

// The order matters: the field area and the code edit exist before BuildFields, which places
// controls beside them, and the submit button it registers must exist before it is connected and
// given to the order hold.
void COTCHoldingsView::BuildOwnControls()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    // The frame's count and buttons have no place in an order form.
    for (QWidget* control :
         {static_cast<QWidget*>(CountLabel()), static_cast<QWidget*>(Refresher()), static_cast<QWidget*>(Outputter())})
        control->hide();
    m_fields = new QWidget(widget);
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(ScaleByDpi(8, dpi), ScaleByDpi(6, dpi), ScaleByDpi(8, dpi), ScaleByDpi(4, dpi));
    grid->setHorizontalSpacing(ScaleByDpi(4, dpi));
    grid->setVerticalSpacing(ScaleByDpi(6, dpi));
    m_code = new QLineEdit(m_fields);
    AddControl(kCode, m_code);
    BuildFields(grid);
    m_pickHint = MakeFormLabel(widget, m_form.pickHint, std::nullopt, dpi);
    AddControl(kPickHint, m_pickHint);
    QObject::connect(m_code, &QLineEdit::textChanged, widget, [this] { OnCodeChanged(); });
    // The list reports a list row; TakeRow needs the table row behind it. Table rows below 1 hold
    // no holding and are ignored.
    QObject::connect(List(), &CMgListCtrlBase::RowDoubleClicked, widget, [this](int row, int) {
        const std::vector<int> rows = ListedRows();
        if (row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(row)] > 0)
            TakeRow(rows[static_cast<std::size_t>(row)]);
    });
    OnClicked(m_form.submitId, [this] { Submit(); });
    m_orderHold.SetControls({GetDlgItem(m_form.submitId)});
    m_fields->adjustSize();
}

QLabel* COTCHoldingsView::Label(const char* text) const
{
    return MakeFormLabel(m_fields, text, std::nullopt, PluginDpi());
}

// The fields keep their preferred size and the list takes what is left, with a floor of 0 for
// small windows. QRect's bottom is the last pixel inside, hence the + 1: a hint at y 200 with
// height 20 ends at 219, so at 96 dpi the list starts at 225.
void COTCHoldingsView::Layout(int cx, int cy)
{
    const int dpi = PluginDpi();
    const QSize fields = m_fields->sizeHint();
    m_fields->setGeometry(0, 0, std::max(fields.width(), 0), fields.height());
    const int left = ScaleByDpi(kMargin, dpi);
    m_pickHint->adjustSize();
    m_pickHint->move(left, fields.height());
    // The list from the hint's left edge to the right edge, and from below the hint to the bottom.
    const int top = m_pickHint->geometry().bottom() + 1 + ScaleByDpi(kHoldingsListGap, dpi);
    const int right = cx - ScaleByDpi(m_form.listRightMargin, dpi);
    List()->setGeometry(left, top, std::max(0, right - left), std::max(0, cy - top));
}

void COTCHoldingsView::Refresh()
{
    if (GetSafeHwnd() == kNullHwnd)
        return;
    // Emptied at once, so no old row can be taken while the new holdings are on their way.
    ClearRows();
    RequestFundShares(nullptr);
}

void COTCHoldingsView::OnFundSharesAnswer()
{
    const CTextTable& shares = Table(EFundKind::FundShares);
    std::vector<int> rows;
    for (int row = 1; row < shares.GetRowCount(); ++row)
        rows.push_back(row);
    ShowRows(rows);
}

COLORREF COTCHoldingsView::RowColour(int) const
{
    return kBlue;
}

// Searches the whole holdings answer, not the displayed rows, and returns the first match or -1.
// Letter case is ignored.
int COTCHoldingsView::HoldingRow(const std::string& code) const
{
    const CTextTable& shares = Table(EFundKind::FundShares);
    const QString wanted = QString::fromStdString(code);
    for (int row = 1; row < shares.GetRowCount(); ++row) {
        const char* ofcode = shares.GetValue(row, "ofcode");
        if (ofcode != nullptr && QString::fromUtf8(ofcode).compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

std::string COTCHoldingsView::HoldingValue(int row, const char* column) const
{
    const char* value = Table(EFundKind::FundShares).GetValue(row, column);
    return value != nullptr ? value : "";
}

// Derives the net value from the holding: a market value of 1234.50 over a balance of 1000 gives
// "1.2345". Without a balance it is "0.0000".
std::string COTCHoldingsView::NetValueText(int row) const
{
    const double balance = std::atof(HoldingValue(row, "ofbal").c_str());
    char text[64];
    std::snprintf(text, sizeof text, "%.4f",
                  balance > kBalanceEpsilon ? std::atof(HoldingValue(row, "marketvalue").c_str()) / balance : 0.0);
    return text;
}

// Finds the code column by its header, then compares the displayed cells. The result is a table
// row that TakeRow can use, or -1 when the column or the code is not there.
int COTCHoldingsView::ListedRowOfCode(const std::string& code) const
{
    const std::vector<SListColItem>& headers = HeaderColumns();
    int column = -1;
    for (std::size_t i = 0; i < headers.size() && column < 0; ++i)
        if (QString::fromStdString(headers[i].title).compare(QStringLiteral("基金代码"), Qt::CaseInsensitive) == 0)
            column = static_cast<int>(i);
    if (column < 0)
        return -1;
    const QString wanted = QString::fromStdString(code);
    for (const int row : ListedRows())
        if (row > 0 && QString::fromStdString(CellText(row, column)).compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// An empty field counts as 0, and a step down stops at 0.
std::string COTCHoldingsView::StepShares(const std::string& text, int direction)
{
    const double current = std::atof(text.c_str());
    // The 0.0001 disappears when the result is rounded to two decimals.
    double value = direction > 0 ? current + kShareStep : current - kShareStep + 0.0001;
    if (value < 0)
        value = 0;
    return order_form::Format("%.2f", value);
}

std::string COTCHoldingsView::FieldText(int id) const
{
    return GetDlgItemText(id);
}

void COTCHoldingsView::SetFieldText(int id, const std::string& text)
{
    SetDlgItemText(id, text);
}

// setText runs OnCodeChanged before it returns, so the flag covers exactly that call. It keeps a
// taken row from being looked up and taken a second time.
void COTCHoldingsView::WriteTakenCode(const std::string& code)
{
    if (m_code->text().toStdString() == code)
        return;
    m_codeByTake = true;
    m_code->setText(QString::fromStdString(code));
    m_codeByTake = false;
}

// Reacts to typing, pasting and setText alike. A correction writes the edit again, which re-enters
// this method with the shorter text; the outer call must then return, or the code would be handled
// twice.
void COTCHoldingsView::OnCodeChanged()
{
    const QString text = m_code->text();
    for (int i = 0; i < text.size(); ++i) {
        if (!IsCodeCharacter(text[i])) {
            (void)plat::MessageBox(GetSafeHwnd(), "请输入数字或英文字母！", "提示", MB_ICONEXCLAMATION);
            // Keeps what stands before the first bad character: "12a#45" becomes "12a".
            m_code->setText(text.left(i));
            return;
        }
    }
    if (static_cast<std::size_t>(text.size()) > kHoldingsCodeLength) {
        // A pasted "1234567" becomes "123456", and the nested call treats that as a complete code.
        m_code->setText(text.left(static_cast<int>(kHoldingsCodeLength)));
        return;
    }
    if (static_cast<std::size_t>(text.size()) < kHoldingsCodeLength) {
        OnCodeIncomplete();
        return;
    }
    // A code a taken row wrote is that row's already.
    if (!m_codeByTake) {
        const std::string code = text.toStdString();
        OnCodeComplete(code, ListedRowOfCode(code));
    }
    // Also reached for a code written by a taken row, so either way the next input goes to the
    // first field.
    MoveFocus(m_form.walk[0]);
}

// Selects the field's text, so typing replaces it.
void COTCHoldingsView::MoveFocus(int id)
{
    if (QWidget* control = GetDlgItem(id)) {
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
}

// Moves the focus on Tab and Enter. FALSE is returned on each path, so the key is not swallowed
// here.
BOOL COTCHoldingsView::PreTranslateMessage(MSG* msg)
{
    if (!m_form.keyWalk || msg == nullptr || msg->message != WM_KEYDOWN ||
        (msg->wParam != VK_TAB && msg->wParam != VK_RETURN))
        return FALSE;
    QWidget* focus = QApplication::focusWidget();
    // The code, then the walk's fields; Enter on the last submits, Tab there stays.
    const int last = m_form.walk[1] != 0 ? m_form.walk[1] : m_form.walk[0];
    if (focus == m_code) {
        MoveFocus(m_form.walk[0]);
    } else if (focus != nullptr && focus == GetDlgItem(last)) {
        // Posted rather than called, so the submit and its dialogs start after this key has been
        // handled. OnCommand picks it up by the id and the zero lParam.
        if (msg->wParam == VK_RETURN)
            (void)plat::PostMessage(GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(m_form.submitId), 0);
    } else if (focus != nullptr && focus == GetDlgItem(m_form.walk[0])) {
        MoveFocus(last);
    } else {
        MoveFocus(kCode);
    }
    return FALSE;
}

BOOL COTCHoldingsView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(LOWORD(wParam)) == m_form.submitId && lParam == 0) {
        Submit();
        return TRUE;
    }
    return CFundListFrame::OnCommand(wParam, lParam);
}

// True just for the answer 1 in a window that is still open. Closed is asked last, since the
// window may go while the dialog waits. Without a manager nothing can be confirmed.
bool COTCHoldingsView::Confirm(const std::string& text) const
{
    ITradeBusiWndManager* manager = Manager();
    return manager != nullptr &&
           manager->ShowConfirmDialog(text.c_str(), "基金交易确认", static_cast<int>(m_form.confirmColour), "确认") ==
               1 &&
           !Closed();
}

void COTCHoldingsView::Submit()
{
    // One order per press: a press (or an Enter) while the last order waits for its outcome, or
    // while this submit's own steps wait, sends nothing.
    RunKeptAlive([this] {
        const COrderPressHold::CPress press = m_orderHold.Press();
        if (!press)
            return;
        const unsigned sent = SubmitForm();
        // SubmitForm can wait in dialogs; if the window was closed meanwhile, the result is no
        // longer handed to the hold.
        if (!Closed())
            press.Sent(sent);
    });
}

// The frame handles the record first; then the hold gets its request id, which it needs to notice
// the outcome of the order sent.
void COTCHoldingsView::OnChannelEvent(const TradeEventRecord& record)
{
    CFundListFrame::OnChannelEvent(record);
    m_orderHold.TakeEvent(record.requestId);
}

SAccountInfo* COTCHoldingsView::CurrentAccountInfo() const
{
    ITradeBusiWndManager* manager = Manager();
    return manager != nullptr ? manager->GetCurrentAccount() : nullptr;
}

// The fund account of the first account record, as text. Empty without an account or a record, and
// the caller must then send nothing.
std::optional<std::string> COTCHoldingsView::FundIdText() const
{
    const SAccountInfo* account = CurrentAccountInfo();
    if (account == nullptr || account->RecordCount() < 1)
        return std::nullopt;
    return std::to_string(account->FundAccount(0));
}

void COTCHoldingsView::Tip(const std::string& text) const
{
    ShowTipMessage(GetSafeHwnd(), text);
}
