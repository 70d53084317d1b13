/*
 * Redeems shares of an OTC fund the investor holds. Creation asks for the funds; their answer
 * totals the available money and has the base class load the holdings. A double-clicked row or a
 * listed code goes through TakeRow, which fills the fields and asks how much is redeemable and
 * from when; an unlisted code is looked up in the fund list. The fund list and quantity handlers
 * match their rows against the code now in the edit, so that field decides what is shown.
 * SubmitForm checks, confirms and returns the order's id, or 0 when nothing was sent.
 */
#include "Business/Mirelle/OTCHoldings/CFundRedeemWnd.h"

#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Business/Mirelle/OTCHoldings/CMoreRedeemInfoDlg.h"
#include "Common/Controls/CNumberFieldGuard.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr int kText = 1;
constexpr int kInteger = 0;
constexpr int kDecimal = 2;
// Where the search for the earliest date starts. Dates are yyyymmdd numbers, so a real date is at
// or below it and replaces it.
constexpr int kFirstDateStart = 99991231;

// Turns a missing cell into an empty string, so callers can compare it or pass it to atoi and atof
// unchecked; an empty cell then counts as 0.
const char* CellValue(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    return value != nullptr ? value : "";
}

}  // namespace

// With the key walk on, Tab and Enter lead from the code to the shares and on to the handling,
// where Enter submits. The submit id must belong to a control BuildFields registers, because the
// base class looks it up right afterwards.
const SOTCHoldingsForm CFundRedeemWnd::kForm{
    .path = "\\基金\\场外基金\\基金赎回",
    .formId = 11004,
    .columnPath = kFundSharesPath,
    .pickHint = "可双击下面列表来进行选择基金代码",
    .submitId = kSubmit,
    .submitCaption = "下单",
    .walk = {kShares, kHandling},
    .confirmColour = 0x008000,
};

// Built on the first call and kept, so the returned reference stays valid. The base class finds
// the code column by its title "基金代码"; with another title, a typed code would no longer be matched
// to a listed holding.
const std::vector<SListColItem>& CFundRedeemWnd::FixedColumns()
{
    static const std::vector<SListColItem> columns{
        {"基金代码", 80, 0, kText, "", "ofcode"},
        {"基金名称", 200, 0, kText, "", "ofname"},
        {"当前数量", 80, 0, kInteger, "", "ofbal"},
        {"可用数量", 80, 0, kText, "", "ofavl"},
        {"冻结数量", 80, 0, kInteger, "", "oftrdfrz"},
        {"成本价", 80, 0, kDecimal, "", "currentcost"},
        {"基金净值", 80, 0, kDecimal, "", "nav"},
        {"最新市值", 80, 0, kDecimal, "", "marketvalue"},
        {"浮动盈亏", 80, 0, kDecimal, "", "totalprofitqty"},
        {"基金账户", 80, 0, kText, "", "taacc"},
        {"基金公司代码", 100, 0, kInteger, "", "tacode"},
        {"基金公司名称", 100, 0, kText, "", "taname"},
        {"信息说明", 80, 0, kText, "", "remark"},
    };
    return columns;
}

CFundRedeemWnd::CFundRedeemWnd() : COTCHoldingsView(kForm) {}

// The base class calls this once the code edit exists and is registered, so its parent can hold
// the other controls. ShowNextDate, OnClicked and FieldText reach controls by id, so AddControl
// has to come before their use.
void CFundRedeemWnd::BuildFields(QGridLayout* grid)
{
    QWidget* form = CodeEdit()->parentWidget();
    const auto disabledEdit = [this, form](int id) {
        auto* edit = new QLineEdit(form);
        edit->setEnabled(false);
        AddControl(id, edit);
        return edit;
    };
    QLineEdit* name = disabledEdit(kName);
    QLineEdit* netValue = disabledEdit(kNetValue);
    QLineEdit* money = disabledEdit(kMoney);
    QLineEdit* redeemable = disabledEdit(kRedeemable);
    m_shares = new QLineEdit(form);
    (void)new CNumberFieldGuard(m_shares, order_numbers::kAmountLength, order_numbers::kAmountDecimals);
    m_spin = new COrderSpin(form);
    // The edit's text is the number itself: a step parses it, moves it and writes it back with two
    // decimals.
    m_spin->SetStepHandler([this](int direction) {
        m_shares->setText(QString::fromStdString(StepShares(m_shares->text().toStdString(), direction)));
    });
    auto* all = new QPushButton(QStringLiteral("全部"), form);
    m_handling = new QComboBox(form);
    // The item data, not the position, is what SubmitForm sends as "redeemtype": 0 cancels the
    // unfilled part, 1 defers it. The confirmation text tests for the same 1.
    m_handling->addItem(QStringLiteral("赎回取消"), 0);
    m_handling->addItem(QStringLiteral("赎回顺延"), 1);
    m_handling->setCurrentIndex(0);
    auto* submit = new QPushButton(QString::fromUtf8(kForm.submitCaption), form);
    QLabel* note = order_form::Caption(form,
                                       "巨额方式选项说明\r\n发生巨额赎回，对赎回未能成交的份额:\r\n"
                                       "选择[赎回顺延]:延至下一交易日确认;\r\n选择[赎回取消]:不确认，退还给客户。",
                                       kRed);
    note->setWordWrap(true);
    QLabel* nextDate = Label("");
    auto* more = new QPushButton(QStringLiteral("更多>"), form);
    more->setFlat(true);
    more->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent; border: none;"));
    QLabel* sharesCaption = Label("赎回份额：");
    for (const auto& [id, control] : std::initializer_list<std::pair<int, QWidget*>>{{kShares, m_shares},
                                                                                     {kSharesSpin, m_spin},
                                                                                     {kAll, all},
                                                                                     {kHandling, m_handling},
                                                                                     {kSubmit, submit},
                                                                                     {kHandlingNote, note},
                                                                                     {kNextDate, nextDate},
                                                                                     {kMore, more},
                                                                                     {kSharesCaption, sharesCaption}})
        AddControl(id, control);

    int row = 0;
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"基金代码：", CodeEdit()}, {"基金名称：", name}, {"基金净值：", netValue}, {"可用资金：", money}}) {
        grid->addWidget(Label(caption), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->addWidget(Label("可赎份额："), row, 0);
    grid->addWidget(redeemable, row++, 1);
    grid->addWidget(sharesCaption, row, 0);
    grid->addLayout(order_form::FieldRow({m_shares, m_spin, all}), row++, 1);
    grid->addWidget(Label("巨额方式："), row, 0);
    grid->addWidget(m_handling, row++, 1);
    grid->addWidget(submit, row++, 1);
    // The note spans rows 0 to 3 of the third column, beside code, name, net value and money. The
    // next date therefore goes to row 4, level with the redeemable shares; a new row above it
    // shifts both.
    grid->addWidget(note, 0, 2, 4, 1, Qt::AlignTop);
    grid->addLayout(order_form::FieldRow({nextDate, more}), 4, 2);
    ShowNextDate(false);

    // Copies the text as shown. Until the quantity answer arrives that is "0.0", which SubmitForm
    // refuses.
    OnClicked(kAll, [this] { m_shares->setText(QString::fromStdString(FieldText(kRedeemable))); });
    OnClicked(kMore, [this] { ShowMore(); });
}

void CFundRedeemWnd::OnCreated()
{
    // The company names feed the "taname" column; once held they are not asked again.
    if (Table(EFundKind::FundCompanies).GetRowCount() == 0)
        RequestFundCompanies();
    // This request also starts the loading of the list, because OnFundsAnswer calls Refresh.
    RequestFunds();
}

// Adds up "fundavl" over the accounts whose "moneytype" is "0". Data rows start at 1, here as in
// the other answers.
void CFundRedeemWnd::OnFundsAnswer()
{
    const CTextTable& funds = Table(EFundKind::Funds);
    // Starting from zero keeps a repeated answer from adding to the earlier total.
    m_money = 0.0;
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (QString::fromUtf8(CellValue(funds, row, "moneytype")).compare(QStringLiteral("0"), Qt::CaseInsensitive) ==
            0)
            m_money += std::atof(CellValue(funds, row, "fundavl"));
    Refresh();
}

std::string CFundRedeemWnd::MoneyText() const
{
    return order_form::Format("%.2f", m_money);
}

void CFundRedeemWnd::EnableShares(bool enable)
{
    m_shares->setEnabled(enable);
    m_spin->setEnabled(enable);
}

// The date and the "更多>" button appear together, so the details are offered just when a date is
// shown.
void CFundRedeemWnd::ShowNextDate(bool show)
{
    GetDlgItem(kNextDate)->setVisible(show);
    GetDlgItem(kMore)->setVisible(show);
}

// Fills the fields from a row of the holdings answer, then sends two requests for the same fund
// and account: one for the quantities, one for the dates.
void CFundRedeemWnd::TakeRow(int tableRow)
{
    const std::string code = HoldingValue(tableRow, "ofcode");
    // Written before the other fields: a code shorter than six characters makes the base class
    // call OnCodeIncomplete, which would empty them again. The quantity answer is also matched
    // against this field.
    WriteTakenCode(code);
    SetFieldText(kName, HoldingValue(tableRow, "ofname"));
    SetFieldText(kNetValue, NetValueText(tableRow));
    SetFieldText(kMoney, MoneyText());
    // Stands in until OnRedeemableQuantityAnswer writes the real figure.
    SetFieldText(kRedeemable, "0.0");
    // The shares typed or taken for the fund before are no figure of this one.
    SetFieldText(kShares, "");
    const std::string taacc = HoldingValue(tableRow, "taacc");
    const std::string transacc = HoldingValue(tableRow, "transacc");
    RequestRedeemableQuantity(code.c_str(), taacc.c_str(), transacc.c_str());
    RequestRedeemableDetail(code.c_str(), taacc.c_str(), transacc.c_str());
    ShowNextDate(false);
    EnableShares(true);
}

void CFundRedeemWnd::OnCodeComplete(const std::string& code, int listedRow)
{
    // The row is -1 when no listed holding has the code, and a data row is at least 1.
    if (listedRow > 0) {
        TakeRow(listedRow);
        return;
    }
    // A code put in whole (pasted, or handed over) leaves nothing of the fund before while its
    // information is asked.
    ForgetFund();
    RequestOtcFundList(nullptr, code.c_str());
}

// Runs on each edit that leaves fewer than six characters. Unlike a complete but unlisted code, it
// also puts the handling back to "赎回取消".
void CFundRedeemWnd::OnCodeIncomplete()
{
    ForgetFund();
    m_handling->setCurrentIndex(0);
}

// Leaves the code and the chosen handling alone, so it can run while a code is being typed.
void CFundRedeemWnd::ForgetFund()
{
    for (const int id : {kName, kNetValue, kMoney, kRedeemable, kShares, kNextDate})
        SetFieldText(id, "");
    EnableShares(true);
    ShowNextDate(false);
}

// Fills the fields for a code that was not in the list. The rows are compared with the code now in
// the edit, so an answer for a code since replaced changes nothing. A fund found here still needs
// a holding before SubmitForm accepts it.
void CFundRedeemWnd::OnOtcFundListAnswer()
{
    const CTextTable& funds = Table(EFundKind::OtcFundList);
    const std::string code = FieldText(kCode);
    for (int row = 1; row < funds.GetRowCount(); ++row) {
        if (code != CellValue(funds, row, "ofcode"))
            continue;
        SetFieldText(kName, CellValue(funds, row, "ofname"));
        SetFieldText(kNetValue, CellValue(funds, row, "nav"));
        SetFieldText(kMoney, MoneyText());
        SetFieldText(kRedeemable, "0.0");
        m_shares->setFocus();
        return;
    }
}

void CFundRedeemWnd::OnRedeemableDetailAnswer()
{
    const CTextTable& dates = Table(EFundKind::RedeemableDetail);
    // Without data rows there is no date to show, and the line stays as TakeRow left it.
    if (dates.GetRowCount() <= 1)
        return;
    // The earliest date; of equal dates the later row.
    int earliest = kFirstDateStart;
    int chosen = 1;
    for (int row = 1; row < dates.GetRowCount(); ++row) {
        const int date = std::atoi(CellValue(dates, row, "allowredemptdate"));
        if (date <= earliest) {
            earliest = date;
            chosen = row;
        }
    }
    // The date is split by division: 20250314 gives 2025, then 314 / 100 = 3, then 14, shown as
    // 2025年03月14日.
    SetFieldText(kNextDate, FormatText("%04d年%02d月%02d日可赎回%s份", earliest / 10000, earliest % 10000 / 100,
                                       earliest % 100, CellValue(dates, chosen, "availablevol")));
    // Shares redeemable today can still be typed in part, or taken whole with "全部".
    ShowNextDate(true);
}

// Sums the quantities of the current code whose date has been reached. With 100.50 open since
// yesterday and 200 from tomorrow, the field shows "100.50". Empty quantities are skipped.
void CFundRedeemWnd::OnRedeemableQuantityAnswer()
{
    const CTextTable& quantities = Table(EFundKind::RedeemableQuantity);
    int today = 0;
    int time = 0;
    // Takes the server's date as today. Without a manager today stays 0, and rows with a real date
    // are not counted.
    if (ITradeBusiWndManager* manager = Manager())
        manager->GetServerDateTime(&today, &time);
    const std::string code = FieldText(kCode);
    double sum = 0.0;
    for (int row = 1; row < quantities.GetRowCount(); ++row) {
        const char* quantity = CellValue(quantities, row, "allowqty");
        if (code == CellValue(quantities, row, "ofcode") &&
            std::atoi(CellValue(quantities, row, "allowredemptdate")) <= today && *quantity != '\0')
            sum += std::atof(quantity);
    }
    // Without a row the holding's available shares are redeemable.
    const CTextTable& shares = Table(EFundKind::FundShares);
    // Applies just when the answer has no data rows. Rows that all open later leave the sum at 0
    // and do not fall back on the holding.
    if (quantities.GetRowCount() <= 1 && shares.GetRowCount() > 0) {
        for (int row = 1; row < shares.GetRowCount(); ++row)
            if (code == CellValue(shares, row, "ofcode")) {
                sum = std::atof(CellValue(shares, row, "ofavl"));
                break;
            }
    }
    SetFieldText(kRedeemable, order_form::Format("%.2f", sum));
}

// The dialog keeps a reference to the date table. DoModal returns before the dialog goes out of
// scope, so the view's table outlives it.
void CFundRedeemWnd::ShowMore()
{
    const std::string code = FieldText(kCode);
    if (code.empty()) {
        (void)plat::MessageBox(GetSafeHwnd(), "基金代码为空!", "错误", MB_OK);
        return;
    }
    CMoreRedeemInfoDlg dialog(code, Table(EFundKind::RedeemableQuantity), Table(EFundKind::RedeemableDetail));
    (void)dialog.DoModal();
}

// Checks run from the code to the account, and the first failure ends the submit with 0, before
// anything is confirmed or sent.
unsigned CFundRedeemWnd::SubmitForm()
{
    const std::string code = FieldText(kCode);
    const std::string name = FieldText(kName);
    if (code.size() <= 5) {
        Tip("请输入完整的基金代码！");
        return 0;
    }
    // The edit is cut to six characters, so in practice this catches an empty name: a code that
    // neither the holdings nor the fund list has filled in.
    if (code.size() != 6 || name.empty()) {
        Tip("请输入正确的基金代码！");
        return 0;
    }
    const int holding = HoldingRow(code);
    if (holding < 0) {
        Tip("没有持仓此基金，不能赎回！");
        return 0;
    }
    // The shares are read once with their range; the confirmation and the order carry them.
    const std::optional<order_numbers::SOrderNumber> number = order_numbers::ParseNumber(
        m_shares->text().toStdString(), order_numbers::kAmountDecimals, order_numbers::kLargestAmount);
    // Refuses text that is no number within the limits, as well as zero and negative amounts.
    if (!number || number->units <= 0) {
        Tip("输入的赎回份数无效！");
        return 0;
    }
    const std::string shares = number->Text();
    if (m_handling->currentIndex() < 0) {
        Tip("请选择巨额方式！");
        return 0;
    }
    const unsigned handling = m_handling->currentData().toUInt();
    const std::optional<std::string> fundId = FundIdText();
    if (!fundId)
        return 0;
    const std::string taacc = HoldingValue(holding, "taacc");
    const std::string text =
        std::string("确认以下数据前，请仔细核对基金账号与基金代码是否匹配！\r\n\r\n操作类别：基金赎回") +
        "\r\n基金代码：" + code + " \r\n基金名称：" + name + "\r\n赎回份额：" + shares + "\r\n赎回方式：" +
        (handling == 1 ? "赎回顺延" : "赎回取消") + "\r\n基金账户：" + taacc;
    // A refusal, or a window closed while the question was open, ends here with no order.
    if (!Confirm(text))
        return 0;
    // A redemption is ordered by shares: "orderqty" carries the number and "orderamt" stays empty.
    CRequestTable order("410803");
    order.BeginRow();
    order.AddField("fundid", *fundId);
    order.AddField("tacode", "0");
    order.AddField("taacc", taacc);
    order.AddField("transacc", "");
    order.AddField("ofcode", code);
    order.AddField("shareclass", HoldingValue(holding, "shareclass"));
    order.AddField("trdid", "240024");
    order.AddField("orderamt", "");
    order.AddField("orderqty", shares);
    order.AddField("redeemtype", std::to_string(handling));
    for (const char* field : {"oldoperdate", "oldsn", "chargetype", "bankcode", "remark"})
        order.AddField(field, "");
    order.EndRow();
    // The base class's Submit passes this id to the order hold, so a failed send has to come back
    // as 0, not as the id.
    return SendTableRequest(&order, &m_orderId, CurrentAccountInfo(), GetSafeHwnd()) != FALSE ? m_orderId : 0;
}

void CFundRedeemWnd::OnOrderAnswer(CTextTable* table)
{
    // The order number is in the first data row. Without a table, a row or a value the message
    // still appears, with the number left blank.
    const char* sno = table != nullptr && table->GetRowCount() > 1 ? table->GetValue(1, "sno") : nullptr;
    (void)plat::MessageBox(GetSafeHwnd(),
                           FormatText("此次基金赎回委托发送成功，委托编号：%s\r\n", sno != nullptr ? sno : ""),
                           "委托提示", MB_ICONINFORMATION);
}
