/*
 * Adds the direction, the amount and a button that refreshes the banks to the shared bank form,
 * and sends a transfer. The direction selects the kind of rule, and with it the password rows.
 * Each change of the amount comes back as a window message that rewrites the amount in capitals.
 * On a send the typed amount goes through the checks, and the checked form of it is what the
 * question shows and the request carries.
 */
#include "Business/Ostavi/Transfer/CViewTransAccount.h"

#include "Business/Ostavi/Shared/BankTexts.h"
#include "Common/Controls/CPasswordEdit.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CellValue.h"
#include "Common/TradeHelpers/OrderNumbers.h"
#include "Platform/Presenter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

CViewTransAccount::CViewTransAccount() : CBankFormView(kPath)
{
    // The message's first parameter is the id of the edit that changed; other edits' messages are
    // answered with 0 and change nothing.
    OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM w, LPARAM) {
        if (static_cast<int>(w) == kAmount)
            ShowCapitals();
        return LRESULT{0};
    });
}

void CViewTransAccount::MakeFormControls()
{
    QWidget* view = GetWidget();
    m_bankCaption->setText("选择银行:");
    m_currencyCaption->setText("选择币种:");
    m_directionCaption = MakeLabel("转账方式:");
    m_direction = new QComboBox(view);
    m_direction->addItems({"银行转证券(转入)", "证券转银行(转出)"});
    m_refreshBanks = new QPushButton("刷新银行", view);
    m_amountCaption = MakeLabel("转账金额:");
    m_amount = new CPriceEdit(view);
    m_amount->SetAllowMinus(true);
    // The length and decimals come from the shared order numbers, so the edit limits the text
    // before the checks read it.
    m_amount->SetMaxChars(order_numbers::kAmountLength);
    m_amount->SetDecimals(order_numbers::kAmountDecimals);
    m_capitals = MakeLabel("", kBlue);
    m_submit = new QPushButton("转账", view);
    for (QPushButton* button : {m_refreshBanks, m_submit})
        MakeTransparent(button);
    AddControl(kDirectionCaption, m_directionCaption);
    AddControl(kDirection, m_direction);
    AddControl(kRefreshBanks, m_refreshBanks);
    AddControl(kAmountCaption, m_amountCaption);
    AddControl(kAmount, m_amount);
    m_amount->SubclassDlgItem(kAmount, this);  // it tells the view of every change
    AddControl(kCapitals, m_capitals);
    AddControl(kSubmit, m_submit);
    m_direction->setCurrentIndex(0);
    m_currency->setCurrentIndex(0);

    QWidget* context = GetWidget();
    // Another direction is another kind of transfer, which may need other passwords. The currency
    // only changes the unit, as the rules are looked up by the bank row's money type.
    QObject::connect(m_direction, &QComboBox::activated, context, [this] { LayOut(); });
    QObject::connect(m_currency, &QComboBox::activated, context, [this] { UpdateUnit(); });
    QObject::connect(m_refreshBanks, &QPushButton::clicked, context, [this] { Refresh(); });
}

std::vector<CBankFormView::SFormRow> CViewTransAccount::RowsAbovePasswords()
{
    return {{m_directionCaption, m_direction}, {m_bankCaption, m_bank, m_refreshBanks, 1}};
}

std::vector<CBankFormView::SFormRow> CViewTransAccount::RowsBelowCurrency()
{
    return {{m_amountCaption, m_amount, m_unit, 1, m_capitals}};
}

// Index 1 is out; every other index, also -1 for no choice, counts as in. FillInput hands over the
// index itself, so the checks can still tell no choice from in.
char CViewTransAccount::TransferKind() const
{
    return m_direction->currentIndex() == 1 ? kTransferOut : kTransferIn;
}

void CViewTransAccount::FillInput(SBankFormInput& input) const
{
    input.transfer = true;
    input.direction = m_direction->currentIndex();
    input.amount = m_amount->text().toStdString();
}

// Runs after the checks have passed, which is why the money type's first character can be read.
// With type "1", amount 100.00 and a currency named 港币 it asks 您确定要转入资金100.00港币吗？ Anything but Yes
// stops the send.
bool CViewTransAccount::Confirm(const SBankFormCheck& check)
{
    ITradeBusiWndManager* manager = Manager();
    const std::string currency = manager != nullptr ? manager->GetCurrencyName(check.moneytype[0]) : std::string();
    const std::string question = std::string("您确定要") + (check.banktrantype == "1" ? "转入" : "转出") + "资金" +
                                 check.amount + currency + "吗？";
    return plat::MessageBox(GetSafeHwnd(), question, kConfirmCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The amount is the checked one that Confirm has just shown, not the edit's text.
void CViewTransAccount::AddSubmitFields(CRequestTable& table, const SBankFormCheck& check)
{
    table.AddField("banktrantype", check.banktrantype);
    table.AddField("tranamt", check.amount);
    table.AddField("pwdflag", "0");
    table.AddField("extsno", "");
}

void CViewTransAccount::OnSubmitAccepted(const CTextTable& answer)
{
    ShowBox("转账请求已提交，请在转账查询中查看转账结果！流水号：" + CellValue(answer, 1, "sno"), kRefusalCaption,
            MB_OK | MB_ICONINFORMATION);
}

// With no bank chosen the typed amount stays, but its capitals go.
void CViewTransAccount::OnBankChosen(int row)
{
    if (row != 0)
        m_amount->setText("");
    // Needed even after the amount was emptied, because ShowCapitals does not clear the label for
    // an empty edit.
    m_capitals->setText("");
}

void CViewTransAccount::ShowCapitals()
{
    // 0, a negative amount or an empty edit leave the last capitals standing.
    const double amount = std::atof(m_amount->text().toStdString().c_str());
    // An empty text reads as 0 and stops here. Written as a negation, the test also stops a value
    // that is not a number.
    if (!(amount > 0))
        return;
    // An amount that cannot be put into capitals leaves the label as it was.
    if (const std::optional<std::string> capitals = FormatAmountInCapitals(amount))
        m_capitals->setText(QString::fromStdString(*capitals));
}

// The walk follows the rows from top to bottom; the button that refreshes the banks is not a stop.
std::vector<QWidget*> CViewTransAccount::TabStops() const
{
    return {m_direction, m_bank, BankPassword(), FundPassword(), m_currency, m_amount, m_submit};
}
