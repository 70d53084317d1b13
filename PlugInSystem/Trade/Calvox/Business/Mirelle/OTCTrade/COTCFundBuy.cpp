/*
 * Places subscription and purchase orders for OTC funds; the form table passed to the constructor
 * tells the two apart. A complete code makes OnCodeChanged ask for the fund, and the answer goes
 * through FillList, which keeps the rows with the form's status, and TakeRow, which fills the
 * fields. OnSubmit wraps RunSubmit, which checks the input, runs the suitability steps and the
 * confirmation, and sends the order. The list model and m_codeRows hold row numbers of the current
 * answer table, not copies of its data, so they have to be rebuilt when that table changes.
 * Several steps wait in nested message loops, during which the window may be closed, so the code
 * after them checks that it is still there.
 */
#include "Business/Mirelle/OTCTrade/COTCFundBuy.h"

#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Mirelle/Suitability/CSuitabilitySteps.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/ListSort.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kListFontHeight = 12;  // pixels at 96 dpi
constexpr int kListGap = 5;          // below the list's caption, at 96 dpi
constexpr int kFormLeft = 10;        // at 96 dpi
constexpr int kFormTop = 10;
constexpr int kFieldWidth = 150;
// One length for three uses: longer text is cut to it, a text of this length starts the request,
// and a submit needs exactly this many characters.
constexpr int kCodeLength = 6;
constexpr double kAmountStep = 100.0;
// Bounds the spin only. A typed amount is checked against order_numbers::kLargestAmount when it is
// submitted.
constexpr double kAmountMaximum = 1'000'000.0;
// A COLORREF has red in its low byte, so this is red and not blue.
constexpr COLORREF kConfirmRed = 0x0000FF;

struct SFundColumn {
    const char* title;
    const char* key;
    int width;
    int sortType;
    const char* dictionary;  // translated through the manager's dictionary; null: as answered
};

// The position here is the column number that CellText receives, and the keys name columns of the
// fund answer. The array size is fixed by kColumnCount: too many entries do not compile, but too
// few leave null titles and keys at the end, so change both together.
constexpr SFundColumn kColumns[COTCFundBuy::kColumnCount] = {
    {"基金代码", "ofcode", 80, kSortText, nullptr},
    {"基金名称", "ofname", 200, kSortText, nullptr},
    {"基金净值", "nav", 80, kSortFloat, nullptr},
    {"状态说明", "status", 80, kSortText, "Njjzt"},
    {"基金公司代码", "tacode", 100, kSortInteger, nullptr},
    {"基金公司名称", "taname", 100, kSortText, nullptr},
    {"投资品种", "investmenttype", 80, kSortText, "Ntzpz"},
    {"投资期限", "investmentperiod", 80, kSortText, "Ntzqx"},
    {"预期收益", "exincometype", 80, kSortText, "Bsdxyqsy"},
    {"信息说明", "remark", 80, kSortText, nullptr},
};

std::string EditText(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Turns an absent value into an empty string, which shows as an empty cell and which atof reads as
// 0.
std::string Value(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

// Spelled out because QChar's own letter and digit tests also accept Chinese characters and
// full-width digits, which a fund code cannot hold.
bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

// The model stores no texts: it calls back into CellText with an answer row whenever a cell is
// needed. The callback captures this, so the model must not be used after the object is gone.
COTCFundBuy::COTCFundBuy(const SOTCFundBuyForm& form)
    : m_form(form),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM) {
        if (const auto* record = reinterpret_cast<const TradeEventRecord*>(w)) {
            // A box of the answer may outlive the window: nothing is touched then.
            const HWND hwnd = GetSafeHwnd();
            // Copied before the event is handled, so that the record need not be read again after
            // a message box has run its own loop.
            const unsigned requestId = record->requestId;
            (void)OnTradeEvent(record);
            // Compared with this rather than with null, since a window handle can be reused by
            // another window. The comparison reads no member, so it also works when this object
            // has been deleted.
            if (CWnd::FromHandle(hwnd) == this)
                AfterChannelEvent(requestId);
        }
        return LRESULT{0};
    });
}

COTCFundBuy::~COTCFundBuy()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

ITradeBusiWnd* COTCFundBuy::MakePrototype(const char*, bool purchase)
{
    return new COTCFundBuy(purchase ? kOTCPurchaseForm : kOTCSubscriptionForm);
}

// The casts matter: the result is a void pointer, and the two bases may lie at different addresses
// within the object, so each id has to return the pointer of exactly the type its caller will cast
// back to.
void* COTCFundBuy::QueryInterface(int id)
{
    if (id == InterfaceId::kTradeBusiWnd)
        return static_cast<ITradeBusiWnd*>(this);
    return id == 0 ? static_cast<CWnd*>(this) : nullptr;
}

// Refuses a null host, a host without a window and a second call on a view that already has one.
// The requests come last because their answers write into the controls that BuildForm makes.
BOOL COTCFundBuy::Create(IView* host)
{
    if (host == nullptr)
        return FALSE;
    CWnd* parent = CWnd::FromHandle(host->GetHwnd());
    ITradeBusiWndManager* manager = PluginManager();
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(order_form::MakeBackground(), parent))
        return FALSE;
    SetOwner(this);
    SetManager(manager);
    BuildForm();
    ConnectControls();
    RequestFunds();
    RequestRiskProfile();
    return TRUE;
}

void COTCFundBuy::BuildForm()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    auto* form = new QWidget(view);
    form->setObjectName("otcFundBuyForm");
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ScaleByDpi(6, dpi));
    grid->setVerticalSpacing(ScaleByDpi(6, dpi));

    m_code = new QLineEdit(view);
    m_name = new QLineEdit(view);
    m_nav = new QLineEdit(view);
    m_funds = new QLineEdit(view);
    for (QLineEdit* shown : {m_name, m_nav, m_funds})
        shown->setEnabled(false);
    m_amountLabel = order_form::Caption(view, m_form.amountLabel);
    m_amount = new QLineEdit(view);
    (void)new CNumberFieldGuard(m_amount, order_numbers::kAmountLength, order_numbers::kAmountDecimals);
    m_amountSpin = new COrderSpin(view);
    m_dividend = new QComboBox(view);
    m_dividend->addItems({QStringLiteral("红利转股"), QStringLiteral("现金分红")});
    m_dividend->setCurrentIndex(0);
    m_submit = new QPushButton(QStringLiteral("下单"), view);
    m_orderHold.SetControls({m_submit});
    m_listCaption = order_form::Caption(view, "请输入基金代码，以查询基金信息");

    int row = 0;
    const auto add = [&](const char* caption, QWidget* field, QWidget* label = nullptr) {
        grid->addWidget(label != nullptr ? label : order_form::Caption(form, caption), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add("基金代码：", m_code);
    add("基金名称：", m_name);
    add("基金净值：", m_nav);
    add("可用资金：", m_funds);
    // The amount row bypasses the add helper because its field is a layout of edit and spin, and
    // its label is a control with an id of its own.
    grid->addWidget(m_amountLabel, row, 0);
    grid->addLayout(order_form::FieldRow({m_amount, m_amountSpin}), row++, 1);
    add("分红方式：", m_dividend);
    grid->addWidget(m_submit, row++, 1, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, ScaleByDpi(kFieldWidth, dpi));
    // The fields were created on the view but have to be children of the form: a layout places
    // only the children of its own widget, and moving the form then moves them too. The list and
    // its caption stay on the view.
    for (QWidget* field :
         {static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_nav),
          static_cast<QWidget*>(m_funds), static_cast<QWidget*>(m_amountLabel), static_cast<QWidget*>(m_amount),
          static_cast<QWidget*>(m_amountSpin), static_cast<QWidget*>(m_dividend), static_cast<QWidget*>(m_submit)})
        field->setParent(form);
    form->adjustSize();
    form->move(ScaleByDpi(kFormLeft, dpi), ScaleByDpi(kFormTop, dpi));
    m_listCaption->adjustSize();
    // Layout derives the list's position from this caption's geometry, so the caption has to be
    // sized and placed first.
    m_listCaption->move(form->x(), form->geometry().bottom() + ScaleByDpi(kFormTop, dpi));

    m_list = new CMgListCtrlBase(view);
    m_list->setObjectName("otcFundList");
    // The id has to be registered before SubclassDlgItem, which finds the control by that id.
    AddControl(kList, m_list);
    m_list->SubclassDlgItem(kList, this);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, dpi), "宋体", false);
    m_list->SetSortable(true);
    std::vector<ListColumn> columns;
    for (const SFundColumn& fundColumn : kColumns)
        columns.push_back(
            {fundColumn.key, fundColumn.title, fundColumn.width, kListFormatLeft, fundColumn.sortType, {}, true});
    m_list->SetColumns(ColumnLayout(std::move(columns)));
    // The list only borrows the model, which this object owns; the destructor detaches it.
    m_list->SetModel(m_model.get());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kNav, m_nav);
    AddControl(kFunds, m_funds);
    AddControl(kAmountLabel, m_amountLabel);
    AddControl(kAmount, m_amount);
    AddControl(kAmountSpin, m_amountSpin);
    AddControl(kDividend, m_dividend);
    AddControl(kSubmit, m_submit);
    AddControl(kListCaption, m_listCaption);
}

void COTCFundBuy::ConnectControls()
{
    // With the view's widget as context, Qt drops these connections when the widget is destroyed.
    // That matters after a Close during a submit, when this object outlives its window.
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { OnCodeChanged(); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubmit(); });
    m_amountSpin->SetStepHandler([this](int direction) { StepAmount(direction); });
    // The list row is a position after filtering and sorting; TableRow turns it into the answer
    // row that TakeRow expects.
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, context, [this](int row, int) {
        if (row >= 0 && row < m_model->rowCount())
            TakeRow(m_model->TableRow(row));
    });
    QObject::connect(m_list, &QWidget::customContextMenuRequested, context,
                     [this](const QPoint& point) { ShowContextMenu(point); });
}

// Ends the object as well as the window, so a caller must not use the pointer afterwards. During a
// submit the window goes at once, but the deletion is left to OnSubmit, whose frames are still on
// the stack.
void COTCFundBuy::Close()
{
    // A late answer must find no window to go to.
    CancelOutstanding();
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // A submit waiting in its own loop still runs on this object: it deletes it when it ends.
    if (m_submitting) {
        m_closePending = true;
        return;
    }
    delete this;
}

void COTCFundBuy::Refresh()
{
    // The list empties; the form keeps the fund it took, and its available money is asked
    // again, since an order of this or another window may have spent some.
    if (m_list != nullptr)
        m_model->Reset({}, kColumnCount);
    RequestFunds();
}

// Tab and Enter walk from code to amount to dividend mode; Enter on the last one submits, while
// Tab there does nothing here. From anywhere else the walk starts again at the code. The result is
// FALSE in each case, so the key also goes on to its normal handling.
BOOL COTCFundBuy::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || (msg->wParam != VK_TAB && msg->wParam != VK_RETURN) ||
        m_code == nullptr)
        return FALSE;
    QWidget* focus = QApplication::focusWidget();
    if (focus == m_code) {
        m_amount->setFocus();
    } else if (focus == m_amount) {
        m_dividend->setFocus();
    } else if (focus == m_dividend) {
        // The submit is deferred because it opens boxes and waits, which should not happen inside
        // the handling of this key message.
        if (msg->wParam == VK_RETURN)
            CallLater([this] { OnSubmit(); });
    } else {
        m_code->setFocus();
        m_code->selectAll();
    }
    return FALSE;
}

// Runs on each change of the code, including those made by setText here and in TakeRow. A text
// that breaks a rule is corrected and the function returns, leaving the rest to the nested call.
// The branches below therefore see only ASCII letters and digits, six at most.
void COTCFundBuy::OnCodeChanged()
{
    QString text = m_code->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsAsciiLetterOrDigit(text[i])) {
            (void)plat::MessageBox(GetSafeHwnd(), "请输入数字或英文字母！", "提示", MB_OK | MB_ICONEXCLAMATION);
            // Setting the cut text fires this again with a clean code.
            m_code->setText(text.left(i));
            return;
        }
    }
    if (text.size() > kCodeLength) {
        // With "1234567" the nested call sees "123456" and asks for it unless it was the last code
        // asked for. Selecting the text lets the next key replace the whole code.
        m_code->setText(text.left(kCodeLength));
        m_code->selectAll();
        return;
    }
    if (text.size() == kCodeLength) {
        // A code cut back to the one already asked for is not asked again.
        const std::string code = text.toStdString();
        if (code != m_askedCode) {
            m_askedCode = code;
            // A code typed over another (a digit replaced, a code pasted) never passes below six
            // characters: the fund taken for the last one goes here, so that only this code's
            // answer fills the form and the list.
            ForgetTakenFund();
            RequestOtcFundList(nullptr, code.c_str());
        }
        return;
    }
    // Forgetting the code lets the same one be asked again: going from "123456" to "12345" and
    // back sends a new request.
    m_askedCode.clear();
    ClearFundFields();
    // Runs once per cleared answer; shortening the code further finds an empty table and skips the
    // rebuild.
    if (Table(EFundKind::OtcFundList).GetRowCount() > 0) {
        ClearTable(EFundKind::OtcFundList);
        FillList();
    }
}

// For a code that is no longer complete: the amount and the dividend mode are reset too, while
// ForgetTakenFund leaves both as the investor set them.
void COTCFundBuy::ClearFundFields()
{
    for (QLineEdit* edit : {m_name, m_nav, m_funds, m_amount})
        edit->clear();
    m_dividend->setCurrentIndex(0);
}

void COTCFundBuy::ForgetTakenFund()
{
    for (QLineEdit* edit : {m_name, m_nav, m_funds})
        edit->clear();
    // Without its code in this map a fund cannot be submitted, so an order has to wait for the new
    // answer.
    m_codeRows.clear();
    m_model->Reset({}, kColumnCount);
}

// Adds up "fundavl" over the rows whose "moneytype" is "0", starting at row 1 because row 0 holds
// the headings. Rows of 1000.50 and 200 with type "0" and one of 50 with type "1" give 1200.50.
// The total restarts from zero with each answer.
void COTCFundBuy::OnFundsAnswer()
{
    const CTextTable& funds = Table(EFundKind::Funds);
    m_availableMoney = 0.0;
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (plat::EqualsNoCase(Value(funds, row, "moneytype"), "0"))
            m_availableMoney += std::atof(Value(funds, row, "fundavl").c_str());
    // A fund taken shows the money as it now stands; an empty form stays empty.
    if (m_funds != nullptr && !m_funds->text().isEmpty())
        m_funds->setText(QString::fromStdString(order_form::Format("%.2f", m_availableMoney)));
}

void COTCFundBuy::OnOtcFundListAnswer()
{
    FillList();
}

// Rebuilds the list and the code map from the answer table. Funds whose status is missing or
// differs from the form's are left out of both, so they can be neither picked nor submitted. An
// empty table simply empties both.
void COTCFundBuy::FillList()
{
    const CTextTable& table = Table(EFundKind::OtcFundList);
    m_codeRows.clear();
    std::vector<int> rows;
    for (int row = 1; row < table.GetRowCount(); ++row) {
        const char* status = table.GetValue(row, "status");
        if (status == nullptr || *status == '\0' || !plat::EqualsNoCase(status, m_form.listedStatus))
            continue;
        rows.push_back(row);
        m_codeRows[Value(table, row, "ofcode")] = row;
    }
    m_model->Reset(rows, kColumnCount);
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_list->SetItemColor(static_cast<int>(i), kWhite, kBlue);
    // The rows were just put back in answer order, so a sort the investor chose earlier has to be
    // applied again.
    if (m_list->GetSortColumn() >= 0)
        m_list->SortItems();
    // Completes a typed code: its fund fills the form and the focus moves on to the amount. When
    // the code is not among the listed rows, the fields stay as they are.
    if (const auto found = m_codeRows.find(EditText(m_code)); found != m_codeRows.end()) {
        TakeRow(found->second);
        m_amount->setFocus();
    }
}

// Serves both a double-click and a typed code that was found. For the latter the edit already
// holds the code, so it is not set again and no new request starts, which would otherwise loop
// through FillList back to here.
void COTCFundBuy::TakeRow(int tableRow)
{
    const CTextTable& table = Table(EFundKind::OtcFundList);
    if (tableRow < 1 || tableRow >= table.GetRowCount())
        return;
    // Read first: a code that differs runs the code entry again, which asks afresh and so
    // replaces the answer table.
    const QString code = QString::fromStdString(Value(table, tableRow, "ofcode"));
    const QString name = QString::fromStdString(Value(table, tableRow, "ofname"));
    const QString nav = QString::fromStdString(Value(table, tableRow, "nav"));
    if (m_code->text() != code)
        m_code->setText(code);
    // Written after the code, because a changed code runs ForgetTakenFund, which empties these
    // three fields. A double-click on 000002 while the edit shows 000001 takes that path.
    m_name->setText(name);
    m_nav->setText(nav);
    m_funds->setText(QString::fromStdString(order_form::Format("%.2f", m_availableMoney)));
}

// Takes a row of the answer table, not a list row. Row 0 gives the titles, which the export uses
// as its heading line. A row or column out of range gives an empty text, so a row number left from
// a replaced table does not read past its end.
std::string COTCFundBuy::CellText(int tableRow, int column) const
{
    if (column < 0 || column >= kColumnCount)
        return {};
    const SFundColumn& fundColumn = kColumns[column];
    if (tableRow == 0)
        return fundColumn.title;
    const CTextTable& table = Table(EFundKind::OtcFundList);
    if (tableRow < 0 || tableRow >= table.GetRowCount())
        return {};
    const std::string value = Value(table, tableRow, fundColumn.key);
    ITradeBusiWndManager* manager = PluginManager();
    if (fundColumn.dictionary == nullptr || manager == nullptr)
        return value;
    const char* name = manager->GetDictItemName(fundColumn.dictionary, value.c_str());
    // A code the dictionary lacks is shown as answered rather than as an empty cell.
    return name != nullptr && *name != '\0' ? name : value;
}

// An empty edit counts as 0, so one press up gives 100.00. From 50 a press down would reach -50
// and gives 0.00; from 999950 a press up stops at 1000000.00.
void COTCFundBuy::StepAmount(int direction)
{
    double amount = std::atof(EditText(m_amount).c_str()) + (direction > 0 ? kAmountStep : -kAmountStep);
    if (amount < 0.001)
        amount = 0.0;
    if (amount > kAmountMaximum)
        amount = kAmountMaximum;
    m_amount->setText(QString::fromStdString(order_form::Format("%.2f", amount)));
}

void COTCFundBuy::ShowContextMenu(const QPoint& point)
{
    QMenu menu(m_list);
    menu.addAction(QStringLiteral("置顶关注股票"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("输出"))->setData(kExportCommand);
    menu.addAction(QStringLiteral("刷新"))->setData(kRefreshCommand);
    // A dismissed menu returns null and does nothing. The first entry carries no data, so choosing
    // it passes on command 0.
    if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(point)))
        (void)OnCommand(static_cast<WPARAM>(chosen->data().toInt()), 0);
}

BOOL COTCFundBuy::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Win32 puts the command id in the low word; the high word carries the notification code.
    const int command = LOWORD(wParam);
    if (command == kExportCommand) {
        Export();
        return TRUE;
    }
    if (command == kRefreshCommand) {
        Refresh();
        return TRUE;
    }
    return CWidgetWnd::OnCommand(wParam, lParam);
}

// Works on the answer table itself, so the output follows the answer's order and includes funds
// the list leaves out because of their status. Row 0 counts as a row, which is how the titles get
// into the output.
void COTCFundBuy::Export()
{
    ITradeBusiWndManager* manager = PluginManager();
    const CTextTable& table = Table(EFundKind::OtcFundList);
    if (manager == nullptr || table.GetRowCount() < 1)
        return;
    (void)manager->ExportData(
        "基金代码", table.GetRowCount(), kColumnCount,
        [](void* context, int row, int column) {
            return static_cast<const COTCFundBuy*>(context)->CellText(row, column);
        },
        this);
}

// The window can be sized before BuildForm has made the list, hence the check.
void COTCFundBuy::OnSize(UINT type, int cx, int cy)
{
    CWidgetWnd::OnSize(type, cx, cy);
    if (m_list != nullptr)
        Layout(cx, cy);
}

// The list starts below the caption, shares its left edge and takes the rest of the client area.
// At 96 dpi a caption at (10, 300) with a height of 12 in an 800 by 600 client gives top 317,
// width 790 and height 283. A window too small for that gives 0 instead of a negative size.
QRect COTCFundBuy::ListRect(const QRect& caption, const QSize& client, int dpi)
{
    const int top = caption.y() + caption.height() + ScaleByDpi(kListGap, dpi);
    const int left = caption.x();
    return {left, top, std::max(0, client.width() - left), std::max(0, client.height() - top)};
}

void COTCFundBuy::Layout(int cx, int cy)
{
    m_list->setGeometry(ListRect(m_listCaption->geometry(), QSize(cx, cy), PluginDpi()));
}

std::string COTCFundBuy::ConfirmText(const std::string& code, const std::string& name, const std::string& amount,
                                     const std::string& dividend) const
{
    std::string text = "确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：" +
                       std::string(m_form.operation) + "\r\n基金代码：" + code + " \r\n基金名称：" + name + "\r\n" +
                       m_form.amountLabel + " " + amount + "\r\n分红方式：" + dividend;
    // A warning only: the order can still be confirmed. With 300.00 available, 300.00 adds nothing
    // and 300.01 adds the line.
    if (std::atof(amount.c_str()) > m_availableMoney)
        text += "\r\n\r\n" + std::string(m_form.amountWord) + "大于可用资金，交易可能不会成功！";
    return text;
}

// To be asked after each step that can wait. The first test covers a Close during the submit, the
// second a window destroyed in another way; the caller keeps the handle from before the wait,
// since the object's own may be cleared by then.
bool COTCFundBuy::ViewGone(HWND hwnd) const
{
    return m_closePending || CWnd::FromHandle(hwnd) == nullptr;
}

// Returns false in every case, so that a check in RunSubmit can show its text and end the submit
// in one statement.
bool COTCFundBuy::Refuse(const char* text)
{
    ShowTipMessage(GetSafeHwnd(), text);
    return false;
}

void COTCFundBuy::OnSubmit()
{
    // One order per press: a press or an Enter while this submit's steps wait, or while its
    // order waits for its answer, refusal or time-out, sends nothing.
    if (m_submit == nullptr)
        return;
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    // Tells Close that this function is still on the stack, so that it sets m_closePending instead
    // of deleting the object. The flag has to span the whole of RunSubmit, and after the deletion
    // below no member may be touched.
    m_submitting = true;
    const bool sent = RunSubmit();
    m_submitting = false;
    if (m_closePending) {
        delete this;
        return;
    }
    // An id of 0 reports that nothing went out; otherwise the press is tied to the order's
    // request, and AfterChannelEvent passes the ids of incoming events on to the same hold.
    press.Sent(sent ? m_orderId : 0);
}

bool COTCFundBuy::RunSubmit()
{
    const HWND hwnd = GetSafeHwnd();
    mirelle::CSuitabilitySteps steps(*this, this, mirelle::PluginSigningSettings(), ReadMirelleDeployment());
    // The gate can wait, so it comes before the fields are read: the code and name below are those
    // in the form once it has passed.
    if (!steps.PassSignatureGate() || ViewGone(hwnd))
        return false;
    const std::string code = EditText(m_code);
    const std::string name = EditText(m_name);
    if (code.size() < kCodeLength)
        return Refuse("请输入完整的基金代码！");
    // Finds only funds with the form's listed status from the current answer. A code whose answer
    // is still on its way is refused here, because ForgetTakenFund emptied the map.
    const auto listed = m_codeRows.find(code);
    if (listed == m_codeRows.end())
        return Refuse("输入的基金代码无效！");
    // The name is filled by TakeRow alone, so an empty one means that no fund has been taken for
    // this code.
    if (code.size() != kCodeLength || name.empty())
        return Refuse("请输入正确的基金代码！");
    // The amount is read once with its range; the confirmation and the order carry it printed
    // afresh, so the counter reads the number the investor confirmed.
    const std::optional<order_numbers::SOrderNumber> number =
        order_numbers::ParseNumber(EditText(m_amount), order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    if (!number || number->units <= 0)
        return Refuse(("输入的" + std::string(m_form.amountWord) + "无效！").c_str());
    const std::string amount = number->Text();
    const int dividend = m_dividend->currentIndex();
    if (dividend < 0)
        return Refuse("请选择分红方式！");
    const std::string dividendText = m_dividend->currentText().toStdString();
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    const CTextTable& funds = Table(EFundKind::OtcFundList);
    // The fund's answer row and the risk profile asked for in Create feed these steps. They may
    // open windows of their own, so a pass counts only if the view is still there.
    if (!steps.RunPurchaseSteps({code.c_str(), funds, listed->second, Table(EFundKind::RiskProfile)},
                                mirelle::PluginOpenRiskTipBook()) ||
        ViewGone(hwnd))
        return false;
    const std::string text = ConfirmText(code, name, amount, dividendText);
    // Only an explicit confirmation sends: a dialog that failed (0) sends nothing.
    if (manager->ShowConfirmDialog(text.c_str(), "基金交易确认", static_cast<int>(kConfirmRed), "确认") != 1 ||
        ViewGone(hwnd))
        return false;
    // Fetched again because the confirmation ran its own message loop, during which the current
    // account may have changed or lost its login record.
    account = manager->GetCurrentAccount();
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    CRequestTable order("410801");
    order.BeginRow();
    order.AddField("fundid", std::to_string(account->FundAccount(0)));
    order.AddField("tacode", "0");
    order.AddField("taacc", "");
    order.AddField("transacc", "");
    order.AddField("ofcode", code);
    // The index follows the order of the entries in BuildForm: 0 for reinvestment, 1 for cash.
    // Reordering them would change what is sent.
    order.AddField("shareclass", std::to_string(dividend));
    order.AddField("trdid", m_form.trdid);
    // A buy order states money, so the quantity below stays empty.
    order.AddField("orderamt", amount);
    order.AddField("orderqty", "");
    order.AddField("chargetype", "0");
    order.AddField("bankcode", "");
    order.AddField("risksignsno", RiskSignSerialText());
    order.AddField("remark", "");
    order.EndRow();
    return SendTableRequest(&order, &m_orderId, account, hwnd) != FALSE && m_orderId != 0;
}

void COTCFundBuy::AfterChannelEvent(unsigned requestId)
{
    // The order's answer, refusal or time-out has been shown: the next may go.
    m_orderHold.TakeEvent(requestId);
}

// Row 1 is the first data row, and its "sno" becomes the order number in the text. A data row
// without that value still gives the success text, with nothing after the colon.
void COTCFundBuy::OnOrderAnswer(CTextTable* table)
{
    const std::string number = table != nullptr && table->GetRowCount() > 1 ? Value(*table, 1, "sno") : std::string();
    const std::string text = number.empty() && (table == nullptr || table->GetRowCount() < 2)
                                 ? std::string()
                                 : "此次基金委托发送成功，委托编号：" + number + "\r\n";
    const HWND hwnd = GetSafeHwnd();
    (void)plat::MessageBox(hwnd, text, "委托提示", MB_OK | MB_ICONINFORMATION);
    // The order spent money the form still shows: it is asked again, unless the window went
    // while the box was up.
    if (CWnd::FromHandle(hwnd) == this)
        RequestFunds();
}
