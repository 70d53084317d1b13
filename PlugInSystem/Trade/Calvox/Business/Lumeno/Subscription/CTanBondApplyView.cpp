/*
 * Lets the user look up one of today's bond issues by code and send a single subscription for it.
 * A change of the code edit, whether typed or set by a double click in the list, runs the lookup,
 * which copies the issue's values into the edits and picks a shareholder account. The fraction,
 * all and step handlers then work on the text of those edits. Submit reads the edits again, finds
 * the issue row anew by its code, checks the numbers against that row and sends only after the
 * confirmation. The order hold takes the press first and later the order's id, which AfterEvent
 * needs to release it.
 */
#include "Business/Lumeno/Subscription/CTanBondApplyView.h"

#include "Business/Lumeno/Display/BondPriceEdit.h"
#include "Business/Lumeno/Display/FormButtonRow.h"
#include "Business/Lumeno/Display/ShareholderChoice.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/IssueTypeText.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Common/TradeHelpers/OrderRow.h"
#include "Common/Utility/AtoiClamped.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

namespace {

// The one answer of the confirmation dialog that lets the order go; any other value ends Submit
// without sending.
constexpr int kApplyConfirmed = 1;
// A shorter code empties the issue's fields while typing, and Submit refuses shorter and longer
// codes with different messages.
constexpr int kCodeLength = 6;
constexpr int kFormGap = 5;  // pixels at 96 dpi between the form's buttons and the list
// Below this a typed price counts as none.
constexpr double kSmallestPrice = 0.000001;
// The edits' formats: the price in 9 characters with 3 decimals, the quantity in 9 digits.
constexpr int kPriceLength = 9;
constexpr int kPriceDecimals = 3;
constexpr int kQuantityLength = 9;

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Takes exactly one character out of 0, 1, 2, 3 and B. The size test comes first, so an empty
// market code never reaches market[0].
bool IsBondMarket(const std::string& market)
{
    return market.size() == 1 && std::string_view("0123B").find(market[0]) != std::string_view::npos;
}

}  // namespace

CTanBondApplyView::CTanBondApplyView() : CBondListWindow(kPath, kList, false) {}

CTanBondApplyView::~CTanBondApplyView() = default;

// The controls are made first, then laid out, then registered under their ids, and only then
// bound, because the handlers use the member pointers set here. The shareholder list is filled
// last, with its first entry chosen until a lookup picks another.
void CTanBondApplyView::BuildForm()
{
    QWidget* view = GetWidget();
    QGridLayout* grid = order_form::MakeFormGrid(view);
    m_shareholder = new QComboBox(view);
    m_code = new QLineEdit(view);
    m_name = order_form::Caption(view, "");
    m_price = new lumeno::CPriceEdit(view);
    m_price->SetFormat(kPriceLength, kPriceDecimals);
    (void)new CNumberFieldGuard(m_price, kPriceLength, kPriceDecimals);
    // These edits are disabled for the user and written only by code. They still hold working
    // values: OnAll and OnFraction read the largest quantity back from its edit.
    const auto shown = [view] {
        auto* edit = new QLineEdit(view);
        edit->setEnabled(false);
        return edit;
    };
    m_lower = shown();
    m_upper = shown();
    m_funds = shown();
    m_largest = shown();
    m_all = new QPushButton("全部", view);
    QHBoxLayout* fractions = order_form::MakeFractionRadios(view, m_fractions);
    fractions->addWidget(m_all);
    m_quantity = new lumeno::CPriceEdit(view);
    m_quantity->SetFormat(kQuantityLength, 0);
    (void)new CNumberFieldGuard(m_quantity, kQuantityLength, 0);
    m_spin = new COrderSpin(view);
    m_clear = new QPushButton("重填", view);
    m_submit = order_form::MakeSubmitButton(view, "申购", true);
    m_orderHold.SetControls({m_submit});
    m_refresh = new QPushButton("刷新", view);

    int row = 0;
    // Puts a caption and its fields on one grid row. The row number advances in the second
    // statement, after the caption has used it, so both land side by side.
    const auto line = [&](const char* caption, std::initializer_list<QWidget*> fields) {
        grid->addWidget(order_form::Caption(view, caption), row, 0);
        grid->addLayout(order_form::FieldRow(fields), row++, 1);
    };
    line("股东代码：", {m_shareholder});
    line("债券代码：", {m_code});
    grid->addWidget(m_name, row++, 1);
    line("申购价格：", {m_price, order_form::Caption(view, "元")});
    line("申购下限：", {m_lower, order_form::Caption(view, "张")});
    line("申购上限：", {m_upper, order_form::Caption(view, "张")});
    line("可用资金：", {m_funds, order_form::Caption(view, "元")});
    line("最大可申：", {m_largest, order_form::Caption(view, "张")});
    grid->addLayout(fractions, row++, 1);
    line("申购数量：", {m_quantity, m_spin, order_form::Caption(view, "张")});
    // The form keeps its height; the list takes the room below it.
    lumeno::AddFormButtons(grid, row, m_refresh, m_clear, m_submit);

    AddControl(kShareholder, m_shareholder);
    AddControl(kCode, m_code);
    AddControl(kName, m_name);
    AddControl(kPrice, m_price);
    AddControl(kLowerLimit, m_lower);
    AddControl(kUpperLimit, m_upper);
    AddControl(kFunds, m_funds);
    AddControl(kLargest, m_largest);
    AddControl(kAll, m_all);
    // The ids run on from kFirstFraction in the order of the array: index 0 gets 1009 and index 3
    // gets 1012. OnFraction derives its divisor from the same index.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        AddControl(kFirstFraction + static_cast<int>(i), m_fractions[i]);
    AddControl(kQuantity, m_quantity);
    AddControl(kQuantitySpin, m_spin);
    AddControl(kClear, m_clear);
    AddControl(kSubmit, m_submit);
    AddControl(kRefresh, m_refresh);
    BindControls();
    FillShareholders({}, true);
}

void CTanBondApplyView::BindControls()
{
    QWidget* context = GetWidget();
    // Runs for changes made by code as well as by typing, so OnClear and the double click in the
    // list need only set the text of this edit.
    QObject::connect(m_code, &QLineEdit::textChanged, context, [this] {
        entry_routines::HandleCodeEditChange(
            m_code,
            [this] {
                // A whole code keeps the form until its lookup finds an issue.
                if (m_code->text().size() < kCodeLength)
                    ClearIssueFields();
            },
            [this](const std::string& code) { LookUp(code); });
    });
    QObject::connect(m_submit, &QPushButton::clicked, context, [this] { Submit(); });
    QObject::connect(m_clear, &QPushButton::clicked, context, [this] { OnClear(); });
    QObject::connect(m_refresh, &QPushButton::clicked, context, [this] { Refresh(); });
    QObject::connect(m_all, &QPushButton::clicked, context, [this] { OnAll(); });
    // The index is captured by value because the loop variable is gone when a button is clicked.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        QObject::connect(m_fractions[i], &QRadioButton::clicked, context,
                         [this, i] { OnFraction(static_cast<int>(i)); });
    m_spin->SetStepHandler([this](int direction) { StepQuantity(direction); });
    // The clicked row is a position in the list, which leaves out table rows that fail
    // IsBondIssue, so ListedRows turns it into the table's row. If the listed rows were 2, 5 and
    // 6, a double click on position 1 would take the code of table row 5. The range and row checks
    // keep a position without an issue from being read.
    QObject::connect(AnswerList().List(), &CMgListCtrlBase::RowDoubleClicked, context, [this](int row, int) {
        const std::vector<int> rows = AnswerList().ListedRows();
        if (row >= 0 && row < static_cast<int>(rows.size()) && IsIssueRow(rows[static_cast<std::size_t>(row)]))
            m_code->setText(Utf8(IssueValue(rows[static_cast<std::size_t>(row)], "stkcode")));
    });
    // The entries carry record indexes of the account they were built from, so they must be
    // rebuilt when the current account changes.
    OnMessage(::WM_ACCOUNT_SWITCH_AFTER, [this](WPARAM, LPARAM) {
        FillShareholders({}, true);
        return LRESULT{0};
    });
}

// Stretches the list from the refresh button's left edge to the window's right side less the gap,
// and down to the bottom. QRect's bottom is the last row inside the button, hence the 1 added
// before the gap. The gap scales in whole pixels: at 144 dpi it is 5 * 144 / 96 = 7.
void CTanBondApplyView::PlaceControls(int cx, int cy)
{
    const int gap = kFormGap * PluginDpi() / 96;
    const QRect refresh = m_refresh->geometry();
    AnswerList().List()->setGeometry(
        QRect(QPoint(refresh.left(), refresh.bottom() + 1 + gap), QPoint(cx - 1 - gap, cy - 1)));
}

// The list is pointed at the issue table right away; its rows are filled by OnTodayIssuesAnswer
// when the answer has come.
void CTanBondApplyView::Refresh()
{
    RequestFunds();
    RequestTodayIssues();
    AnswerList().SetTable(&m_issuesTable);
}

void CTanBondApplyView::OnTodayIssuesAnswer()
{
    AnswerList().SetTable(&m_issuesTable);
    (void)AnswerList().Fill([this](int row) { return IsBondIssue(row); }, kButtonFace, kBlue);
}

// Changes only what the list shows. The lookups read the raw codes through IssueValue, not these
// texts. The early return for an empty value also protects value[0] below.
std::string CTanBondApplyView::FormatCell(int, const SListColItem& column, const std::string& value) const
{
    if (value.empty())
        return value;
    if (column.key == "market")
        return MarketName(value);
    if (column.key == "issuetype")
        return GetIssueTypeText(value[0]);
    return value;
}

void CTanBondApplyView::ExportList()
{
    AnswerList().Export(kExportTitle);
}

// Rebuilds the choices from the current account's records of the bond markets. With selectFirst
// the first entry is chosen and market is ignored; without it the first entry of the given market
// is chosen, or none when the account has no such record.
void CTanBondApplyView::FillShareholders(const std::string& market, bool selectFirst)
{
    m_shareholder->clear();
    SAccountInfo* account = CurrentAccount();
    if (m_manager == nullptr || account == nullptr)
        return;
    // -1 means still searching. Starting at 0 switches the market comparison in the loop off.
    int chosen = selectFirst ? 0 : -1;
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        const std::string name = MarketName(record.marketCode);
        if (!IsBondMarket(record.marketCode) || name.empty())
            continue;
        // The count before the insertion is the position the new entry will get, so this must stay
        // ahead of addItem.
        if (chosen < 0 && plat::EqualsNoCase(record.marketCode, market))
            chosen = m_shareholder->count();
        // The entry keeps the record's index as its data, because skipped records make positions
        // and indexes differ. With markets "0", "5" and "1", the two entries at positions 0 and 1
        // carry the records 0 and 2.
        m_shareholder->addItem(Utf8(name + " " + record.shareholderAccount), i);
    }
    // With selectFirst and no entries, 0 is not below the count of 0, and the selection becomes -1
    // rather than a missing position.
    m_shareholder->setCurrentIndex(chosen < m_shareholder->count() ? chosen : -1);
}

void CTanBondApplyView::ClearIssueFields()
{
    m_issueRow = 0;
    // The casts give the braced list one element type, which the loop needs, since the price and
    // quantity edits are of a derived class. The funds are left out because they belong to the
    // account, not the issue.
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(m_price), m_lower, m_upper, m_largest, static_cast<QLineEdit*>(m_quantity)})
        field->clear();
    m_name->clear();
}

// Searches the table from row 1 for the first row with this code whose chkmktvalueflag is "0".
// When there is none it returns before touching anything, so what the form shows stays as it was.
void CTanBondApplyView::LookUp(const std::string& code)
{
    int found = 0;
    for (int row = 1; found == 0 && IsIssueRow(row); ++row)
        if (IssueValue(row, "chkmktvalueflag") == "0" && plat::EqualsNoCase(IssueValue(row, "stkcode"), code))
            found = row;
    if (found == 0)
        return;
    m_issueRow = found;
    const std::string fullName = IssueValue(found, "stkfullname");
    m_name->setText(Utf8(fullName.empty() ? IssueValue(found, "stkname") : fullName));
    m_price->setText(Utf8(IssueValue(found, "fixprice")));
    m_lower->setText(Utf8(IssueValue(found, "minqty")));
    m_upper->setText(Utf8(IssueValue(found, "maxqty")));
    m_funds->setText(Utf8(order_form::Format("%.02f", YuanFunds())));
    // The largest quantity is the same maxqty as the upper limit and is not computed from the
    // funds.
    m_largest->setText(Utf8(IssueValue(found, "maxqty")));
    // A fraction chosen for an earlier issue stays checked, so its quantity is worked out again.
    // This must follow the line that sets the largest, which OnFraction reads.
    for (std::size_t i = 0; i < m_fractions.size(); ++i)
        if (m_fractions[i]->isChecked())
            OnFraction(static_cast<int>(i));
    // Chooses an account of the issue's market. If the account has none, nothing stays selected,
    // so no account of another market is picked by default.
    FillShareholders(IssueValue(found, "market"), false);
}

void CTanBondApplyView::OnClear()
{
    // The code edit empties the issue's fields; the funds stay.
    m_code->clear();
}

void CTanBondApplyView::OnAll()
{
    m_quantity->setText(m_largest->text());
}

void CTanBondApplyView::OnFraction(int index)
{
    if (index < 0 || index >= static_cast<int>(m_fractions.size()))
        return;
    // A half, a third, a quarter or a fifth of the largest, down to a multiple of 10.
    const int largest = std::atoi(Text(m_largest).c_str());
    // Both divisions are whole-number ones. For a largest of 10000 and index 1 (a third) this
    // gives 10000 / 30 = 333, then 333 * 10 = 3330. An empty largest reads as 0 and sets the
    // quantity to 0.
    m_quantity->setText(QString::number(largest / ((index + 2) * 10) * 10));
}

// Finds the first row with the code whatever its chkmktvalueflag, unlike LookUp, so a code that
// fills no fields can still be stepped and submitted. Rows start at 1, which leaves 0 free to mean
// none.
int CTanBondApplyView::AnyIssueRow(const std::string& code) const
{
    for (int row = 1; IsIssueRow(row); ++row)
        if (plat::EqualsNoCase(IssueValue(row, "stkcode"), code))
            return row;
    return 0;
}

// The step is the issue's minqty, looked up by the code now in the edit. A code without an issue
// leaves the quantity alone.
void CTanBondApplyView::StepQuantity(int direction)
{
    const int row = AnyIssueRow(Text(m_code));
    if (row == 0)
        return;
    // Never below 0: a negative quantity is no order.
    m_quantity->setText(Utf8(entry_routines::StepSpinValue(
        Text(m_quantity), std::atoi(IssueValue(row, "minqty").c_str()), direction, 1, nullptr, std::nullopt)));
}

void CTanBondApplyView::AfterEvent(unsigned requestId)
{
    // The order's answer, refusal or time-out has been shown: the next may go.
    m_orderHold.TakeEvent(requestId);
}

void CTanBondApplyView::Submit()
{
    // Taken before anything is read, so a press while an order is still out ends here without a
    // box or a second order.
    const COrderPressHold::CPress press = m_orderHold.Press();
    if (!press)
        return;
    const std::string code = Text(m_code);
    if (code.empty())
        return ShowBox("请输入申购代码！", "提示", MB_OK);
    if (code.size() < kCodeLength)
        return ShowBox("请输入完整的申购代码！", "提示", MB_OK);
    if (code.size() > kCodeLength)
        return ShowBox("请输入正确的申购代码！", "提示", MB_OK);
    // The row is found afresh from the code instead of using m_issueRow, which LookUp sets only
    // for issues with flag "0".
    const int row = AnyIssueRow(code);
    if (row == 0)
        return ShowBox(code + "不是今日申购的可转/交换债券，请使用“买入”菜单下单！", "提示", MB_OK);
    // The price and the quantity are read once, with their ranges; the confirmation and the
    // order carry the numbers read, printed afresh.
    const std::string priceText = Text(m_price);
    if (priceText.empty())
        return ShowBox("请输入申购价格！", "提示", MB_OK);
    const std::optional<order_numbers::SOrderNumber> priceNumber =
        order_numbers::ParseNumber(priceText, kPriceDecimals, order_numbers::kLargestPrice);
    // Besides text the parser refuses, this turns away a price of zero.
    if (!priceNumber || priceNumber->Value() < kSmallestPrice)
        return ShowBox("请输入正确遥申购价格！", "提示", MB_OK);
    const std::string price = priceNumber->Text();
    const std::string quantityText = Text(m_quantity);
    if (quantityText.empty())
        return ShowBox("请输入申购数量！", "提示", MB_OK);
    const std::optional<std::int64_t> typed = order_numbers::ParseWholeNumber(quantityText);
    if (!typed || *typed <= 0)
        return ShowBox("请输入正确输入申购数量！", "提示", MB_OK);
    // Nine digits, the length the quantity edit is formatted for, make at most 999999999, which
    // fits an int.
    const int quantity = static_cast<int>(*typed);
    const int lower = std::atoi(IssueValue(row, "minqty").c_str());
    // The test for a lower limit below 1 must come first: a missing minqty reads as 0, and the
    // remainder by 0 is undefined. With a lower limit of 10, a quantity of 25 leaves 5 and is
    // refused, while 30 passes.
    if (lower < 1 || quantity % lower != 0)
        return ShowBox("申购数量是申购下限的整数倍，请重新输入！", "提示", MB_OK);
    // More than the issue allows is void at the exchange.
    if (const std::string maxqty = IssueValue(row, "maxqty"); !maxqty.empty() && quantity > AtoiClamped(maxqty))
        return ShowBox(order_numbers::kAboveLargestSubscription, "提示", MB_OK);
    SAccountInfo* account = CurrentAccount();
    const std::optional<int> record = lumeno::ChosenShareholderRecord(*m_shareholder, account, GetSafeHwnd());
    if (!record)
        return;
    // The market, the shareholder account and the fund account of the order all come from this one
    // record, so they belong together. The issue's own market is not compared with it here.
    const SKyvernAccountRecord login = account->LoginRecord(*record);
    const std::string text = "申购代码：" + code + " " + m_name->text().toStdString() + "\r\n申购价格：" + price +
                             "\r\n申购数量：" + std::to_string(quantity) + "张\r\n股东代码：" +
                             login.shareholderAccount + "\r\n\r\n\r\n（如果股东代码有误，请选择正确的股东代码。）";
    // Only a confirmed subscription goes out; a closed confirmation sends nothing.
    if (m_manager->ShowConfirmDialog(text.c_str(), "申购确认", static_cast<int>(kRed), "申购确认") != kApplyConfirmed)
        return;
    CRequestTable table("410411");
    order_rules::AddOrderRow(table, {login.marketCode,
                                     login.shareholderAccount,
                                     account->FundAccount(*record),
                                     code,
                                     "0D",
                                     price,
                                     quantity,
                                     {},
                                     {}});
    // The hold learns an order's id only when the request went out; AfterEvent hands the ids of
    // later events to it, and a failed send leaves no id to wait for.
    if (SendBondRequest(&table, &m_orderId, account, GetSafeHwnd()))
        press.Sent(m_orderId);
}
