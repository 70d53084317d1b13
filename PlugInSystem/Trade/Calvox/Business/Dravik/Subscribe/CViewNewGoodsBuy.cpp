/*
 * Runs the form for subscribing to a single issue, in a variant described by SNewGoodsForm.
 * Refresh asks for quotas, funds and issues. A complete code in the code edit starts a security
 * lookup, whose answer formats the price, shows the funds and selects the matching issue.
 * Selecting fills the limits, the largest quantity and the shareholder combo; the submit then
 * checks the fields, asks for confirmation and sends one order. Figures live both in members and
 * in edits: WriteMembers copies members to edits, while typing a quantity copies the other way, so
 * changes have to keep the two in step.
 */
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Business/Dravik/Requests/NewStockTexts.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CellValue.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

// The description that makes this class the ordinary form. The functions, the order flag and the
// captions come from here, while "beijing" switches the price range, the quota rule and the shown
// fields.
const SNewGoodsForm CViewNewGoodsBuy::kForm{
    .path = "\\股票\\新股申购\\新股申购",
    .formId = 5000,
    .listFunction = "411549",
    .orderFunction = "410411",
    .orderFlag = "0B",
    .exportTitle = "新股申购",
    .beijing = false,
    .minimumCaption = "申购下限:",
    .limitCaption = "申购上限:",
    .limitUnit = "股",
};

namespace {

constexpr const char* kQueryRefusal = "查询新股信息已提交，证券系统返回的原因：\r\n";
constexpr const char* kOrderRefusal = "委托已提交，证券系统返回的原因：\r\n";
// Compared with the size of a UTF-8 std::string, so it counts bytes; for digits and Latin letters
// that equals the number of characters.
constexpr std::size_t kCodeLength = 6;
// The quantity edit takes ten digits: past a billion the submit refuses it.
constexpr int kQuantityLength = 10;
constexpr int kListFontHeight = 12;       // pixels at 96 dpi
constexpr int kPlaceholderWidth = 160;    // the placeholder's column at 96 dpi
constexpr int kFieldWidth = 110;          // an edit of the form at 96 dpi
constexpr int kShareholderWidth = 170;    // "<market name> <account>" at 96 dpi
constexpr int kConfirmColour = 0x0000FF;  // red text
// ShowConfirmDialog's answer that sends; anything else calls the order off.
constexpr int kConfirmed = 1;

// The format must take exactly one double. Output longer than 63 characters is cut to fit the
// buffer.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatPrintf(const std::string& format, double value)
{
    return Format(format.c_str(), value);
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Brings a 64-bit quantity into an int member without wrapping: 3,000,000,000 becomes
// 2,147,483,647.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// The model holds no texts of its own: it asks CellText through the lambda, so a cell reflects
// m_issues at the moment it is read. The lambda captures this, which ties the model to the life of
// the view.
CViewNewGoodsBuy::CViewNewGoodsBuy(const SNewGoodsForm& form)
    : CNewStockView(form.path), m_form(form),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
    AddRequestKind(&m_quotaId, "请求最大可申购额度信息超时！", kQueryRefusal);
    AddRequestKind(&m_fundsId, "请求资金信息超时！", kQueryRefusal);
    AddRequestKind(&m_listId, "请求可申购新股信息超时！", kQueryRefusal);
    AddRequestKind(&m_lookupId, nullptr, nullptr);
    AddRequestKind(&m_orderId, "委托请求超时！", kOrderRefusal);
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        OnAccountSwitchAfter();
        return LRESULT{0};
    });
}

CViewNewGoodsBuy::~CViewNewGoodsBuy()
{
    // The list reads the model while it goes.
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// The order of the steps is binding: layout and connections need the controls to exist, and
// InitList fills a list that MakeControls created. WriteMembers comes last and brings the starting
// values of the members into the edits.
void CViewNewGoodsBuy::BuildForm()
{
    MakeControls();
    LayOutControls();
    ConnectControls();
    InitList();
    m_price->SetMaxChars(8);
    m_price->SetDecimals(3);
    WriteMembers();
}

// Creates the widgets and registers them under their ids; positions follow in LayOutControls and
// signals in ConnectControls.
void CViewNewGoodsBuy::MakeControls()
{
    QWidget* view = GetWidget();
    MakeTransparent(view);
    m_code = new QLineEdit(view);
    m_name = MakeLabel("");
    m_price = new CPriceEdit(view);
    m_quantity = new QLineEdit(view);
    (void)new CNumberFieldGuard(m_quantity, kQuantityLength, 0);
    m_spin = new COrderSpin(view);
    m_shareholder = new QComboBox(view);
    m_fundsEdit = new QLineEdit(view);
    m_maximum = new QLineEdit(view);
    m_minimum = new QLineEdit(view);
    m_limit = new QLineEdit(view);
    m_upperPrice = new QLineEdit(view);
    // Disabled for typing but not mere decoration: the quantity buttons read m_maximum back, and
    // the submit reads m_limit and m_upperPrice.
    for (QLineEdit* shown : {m_fundsEdit, m_maximum, m_minimum, m_limit, m_upperPrice})
        shown->setEnabled(false);
    m_all = new QPushButton("全部", view);
    static constexpr const char* kFractionTexts[] = {"1/2", "1/3", "1/4", "1/5"};
    for (std::size_t i = 0; i < m_fractions.size(); ++i) {
        m_fractions[i] = new QRadioButton(kFractionTexts[i], view);
        MakeTransparent(m_fractions[i]);
    }
    m_submit = new QPushButton("申购", view);
    m_orderHold.SetControls({m_submit});
    m_clear = new QPushButton("重填", view);
    m_listCaption = MakeLabel("今日可申购的新股列表:");
    m_count = MakeLabel("共 0 条", kBlue);
    m_list = new CMgListCtrlBase(view);
    m_list->setObjectName("issues");

    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kPrice, m_price);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_spin);
    AddControl(kShareholder, m_shareholder);
    AddControl(kFunds, m_fundsEdit);
    AddControl(kMaximum, m_maximum);
    AddControl(kMinimum, m_minimum);
    AddControl(kLimit, m_limit);
    AddControl(kUpperPrice, m_upperPrice);
    AddControl(kAll, m_all);
    // The radio buttons take consecutive ids from kFirstFraction, so the ids after it must stay
    // free for the whole array.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(kFirstFraction + static_cast<int>(i), m_fractions[i]);
    AddControl(kSubmit, m_submit);
    AddControl(kClear, m_clear);
    AddControl(kListCaption, m_listCaption);
    AddControl(kCount, m_count);
    AddControl(kList, m_list);
}

// Arranges the controls in layouts instead of fixed coordinates. Only widths, margins and gaps are
// scaled by dpi.
void CViewNewGoodsBuy::LayOutControls()
{
    QWidget* view = GetWidget();
    const int dpi = PluginDpi();
    const int fieldWidth = ScaleByDpi(kFieldWidth, dpi);
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_code, m_price, m_fundsEdit, m_maximum, m_minimum, m_limit, m_upperPrice})
        field->setFixedWidth(fieldWidth);
    // The edit gives up the width of the spin beside it, so that the two together are as wide as
    // the other fields.
    m_quantity->setFixedWidth(fieldWidth - m_spin->sizeHint().width());

    m_shareholder->setFixedWidth(ScaleByDpi(kShareholderWidth, dpi));

    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(ScaleByDpi(8, dpi), ScaleByDpi(8, dpi), ScaleByDpi(2, dpi), 0);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    // The order fields at the left, the issue's figures at the right.
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    for (QGridLayout* grid : {left, right})
        grid->setHorizontalSpacing(ScaleByDpi(6, dpi));
    top->addLayout(left);
    top->addSpacing(ScaleByDpi(24, dpi));
    top->addLayout(right);
    top->addStretch(1);
    QLabel* priceCaption = MakeLabel("申购价格:");
    QLabel* quantityCaption = MakeLabel("申购数量:");
    AddControl(kPriceCaption, priceCaption);
    AddControl(kQuantityCaption, quantityCaption);
    QLabel* fundsCaption = MakeLabel("可用资金:");
    QLabel* fundsUnit = MakeLabel("元");

    left->addWidget(MakeLabel("新股代码:"), 0, 0);
    left->addWidget(m_code, 0, 1);
    left->addWidget(priceCaption, 1, 0);
    left->addWidget(m_price, 1, 1);
    left->addWidget(quantityCaption, 2, 0);
    auto* quantity = new QHBoxLayout;
    quantity->setSpacing(0);
    quantity->addWidget(m_quantity);
    quantity->addWidget(m_spin);
    quantity->addSpacing(ScaleByDpi(4, dpi));
    quantity->addWidget(MakeLabel("股"));
    quantity->addStretch(1);
    left->addLayout(quantity, 2, 1);
    left->addWidget(MakeLabel("股东代码:"), 3, 0);
    left->addWidget(m_shareholder, 3, 1);
    auto* fractions = new QHBoxLayout;
    fractions->addWidget(m_all);
    for (QRadioButton* radio : m_fractions)
        fractions->addWidget(radio);
    fractions->addStretch(1);
    left->addLayout(fractions, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submit);
    buttons->addWidget(m_clear);
    left->addLayout(buttons, 5, 0, 1, 2);

    right->addWidget(m_name, 0, 0, 1, 3);
    right->addWidget(fundsCaption, 1, 0);
    right->addWidget(m_fundsEdit, 1, 1);
    right->addWidget(fundsUnit, 1, 2);
    right->addWidget(MakeLabel("最大可申:"), 2, 0);
    right->addWidget(m_maximum, 2, 1);
    right->addWidget(MakeLabel("股"), 2, 2);
    right->addWidget(MakeLabel(m_form.minimumCaption), 3, 0);
    right->addWidget(m_minimum, 3, 1);
    right->addWidget(MakeLabel("股"), 3, 2);
    right->addWidget(MakeLabel(m_form.limitCaption), 4, 0);
    right->addWidget(m_limit, 4, 1);
    right->addWidget(MakeLabel(m_form.limitUnit), 4, 2);
    // Both variants create the same controls and differ in which are shown. A hidden edit can
    // still be written, so SelectIssue and WriteMembers need no test for its presence.
    if (m_form.beijing) {
        right->addWidget(MakeLabel("上限价格:"), 5, 0);
        right->addWidget(m_upperPrice, 5, 1);
        // The funds are worked out for the security's currency but not shown here.
        for (QWidget* hidden : std::initializer_list<QWidget*>{fundsCaption, m_fundsEdit, fundsUnit})
            hidden->hide();
    } else {
        m_upperPrice->hide();
    }
    right->setRowStretch(6, 1);

    auto* caption = new QHBoxLayout;
    caption->addWidget(m_listCaption);
    caption->addSpacing(ScaleByDpi(12, dpi));
    caption->addWidget(m_count);
    caption->addStretch(1);
    outer->addSpacing(ScaleByDpi(6, dpi));
    outer->addLayout(caption);
    outer->addSpacing(ScaleByDpi(3, dpi));
    outer->addWidget(m_list, 1);

    // This chain has the same order as the stops in NextTabStop; change both together.
    QWidget::setTabOrder(m_code, m_price);
    QWidget::setTabOrder(m_price, m_quantity);
    QWidget::setTabOrder(m_quantity, m_submit);
    QWidget::setTabOrder(m_submit, m_shareholder);
    QWidget::setTabOrder(m_shareholder, m_clear);
    QWidget::setTabOrder(m_clear, m_all);
    QWidget::setTabOrder(m_all, m_list);
}

// Connects the controls to their handlers, with the view's widget as context so that the
// connections end with it. The quantity edit reports programmatic changes too, which is why
// WriteMembers blocks its signals.
void CViewNewGoodsBuy::ConnectControls()
{
    QWidget* context = GetWidget();
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] { OnCodeChanged(); });
    QObject::connect(m_quantity, &QLineEdit::textChanged, context, [this] { OnQuantityEditChange(); });
    m_spin->SetStepHandler([this](int direction) { OnQuantitySpin(direction); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAllQuantity(); });
    // The index is turned into a divisor: button 0 reads "1/2" and passes 2, button 3 reads "1/5"
    // and passes 5.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFractionQuantity(static_cast<int>(i) + 2); });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { OnSubscribe(); });
    QObject::connect(m_clear, &QPushButton::clicked, context, [this] { ClearOrderFields(); });
    QObject::connect(m_list, &CMgListCtrlBase::RowDoubleClicked, context, [this](int row, int) {
        if (row < 0 || row >= m_model->rowCount())
            return;
        // The placeholder row names no code: the code edit is emptied and the form with it.
        m_code->setText(Q(CellValue(m_issues, m_model->TableRow(row), "stkcode")));
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, context,
                     [this](const QPoint& point) { ShowListMenu(m_list->viewport()->mapToGlobal(point)); });
}

// Finds the column of the full name first, because CellText compares against m_nameColumn as soon
// as rows are shown. Without such a column the value stays -1, which no column index equals. The
// closing FillList shows the placeholder while m_issues has no rows.
void CViewNewGoodsBuy::InitList()
{
    const std::vector<SListColItem>& columns = Columns();
    m_nameColumn = -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].key == "stkfullname")
            m_nameColumn = static_cast<int>(i);
    m_list->SetListFont(ScaleByDpi(kListFontHeight, PluginDpi()), "宋体", false);
    m_list->SetColumns(ColumnLayout::FromListColItems(columns));
    m_list->SetModel(m_model.get());
    FillList();
}

// Each showing asks for fresh data, but the shareholder combo is filled here only the first time,
// so a choice made earlier survives hiding and showing the view.
void CViewNewGoodsBuy::OnShowWindow(BOOL show, UINT status)
{
    CNewStockView::OnShowWindow(show, status);
    if (!show)
        return;
    Refresh();
    if (!m_accountsFilled) {
        FillShareholders();
        m_accountsFilled = true;
    }
}

// The three requests go out together and their answers may arrive in any order. An issue is
// therefore measured against whatever quotas are stored when it is selected.
void CViewNewGoodsBuy::Refresh()
{
    QueryQuota();
    QueryFunds();
    QueryList();
}

void CViewNewGoodsBuy::QueryQuota()
{
    (void)SendQuery(*newstock_queries::QuotaRequest(), &m_quotaId);
}

void CViewNewGoodsBuy::QueryFunds()
{
    (void)SendFundsQuery(&m_fundsId);
}

void CViewNewGoodsBuy::QueryList()
{
    CRequestTable table(m_form.listFunction);
    table.BeginRow();
    table.AddField("market", "");
    table.AddField("stkcode", "");
    table.AddField("issuedate", "");
    table.EndRow();
    (void)SendQuery(table, &m_listId);
}

// Rebuilds the list from m_issues. An issue is left out only if its flag is exactly "0", so a row
// with an empty flag is listed. The model receives row numbers of m_issues, not copies of the
// rows.
void CViewNewGoodsBuy::FillList()
{
    std::vector<int> rows;
    for (int row = 1; row < m_issues.GetRowCount(); ++row)
        if (CellValue(m_issues, row, "chkmktvalueflag") != "0")
            rows.push_back(row);
    const std::size_t listed = rows.size();
    const std::vector<SListColItem>& columns = Columns();
    std::vector<ListColumn> layout = ColumnLayout::FromListColItems(columns).All();
    if (rows.empty()) {
        // One red line on white says there is nothing: a row that is no issue.
        rows.push_back(-1);
        // The placeholder needs a column to stand in even when none are configured.
        if (layout.empty())
            layout.push_back({});
        layout.front().width = kPlaceholderWidth;
    }
    // The columns are set on each fill, because the placeholder widens the first one and a later
    // list with issues must get its own width back.
    m_list->SetColumns(ColumnLayout(std::move(layout)));
    m_model->Reset(std::move(rows), std::max<int>(1, static_cast<int>(columns.size())));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (listed == 0)
            m_list->SetItemColor(row, kWhite, kRed);
        else
            m_list->SetItemColor(row, kButtonFace, kBlue);
    }
    m_count->setText(QString("共 %1 条").arg(static_cast<qulonglong>(listed)));
}

// Gives the text of one cell for both the list and the export. A negative row is the placeholder,
// row 0 gives the column titles, and rows from 1 up are issues. Rows or columns outside the table
// give an empty text.
std::string CViewNewGoodsBuy::CellText(int tableRow, int column) const
{
    if (tableRow < 0)
        return column == 0 ? kPlaceholderText : std::string();
    const std::vector<SListColItem>& columns = Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    const SListColItem& item = columns[static_cast<std::size_t>(column)];
    if (tableRow == 0)
        return item.title;
    if (tableRow >= m_issues.GetRowCount())
        return {};
    std::string value = CellValue(m_issues, tableRow, item.key.c_str());
    // An issue without a full name shows its short one.
    if (column == m_nameColumn && value.empty())
        return CellValue(m_issues, tableRow, "stkname");
    if (item.key == "market" && !value.empty()) {
        std::string name;
        ITradeBusiWndManager* manager = Manager();
        // Only the first character of the market is looked up. Without a manager or a known name
        // the cell stays empty rather than showing the raw value.
        return manager != nullptr && manager->GetMarketName(value[0], &name) ? name : std::string();
    }
    // A remark in the answer wins; the text is worked out only if there is none, and never on the
    // Beijing form.
    if (item.key == "notes" && value.empty() && !m_form.beijing) {
        const std::string attribute = CellValue(m_issues, tableRow, "stkattr");
        const bool growthTier = attribute == "i" || attribute == "j" || attribute == "k" || attribute == "l";
        return growthTier && CellValue(m_issues, tableRow, "noprofit") == "Y" ? "尚未盈利" : "--";
    }
    return value;
}

// The row count is that of m_issues, title row included, and not that of the list, so issues
// FillList left out are counted too. The callback captures nothing and finds the view through the
// context pointer.
void CViewNewGoodsBuy::Export()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return;
    (void)manager->ExportData(
        m_form.exportTitle, m_issues.GetRowCount(), static_cast<int>(Columns().size()),
        [](void* context, int row, int column) {
            return static_cast<const CViewNewGoodsBuy*>(context)->CellText(row, column);
        },
        this);
}

// Cuts the text to six characters and passes the rest of the handling to the shared entry routine,
// giving it the two actions of this form: clear the fields, or look up a code.
void CViewNewGoodsBuy::OnCodeChanged()
{
    const std::string text = m_code->text().toStdString();
    if (text.size() > kCodeLength) {
        // A seventh character is cut off without a change of its own: the six left were
        // looked up already when they were typed.
        const std::string cut = text.substr(0, kCodeLength);
        {
            // Without the block, writing the cut text would call this handler again from within
            // itself.
            const QSignalBlocker quiet(m_code);
            m_code->setText(Q(cut));
        }
        if (cut == m_storedCode)
            return;
    }
    entry_routines::HandleCodeEditChange(
        m_code, [this] { ClearOrderFields(); }, [this](const std::string& code) { SetStockCode(code); });
}

// Remembers the code before asking: the answer is matched to an issue by m_storedCode, not by the
// text then in the edit.
void CViewNewGoodsBuy::SetStockCode(const std::string& code)
{
    if (code.size() != kCodeLength)
        return;
    m_storedCode = code;
    CRequestTable table("410203");
    AddSecurityInfoRow(table, "", code, "1");
    (void)SendQuery(table, &m_lookupId);
}

// Works on the first data row of m_security, so the caller must have made sure there is one. It
// settles the price format before SelectIssue, which prints the issue's prices with it. If no
// listed issue has the stored code, only the price settings and the funds have changed.
void CViewNewGoodsBuy::OnSecurityInfo()
{
    ITradeBusiWndManager* manager = Manager();
    const int priceUnit = std::atoi(CellValue(m_security, 1, "priceunit").c_str());
    if (manager != nullptr) {
        const std::string format = manager->GetPriceFormat(priceUnit);
        // An empty format would print no price, so the one in use is kept.
        if (!format.empty())
            m_priceFormat = format;
    }
    m_price->SetMaxChars(8);
    // The edit takes as many decimals as the format writes, so the issue's price always fits.
    m_price->SetDecimals(m_priceFormat == "%.3f" ? 3 : 2);
    const std::string moneytype = CellValue(m_security, 1, "moneytype");
    // Adds up the funds in the security's own currency, from the last funds answer. Rows of
    // 1000.50 and 200 in that currency show as "1200.50" for money type "0", and with three
    // decimals for another.
    double funds = 0;
    for (int row = 1; row < m_funds.GetRowCount(); ++row)
        if (plat::EqualsNoCase(CellValue(m_funds, row, "moneytype"), moneytype))
            funds += std::atof(CellValue(m_funds, row, "fundavl").c_str());
    m_fundsEdit->setText(Q(Format(moneytype == "0" ? "%.02f" : "%.03f", funds)));
    for (int row = 1; row < m_issues.GetRowCount(); ++row)
        if (plat::EqualsNoCase(CellValue(m_issues, row, "stkcode"), m_storedCode)) {
            SelectIssue(row);
            return;
        }
}

// Fills the form from one row of m_issues. On the ordinary form the price is fixed by the issue
// and the largest quantity is capped by a quota; on the Beijing form the two limit edits carry
// prices instead.
void CViewNewGoodsBuy::SelectIssue(int issueRow)
{
    std::string name = CellValue(m_issues, issueRow, "stkfullname");
    if (name.empty())
        name = CellValue(m_issues, issueRow, "stkname");
    m_name->setText(Q(name));
    const std::string market = CellValue(m_issues, issueRow, "market");
    const std::int64_t maxqty = subscribe_rules::ToInt64(CellValue(m_issues, issueRow, "maxqty"));
    m_minimum->setText(Q(CellValue(m_issues, issueRow, "minqty")));
    // Starts as the issue's own maximum, which stands on the Beijing form; the other branch lowers
    // it to the quota. A maximum of 20000 with a quota of 8000 gives 8000.
    std::int64_t largest = maxqty;
    if (m_form.beijing) {
        // The investor types the price inside the range; no quota applies.
        m_limit->setText(Q(FormatPrintf(m_priceFormat, std::atof(CellValue(m_issues, issueRow, "minprice").c_str()))));
        m_upperPrice->setText(
            Q(FormatPrintf(m_priceFormat, std::atof(CellValue(m_issues, issueRow, "maxprice").c_str()))));
    } else {
        m_price->setText(Q(FormatPrintf(m_priceFormat, std::atof(CellValue(m_issues, issueRow, "fixprice").c_str()))));
        m_limit->setText(Q(CellValue(m_issues, issueRow, "maxqty")));
        const std::int64_t quota = subscribe_rules::QuotaOf(m_quotas, market, CellValue(m_issues, issueRow, "stktype"));
        largest = subscribe_rules::LargestQuantity(quota, maxqty);
    }
    // The quantity of an issue chosen before must not carry over to this one.
    m_quantity->clear();
    // The member follows, so that a later write of the members shows the same figure.
    m_maximumValue = ClampToInt(largest);
    // The quotas govern the exchanges' markets and the range a Beijing issue; another market's
    // largest quantity of 0 says nothing, and the counter decides.
    m_largest = m_form.beijing || market == "0" || market == "1" ? std::optional(largest) : std::nullopt;
    m_maximum->setText(Q(std::to_string(largest)));
    FillShareholderComboByMarket(market);
}

void CViewNewGoodsBuy::FillShareholders()
{
    entry_routines::FillShareholderAccountCombo(m_shareholder, Manager(), CurrentAccount());
}

// Refills the combo and selects the first account of the issue's market. If there is none, the
// index becomes -1, nothing is selected, and the submit asks for a choice.
void CViewNewGoodsBuy::FillShareholderComboByMarket(const std::string& market)
{
    FillShareholders();
    SAccountInfo* account = CurrentAccount();
    int select = -1;
    // Each item's data is the index of a login record, which need not equal its position in the
    // combo. The loop ends at the first match, because select is then no longer negative.
    for (int i = 0; account != nullptr && i < m_shareholder->count() && select < 0; ++i)
        if (plat::EqualsNoCase(account->LoginRecord(m_shareholder->itemData(i).toInt()).marketCode, market))
            select = i;
    m_shareholder->setCurrentIndex(select);
}

// Steps by the buy unit of the looked-up security, so without a data row in m_security it does
// nothing. The new text raises the edit's change signal, which updates m_quantityValue.
void CViewNewGoodsBuy::OnQuantitySpin(int direction)
{
    if (m_security.GetRowCount() < 2)
        return;
    const int step = subscribe_rules::BuyUnit(CellValue(m_security, 1, "buyunit"));
    const std::string stktype = CellValue(m_security, 1, "stktype");
    m_quantity->setText(Q(entry_routines::StepSpinValue(m_quantity->text().toStdString(), step, direction, 1, nullptr,
                                                        std::string_view(stktype))));
}

// Takes the figure shown in the edit, whether or not it is a multiple of the buy unit.
void CViewNewGoodsBuy::OnAllQuantity()
{
    m_quantityValue = std::atoi(m_maximum->text().toStdString().c_str());
    m_quantity->setText(QString::number(m_quantityValue));
}

// Sets the quantity to a k-th of the maximum in whole buy units: with 10000, a unit of 500 and k =
// 4 it gives 2500. Without a looked-up security the button is marked but the quantity stays.
void CViewNewGoodsBuy::OnFractionQuantity(int k)
{
    // Read back first, because WriteMembers prints this member into the same edit and would
    // otherwise replace the shown figure.
    m_maximumValue = std::atoi(m_maximum->text().toStdString().c_str());
    m_fraction = k - 2;
    if (m_security.GetRowCount() >= 2)
        m_quantityValue = subscribe_rules::FractionQuantity(
            m_maximumValue, subscribe_rules::BuyUnit(CellValue(m_security, 1, "buyunit")), k);
    // Must go through WriteMembers: setting the text directly would raise OnQuantityEditChange,
    // which drops the fraction just chosen.
    WriteMembers();
}

// Follows the text into m_quantityValue. A change that arrives here, typed or stepped, no longer
// stands for a fraction, so the radio mark is removed. An empty text counts as 0.
void CViewNewGoodsBuy::OnQuantityEditChange()
{
    if (entry_routines::StripNonDigitChar(m_quantity))
        return;  // the write back raises the change again
    m_quantityValue = std::atoi(m_quantity->text().toStdString().c_str());
    if (m_fraction >= 0) {
        m_fraction = -1;
        ShowFraction();
    }
}

// Copies the members to the edits and the radio buttons. Any member changed beforehand shows up
// here, and any figure that lives only in one of these edits is overwritten, so set the members
// first.
void CViewNewGoodsBuy::WriteMembers()
{
    {
        // Writing the quantity is no typing: the chosen fraction stays checked.
        const QSignalBlocker quiet(m_quantity);
        m_quantity->setText(QString::number(m_quantityValue));
    }
    // Renminbi, in yuan and fen as every funds figure of the program.
    m_fundsEdit->setText(Q(Format("%.02f", m_fundsValue)));
    m_maximum->setText(QString::number(m_maximumValue));
    ShowFraction();
}

void CViewNewGoodsBuy::ShowFraction()
{
    // An exclusive group keeps one button checked; none is checked for no fraction.
    for (std::size_t i = 0; i < m_fractions.size(); ++i) {
        QRadioButton* radio = m_fractions[i];
        radio->setAutoExclusive(false);
        // m_fraction counts from 0, and -1 matches no button. Each button leaves its exclusive
        // group only while it is being set.
        radio->setChecked(static_cast<int>(i) == m_fraction);
        radio->setAutoExclusive(true);
    }
}

// Empties the order but leaves the code edit, the shareholder combo and the list alone. Removing
// m_security also switches off the spin and the fraction calculation until the next lookup.
void CViewNewGoodsBuy::ClearOrderFields()
{
    m_security.RemoveAll();
    m_storedCode.clear();
    m_fraction = -1;
    m_quantityValue = 0;
    m_maximumValue = 0;
    // Having no largest quantity is not the same as 0: without one the submit skips that check,
    // whereas 0 would refuse every order.
    m_largest.reset();
    // The name of an issue chosen before would else stand beside a new code.
    m_name->clear();
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_price), m_minimum, m_limit, m_upperPrice})
        field->clear();
    WriteMembers();
}

// Drops all that belonged to the former account's order before the new data is asked for. The
// combo is refilled at once, because its items carry record indexes of the current account.
void CViewNewGoodsBuy::OnAccountSwitchAfter()
{
    ClearOrderFields();
    {
        // The fields are already cleared, so the change handler need not run for the emptied code.
        const QSignalBlocker quiet(m_code);
        m_code->clear();
    }
    FillShareholders();
    // The new account's quotas, funds and issues replace the old account's.
    Refresh();
}

// Checks the form, then the account and its record, then asks the investor, and sends only after
// that. Each refusal returns before anything is sent and leaves the fields for correction.
void CViewNewGoodsBuy::OnSubscribe()
{
    // Held until the function returns, so it spans the message boxes and the confirmation too. A
    // press that is not granted ends here.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    // The fields are given by position. m_limit stands for the lower price limit, which is true
    // only on the Beijing form; on the ordinary one it holds a quantity, and the flag before it
    // keeps the price range from being checked.
    const subscribe_rules::SSubmitCheck check = subscribe_rules::CheckSubmit(
        {m_quantity->text().toStdString(), m_code->text().toStdString(), m_price->text().toStdString(), m_form.beijing,
         m_limit->text().toStdString(), m_upperPrice->text().toStdString(), m_price->Decimals(), m_largest});
    if (check.refusal)
        return ShowBox(*check.refusal, kRefusalCaption, MB_ICONINFORMATION);
    // The order carries the numbers read, and the confirmation shows them.
    m_quantityValue = check.quantity;
    if (m_quantityValue == 0)
        return ShowBox("请输入买入数量！", kRefusalCaption, MB_ICONINFORMATION);
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr)
        return;
    if (m_shareholder->currentIndex() < 0)
        return ShowBox("请选择股东账号！", kRefusalCaption, MB_ICONINFORMATION);
    // The record index stored with the item is tested against the account as it is now, before it
    // is used to read the record.
    const int record = m_shareholder->currentData().toInt();
    if (record < 0 || record >= account->RecordCount())
        return ShowBox("未找到对应的股东项！", "错误", MB_ICONINFORMATION);
    const SKyvernAccountRecord login = account->LoginRecord(record);
    const std::string code = m_code->text().toStdString();
    // The text printed by CheckSubmit rather than the edit's own, so the dialog and the order
    // carry the same price.
    const std::string& price = check.price;
    const std::string text = "操作类型：买入\r\n股票代码：" + code + " " + m_name->text().toStdString() +
                             "\r\n委托价格：" + price + "\r\n委托数量：" + std::to_string(m_quantityValue) +
                             "股\r\n委托方式：限价委托\r\n股东代码：" + login.shareholderAccount +
                             "\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    if (Manager()->ShowConfirmDialog(text.c_str(), "买入交易确认", kConfirmColour, "买入确认") != kConfirmed)
        return;
    if (SendOrder(m_form.orderFunction, record,
                  {login.marketCode,
                   login.shareholderAccount,
                   account->FundAccount(record),
                   code,
                   m_form.orderFlag,
                   price,
                   m_quantityValue,
                   {},
                   {}},
                  &m_orderId))
        press.Sent(m_orderId);
}

// Sends an answer to the handler of the request whose id it carries. Ids of 0 are turned away
// first, because an idle request member also holds 0.
void CViewNewGoodsBuy::OnAnswer(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    if (record.requestId == m_orderId) {
        OnOrderAnswer(record);
    } else if (record.requestId == m_lookupId) {
        m_lookupId = 0;
        // Emptied before parsing and again on failure, so the spin and the fraction buttons never
        // work with the buy unit of another security.
        m_security.RemoveAll();
        if (ParseAnswer(record, m_security, {"410203"}) && m_security.GetRowCount() >= 2)
            OnSecurityInfo();
        else
            m_security.RemoveAll();
    } else if (record.requestId == m_fundsId) {
        OnFundsAnswer(record);
    } else if (record.requestId == m_quotaId) {
        OnQuotaAnswer(record);
    } else if (record.requestId == m_listId) {
        m_listId = 0;
        CTextTable check(10);
        // Only an answer that parses replaces the list.
        if (ParseAnswer(record, check, {m_form.listFunction}) && ParseAnswer(record, m_issues, {m_form.listFunction}))
            FillList();
    }
}

// Accepts the answers of both order functions, so it serves each variant of the form. The success
// message needs a data row to take its numbers from.
void CViewNewGoodsBuy::OnOrderAnswer(const TradeEventRecord& record)
{
    CTextTable table(10);
    if (!ParseAnswer(record, table, {"410411", "410611"}))
        return;
    m_orderId = 0;
    if (table.GetRowCount() < 2)
        return;
    ShowBox(" 委托成功：\r\n 委托序号：" + CellValue(table, 1, "ordersno") + " \r\n 合同编号：" +
                CellValue(table, 1, "orderid") + " \r\n 委托批号：" + CellValue(table, 1, "ordergroup") + " 。",
            "消息", MB_ICONINFORMATION);
}

// Keeps the whole answer in m_funds as well as the yuan sum, since OnSecurityInfo later picks the
// rows of a security's currency from it. An answer without a data row leaves the shown figure.
void CViewNewGoodsBuy::OnFundsAnswer(const TradeEventRecord& record)
{
    m_fundsId = 0;
    if (!ParseAnswer(record, m_funds, {"410502"}) || m_funds.GetRowCount() < 2)
        return;
    m_fundsValue = subscribe_rules::YuanFunds(m_funds);
    WriteMembers();
}

// Stores the quotas for the next SelectIssue. A maximum already shown is not worked out again
// here.
void CViewNewGoodsBuy::OnQuotaAnswer(const TradeEventRecord& record)
{
    m_quotaId = 0;
    CTextTable table(10);
    if (!ParseAnswer(record, table, {"410610"}))
        return;
    subscribe_rules::TakeQuotas(table, m_quotas);
}

// Finds the stop that has the focus, or contains the focused widget as a descendant, and returns
// the one after it; the list wraps round to the code edit. Null means the focus is on none of the
// stops.
QWidget* CViewNewGoodsBuy::NextTabStop(QWidget* from) const
{
    const QWidget* stops[] = {m_code, m_price, m_quantity, m_submit, m_shareholder, m_clear, m_all, m_list};
    constexpr std::size_t kStops = std::size(stops);
    for (std::size_t i = 0; i < kStops; ++i)
        if (from == stops[i] || (from != nullptr && stops[i]->isAncestorOf(from)))
            return const_cast<QWidget*>(stops[(i + 1) % kStops]);
    return nullptr;
}

// Makes Return move the focus as Tab does, so an order can be entered from the keyboard alone.
// Other messages and keys pass without any action.
BOOL CViewNewGoodsBuy::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || (msg->wParam != VK_TAB && msg->wParam != VK_RETURN))
        return TRUE;
    QWidget* next = NextTabStop(QApplication::focusWidget());
    if (next == nullptr)
        return TRUE;
    // The submit button is the stop after the quantity, so Return in the quantity edit submits,
    // and the focus goes back to the code for the next entry. Tab from there merely moves on to
    // the button.
    if (next == m_submit && msg->wParam == VK_RETURN) {
        OnSubscribe();
        m_code->setFocus();
        return TRUE;
    }
    next->setFocus();
    return TRUE;
}
