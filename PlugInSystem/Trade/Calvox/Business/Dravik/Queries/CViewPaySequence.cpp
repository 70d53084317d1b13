/*
 * Lists the winning lots that still await payment and lets the user change their payment order in
 * the cell. Each showing sends the lot query, and OnAnswer fills the list when the answer is
 * accepted. An edit starts with a click on the cell or through OnSetOrder, and both end in the
 * WM_LISTCTRL_EDITEND handler. From there OnEditEnd asks for confirmation and SendPaySequence
 * sends the change. List positions and table rows are different numbers, so each handler maps one
 * to the other through ListedRows before it touches m_table. Change requests are tracked in
 * m_settings, apart from the single pending list query in m_listId.
 */
#include "Business/Dravik/Queries/CViewPaySequence.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/IssueTypeText.h"
#include "Common/Utility/AtoiClamped.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 76;

// The typed text read as a number and cut to a whole one, as the question shows it: "" and
// text that is no number give 0, "2.7" gives 2; numbers past int's range stop at its ends.
int TypedNumber(const std::string& text)
{
    // std::atof never throws and reads "nan" as NaN, which the next test catches because NaN is
    // unequal to itself.
    const double value = std::trunc(std::atof(text.c_str()));
    if (!(value == value))
        return 0;
    // Both range tests come before the cast, because converting a double outside int's range is
    // undefined behaviour. "3000000000" stops here and gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string Question(const std::string& name, const std::string& code, int from, int to)
{
    return "确定要把 " + name + " " + code + " 的缴款顺序从 " + std::to_string(from) + " 修改为 " + std::to_string(to) +
           " 吗？";
}

}  // namespace

// The three texts given to m_settings serve a timeout, a summary with the reasons for refusals and
// a summary without them. The list and date queries are registered separately, each by the address
// of its id member.
CViewPaySequence::CViewPaySequence()
    : CNewStockListView(kPath, {.toolbar = false}),
      m_settings({"设置中签顺序超时！",
                  "新股中签交收顺序设置已提交，总共提交次数%d，已提交成功次数%d\r\n证券系统返回的可能原因：%s \r\n",
                  "新股中签交收顺序设置已提交，总共交易次数%d，已提交成功次数%d\r\n"})
{
    AddRequestKind(&m_listId, "请求历史中签信息超时！", "查询历史中签已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_systemDateId, kSystemDateTimeout, kSystemDateRefusal);
    OnMessage(::WM_LISTCTRL_EDITEND, [this](WPARAM w, LPARAM l) {
        // The text is the window's to free, whatever becomes of it.
        const std::string typed = plat::MessageTextUtf8(l);
        // typed already holds its own copy, so the message text can be released before OnEditEnd,
        // which may keep a message box open for a long time.
        plat::FreeMessageText(l);
        OnEditEnd(static_cast<int>(w), typed);
        return LRESULT{1};
    });
}

// Places two buttons and a hint in one line above the list, then lets the base build the rest.
// Positions are in unscaled units and each coordinate is scaled by the DPI: the second button
// starts at 6 + 76 + 6 = 88 and the hint at 6 + 2 * 82 + 6 = 176.
void CViewPaySequence::BuildForm()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    const auto scaled = [dpi](int x, int y, int w, int h) {
        return QRect(ScaleByDpi(x, dpi), ScaleByDpi(y, dpi), ScaleByDpi(w, dpi), ScaleByDpi(h, dpi));
    };
    auto* setOrder = new QPushButton(QStringLiteral("顺序设置"), view);
    auto* explain = new QPushButton(QStringLiteral("设置说明"), view);
    setOrder->setGeometry(scaled(6, 6, kButtonWidth, kRowHeight));
    explain->setGeometry(scaled(6 + kButtonWidth + 6, 6, kButtonWidth, kRowHeight));
    AddControl(kSetOrder, setOrder);
    AddControl(kExplain, explain);
    // The view is both the parent that deletes the buttons and the context of the connections, so
    // the lambdas holding this are disconnected when the view is destroyed.
    QObject::connect(setOrder, &QPushButton::clicked, view, [this] { OnSetOrder(); });
    QObject::connect(explain, &QPushButton::clicked, view, [this] { OnExplain(); });
    QLabel* hint = MakeLabel("可选择列表修改顺序，优先级有效范围值为1到99，数值越大优先级越低", kBlue);
    hint->setGeometry(scaled(6 + 2 * (kButtonWidth + 6) + 6, 6, 480, kRowHeight));
    AddControl(kHint, hint);
    // The anchor and the wrapping hint are set before the base's BuildForm runs, while the list is
    // touched only after it.
    SetListAnchor(setOrder);
    SetWrappingControl(hint);
    CNewStockListView::BuildForm();
    // Only this column takes edits. If the layout has no "clearsno" column, the list simply stays
    // read-only.
    if (const std::optional<int> number = ColumnOf("clearsno"))
        List()->SetColumnEditable(*number, true, CMgListCtrlBase::kEditPlain);
}

void CViewPaySequence::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (!show)
        return;
    // The lots are asked at every showing, since payments may have changed them meanwhile, but the
    // server's date only until it has been asked once.
    Refresh();
    if (!SystemDateAsked())
        QuerySystemDate();
}

void CViewPaySequence::Refresh()
{
    const auto request = newstock_queries::WinningLotsRequest("411547", "");
    // WinningLotsRequest leaves its row open. This query adds no fields of its own, so it only has
    // to close the row before sending.
    request->EndRow();
    (void)SendQuery(*request, &m_listId);
}

void CViewPaySequence::Close()
{
    // Pending order changes are cancelled while the window is still intact, before the base closes
    // it.
    CancelBatch(m_settings);
    CNewStockListView::Close();
}

void CViewPaySequence::OnAnswer(const TradeEventRecord& record)
{
    // An id of 0 means that nothing is pending. Without this test a record with id 0 would match
    // an idle m_listId.
    if (record.requestId == 0 || TakeSystemDateAnswer(record))
        return;
    if (record.requestId == m_listId) {
        // Cleared first, so that a second record with the same id is no longer taken for the
        // list's answer.
        m_listId = 0;
        if (TakeAnswer(record, "411547", false))
            FillList();
    }
}

bool CViewPaySequence::TakeTrackedEvent(const TradeEventRecord& record)
{
    return SettleBatchRequest(m_settings, record);
}

bool CViewPaySequence::IsListed(int row) const
{
    return newstock_queries::IsAwaitingPayment(Value(row, "status"));
}

// Rows that are not listed give empty text. "needamt" is computed from two other fields of the
// row, whatever value is passed in: a "hitamt" of 1000 and a "payamt" of 250.5 give "749.500".
std::string CViewPaySequence::FormatCell(int row, const std::string& field, const std::string& value) const
{
    if (!IsListed(row))
        return {};
    if (field == "issuetype")
        return GetIssueTypeText(value.empty() ? '\0' : value[0]);
    if (field == "needamt") {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f",
                      std::atof(Value(row, "hitamt").c_str()) - std::atof(Value(row, "payamt").c_str()));
        return text;
    }
    return value;
}

std::pair<COLORREF, COLORREF> CViewPaySequence::RowColours() const
{
    return {kButtonFace, kBlue};
}

std::optional<std::pair<COLORREF, COLORREF>> CViewPaySequence::FieldColours(const std::string& field) const
{
    if (field == "clearsno")
        return std::pair{kButtonFace, kRed};
    return std::nullopt;
}

// Opens the cell editor on the first selected row; further selected rows are ignored. No selection
// gives item -1, which becomes row -1 and ends in the hint box, as does a position beyond the
// listed rows. Data rows start at 1, so row 0 is refused too.
void CViewPaySequence::OnSetOrder()
{
    CMgListCtrlBase* list = List();
    const std::vector<int> selected = list->GetSelectedRows();
    const std::vector<int> rows = ListedRows();
    const int item = selected.empty() ? -1 : selected.front();
    const int row = item >= 0 && item < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(item)] : -1;
    if (row < 1 || row >= m_table.GetRowCount())
        return ShowBox(kChooseRow, kRefusalCaption, MB_ICONINFORMATION);
    const int column = ColumnOf("clearsno").value_or(0);
    list->ShowCellEdit(true, item, column, list->GetCellRect(item, column));
}

void CViewPaySequence::OnExplain()
{
    if (ITradeBusiWndManager* manager = Manager())
        (void)manager->ShowConfirmDialog(
            "当扣款顺序序号出现重复的时候，将对重复的记录\r\n按照缴款金额从小到大的顺序扣收资金", "设置说明", 0x000000,
            "确定");
}

// item is a position in the list, not a table row: if ListedRows gives {1, 4}, item 1 stands for
// table row 4. Positions or rows out of range are dropped silently.
void CViewPaySequence::OnEditEnd(int item, const std::string& typed)
{
    const std::vector<int> rows = ListedRows();
    if (item < 0 || item >= static_cast<int>(rows.size()))
        return;
    const int row = rows[static_cast<std::size_t>(item)];
    if (row < 1 || row >= m_table.GetRowCount())
        return;
    // The cell showed the answer's number (or that number put back) before the edit.
    const int oldNumber = AtoiClamped(Value(row, "clearsno"));
    const int newNumber = TypedNumber(typed);
    if (newNumber == oldNumber)
        return;
    const int column = ColumnOf("clearsno").value_or(0);
    // The cell shows the number in force until the list is asked again.
    (void)List()->SetItemText(item, column, std::to_string(oldNumber));
    const std::string name = List()->GetItemText(item, ColumnOf("stkfullname").value_or(0));
    const std::string code = List()->GetItemText(item, ColumnOf("stkcode").value_or(0));
    // The question is modal, and anything but OK leaves without sending. The old number is already
    // back in the cell by then, so cancelling needs no further undo.
    if (plat::MessageBox(GetSafeHwnd(), Question(name, code, oldNumber, newNumber), kRefusalCaption,
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    SendPaySequence(row, newNumber);
}

// Sends one change of payment order. Without a current account nothing happens. The lot's market
// must appear among the account's login records, compared without regard to case, or the user gets
// a message and nothing is sent.
void CViewPaySequence::SendPaySequence(int tableRow, int number)
{
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr)
        return;
    const std::string market = Value(tableRow, "market");
    bool found = false;
    for (int record = 0; record < account->RecordCount() && !found; ++record)
        found = plat::EqualsNoCase(account->LoginRecord(record).marketCode, market);
    if (!found)
        return ShowBox(kNoShareholder, "错误", MB_ICONINFORMATION);
    CRequestTable request("411548");
    request.BeginRow();
    // These fields are copied unchanged from the answer's row, so they name the same lot the
    // counter reported.
    for (const char* field : {"matchdate", "market", "secuid", "stkcode"})
        request.AddField(field, Value(tableRow, field));
    // The number the investor confirmed, never the text as typed ("2.7", "").
    request.AddField("clearsno", std::to_string(number));
    request.EndRow();
    // A local id is used because several changes may be pending at once. Each one sent joins the
    // batch, while a failed send or an id of 0 is not added and so is never waited for.
    unsigned id = 0;
    if (SendQuery(request, &id) && id != 0)
        m_settings.Add(id);
}
