/*
 * Asks the bank for a balance and shows it in a disabled field. The shared form does the checks
 * and the send; just before the send AddSubmitFields notes the chosen bank and currency, and
 * OnSubmitAccepted compares them with the boxes before it fills the field. Choosing a bank or a
 * currency empties the field, so a figure does not stay beside a choice it was not asked for.
 */
#include "Business/Ostavi/Transfer/CViewQueryBalance.h"

#include "Common/Controls/CPasswordEdit.h"
#include "Common/Request/CellValue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void CViewQueryBalance::MakeFormControls()
{
    QWidget* view = GetWidget();
    m_bankCaption->setText("银    行:");
    m_currencyCaption->setText("币    种:");
    m_balanceCaption = MakeLabel("银行余额:");
    m_balance = new QLineEdit(view);
    m_balance->setEnabled(false);
    m_submit = new QPushButton("查询", view);
    MakeTransparent(m_submit);
    AddControl(kBalanceCaption, m_balanceCaption);
    AddControl(kBalance, m_balance);
    AddControl(kSubmit, m_submit);
    m_currency->setCurrentIndex(0);
    // Nothing shows until the rules have come.
    m_bankCaption->hide();
    m_bank->hide();

    // The signal comes from the user's choice alone; when a new bank sets the currency,
    // OnBankChosen empties the field instead.
    QObject::connect(m_currency, &QComboBox::activated, GetWidget(), [this] {
        // A balance is a figure of the bank and currency it was asked for.
        m_balance->clear();
        UpdateUnit();
        LayOut();
    });
}

void CViewQueryBalance::OnBankChosen(int)
{
    m_balance->clear();
}

// The request needs no further fields; this call serves to remember what is being asked, as the
// boxes can change before the answer comes.
void CViewQueryBalance::AddSubmitFields(CRequestTable&, const SBankFormCheck&)
{
    m_askedBank = m_bank->currentIndex();
    m_askedCurrency = m_currency->currentIndex();
}

std::vector<CBankFormView::SFormRow> CViewQueryBalance::RowsAbovePasswords()
{
    return {{m_bankCaption, m_bank}};
}

std::vector<CBankFormView::SFormRow> CViewQueryBalance::RowsBelowCurrency()
{
    return {{m_balanceCaption, m_balance, m_unit, 1}};
}

void CViewQueryBalance::OnSubmitAccepted(const CTextTable& answer)
{
    // If the investor has moved from item 0 to item 1 meanwhile, the figure is dropped, but the
    // box with the serial still appears.
    if (m_bank->currentIndex() == m_askedBank && m_currency->currentIndex() == m_askedCurrency)
        m_balance->setText(QString::fromStdString(CellValue(answer, 1, "fundeffect")));
    ShowBox("\"银行余额查询\"请求已经发出，流水号：" + CellValue(answer, 1, "sno") +
                "\r\n因为银行处理延时的缘故，请稍后到\"转账查询\"中查看相应流水的\"银行余额\"字段",
            kRefusalCaption, MB_OK | MB_ICONINFORMATION);
}

// The balance field is disabled and so is left out; password edits that are hidden are skipped by
// the walk.
std::vector<QWidget*> CViewQueryBalance::TabStops() const
{
    return {m_bank, BankPassword(), FundPassword(), m_currency, m_submit};
}
