// CBondOrderView: what the server answers (the security, its quote, the maximum, the repo days,
// the funds, the order, the holdings and the watched list) and the quote timer that asks again.
#include "Business/Lumeno/OrderEntry/CBondOrderView.h"

#include "Business/Lumeno/Display/BondDisplayHelpers.h"
#include "Business/Lumeno/Display/BondPriceEdit.h"
#include "Business/Lumeno/Display/ShareholderChoice.h"
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/TradeHelpers/BondPriceExtra.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/Utility/AtoiClamped.h"
#include "Platform/AsciiCase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <string_view>

namespace {

// Below this a typed price counts as none; the maximum is asked only from it on.
constexpr double kSmallestPrice = 1.1920929e-7;

// Accepts exactly one character out of 0, 1, 2, 3 and B. The length test comes first so that an
// empty market never reaches market[0], and a longer text such as "01" is refused although both
// its characters are in the set.
bool IsOrderMarket(std::string_view market)
{
    return market.size() == 1 && std::string_view("0123B").find(market[0]) != std::string_view::npos;
}

// The security types the bond windows quote and trade as bonds.
bool IsBondSecurityType(std::string_view stktype)
{
    // Both tests are case-sensitive and want a one-character type: "K" and "t" pass here, while
    // "k" and "T" fall through to the second set and fail there too.
    if (stktype == "G" || stktype == "H" || stktype == "K" || stktype == "t")
        return true;
    return stktype.size() == 1 && std::string_view("123689ABCDabcd").find(stktype[0]) != std::string_view::npos;
}

}  // namespace

void CBondOrderView::StartQuoteTimer()
{
    (void)SetTimer(kQuoteTimerId, kQuoteIntervalMs);
    m_timerRunning = true;
}

// The timer is killed only while the window still exists, but the flag is cleared in either case.
// OnTimer tests the flag, so a tick that still arrives after the stop asks for nothing.
void CBondOrderView::StopQuoteTimer()
{
    if (m_timerRunning && GetSafeHwnd() != kNullHwnd)
        (void)KillTimer(kQuoteTimerId);
    m_timerRunning = false;
}

void CBondOrderView::OnTimer(UINT_PTR id)
{
    if (id != kQuoteTimerId) {
        CWidgetWnd::OnTimer(id);
        return;
    }
    // Data rows count from 1 and -1 stands for no security, so one test against 0 covers every row
    // that can't be quoted.
    if (!m_timerRunning || m_securityRow <= 0 || m_manager == nullptr)
        return;
    // Such a form skips the tick when the status is missing or other than '0'. The timer keeps
    // running, so quotes resume by themselves at the first tick after the status is '0' again.
    if (m_form.quotesOnlyInNormalStatus) {
        const SSystemStatusInfo* status = m_manager->GetSystemStatus();
        if (status == nullptr || status->status != '0')
            return;
    }
    RequestQuote(Field("stkcode").c_str(), Field("market").c_str());
}

// Turns the lookup's answer into the current security. The repo takes the first matching row. The
// order view takes the only row or, when the code exists in several markets, the first row of the
// market ChooseMarket returns. Without a usable row it returns before m_securityRow is changed.
void CBondOrderView::OnSecurityInfoAnswer()
{
    const CTextTable& table = SecurityTable();
    const int rows = table.GetRowCount() - 1;
    // The comparison with m_currentCode drops an answer for a code that has since been replaced.
    auto matches = [&](int row) {
        const char* market = table.GetValue(row, "market");
        const char* code = table.GetValue(row, "stkcode");
        return market != nullptr && IsOrderMarket(market) && code != nullptr && plat::EqualsNoCase(code, m_currentCode);
    };
    if (m_form.repo) {
        if (rows < 1 || m_manager == nullptr) {
            ShowBox("请输入回购代码！", "提示");
            return;
        }
        for (int row = 1; row <= rows; ++row)
            if (matches(row)) {
                ApplyRepoSecurity(row);
                return;
            }
        return;
    }
    if (rows < 1 || m_manager == nullptr)
        return;
    int row = 1;
    if (rows > 1) {
        const char market = lumeno::ChooseMarket(this);
        // -1 is both the loop's "still searching" state and the result when no row has the chosen
        // market, in which case nothing is applied.
        row = -1;
        for (int r = 1; r <= rows && row < 0; ++r) {
            const char* rowMarket = table.GetValue(r, "market");
            if (rowMarket != nullptr && rowMarket[0] == market)
                row = r;
        }
        if (row < 0)
            return;
    }
    // The chosen row was compared by the market's first character alone, and a single row not at
    // all, so the full test of market and code is made here for both.
    if (!matches(row))
        return;
    m_securityRow = row;
    if (IsBondSecurityType(Field("stktype")))
        ApplySecurity(row);
}

// Fills the form from the row OnSecurityInfoAnswer has just stored in m_securityRow, which must
// therefore be set before the call. It ends by asking for one quote at once, since the timer's
// first tick comes only after 3 s.
void CBondOrderView::ApplySecurity(int row)
{
    (void)row;
    std::string name = Field("stkfullname");
    m_name->setText(QString::fromStdString(name.empty() ? Field("stkname") : name));
    m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
    // The unit word follows the buying unit: "10" gives 张, while "100" or an empty field, which
    // atoi reads as 0, gives 股.
    m_unitWord = std::atoi(Field("buyunit").c_str()) == 10 ? "张" : "股";
    m_maximumUnit->setText(QString::fromStdString(m_unitWord));
    m_quantityUnit->setText(m_quantityModeFlag || m_form.amountLabel == nullptr ? QString::fromStdString(m_unitWord)
                                                                                : QString("元"));
    UncheckFractions();
    SelectShareholderForCode(Field("market"));
    RequestFunds();
    // The price edit got its format in SelectShareholderForCode, so the text is set after that
    // call. With "1" in the field OnQuoteAnswer finds a price and proposes none, so the maximum
    // has to be asked here. Other forms ask for it when the first quote fills an empty price.
    if (m_form.fixedPrice) {
        m_price->setText("1");
        RequestMaxQuantityForPrice();
    }
    m_maximumEdit->setText("0");
    RequestQuote(m_currentCode.c_str(), Field("market").c_str());
    StartQuoteTimer();
}

// Asks for neither the maximum nor the days: both follow from OnQuoteAnswer once the first quote
// has filled the empty rate.
void CBondOrderView::ApplyRepoSecurity(int row)
{
    m_securityRow = row;
    m_panel->SetDisplayMode(IsBondSecurityType(Field("stktype")) ? 3 : 1);
    m_panel->SetTradingUnit(std::atoi(Field("buyunit").c_str()));
    const std::string name = Field("stkfullname");
    m_name->setText(QString::fromStdString(name.empty() ? Field("stkname") : name));
    m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
    // A new security enables the button only if no order is waiting for its outcome; otherwise
    // looking up another code would lift the hold and allow a second order.
    m_submit->setEnabled(!m_orderHold.Held());
    ShowQuantityEdits();
    SelectShareholderForCode(Field("market"));
    RequestQuote(m_currentCode.c_str(), Field("market").c_str());
    StartQuoteTimer();
}

// Picks the account for the security's market. An m_preferredSecuid that is already set wins;
// otherwise, outside the repo, the first holding of this code and market supplies it.
void CBondOrderView::SelectShareholderForCode(const std::string& market)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (!m_form.repo) {
        const lumeno::SPriceEditFormat format = lumeno::PriceEditFormatOfMarket(market.empty() ? '\0' : market[0]);
        m_price->SetFormat(format.maxLength, format.decimals);
        const CTextTable* holdings = m_list ? m_list->GetHoldTable() : nullptr;
        for (int row = 1; m_preferredSecuid.empty() && holdings != nullptr && row < holdings->GetRowCount(); ++row) {
            const char* code = holdings->GetValue(row, "stkcode");
            const char* rowMarket = holdings->GetValue(row, "market");
            const char* secuid = holdings->GetValue(row, "secuid");
            if (code != nullptr && rowMarket != nullptr && secuid != nullptr && m_currentCode == code &&
                market == rowMarket)
                m_preferredSecuid = secuid;
        }
    }
    if (account == nullptr)
        return;
    int first = -1;
    int preferred = -1;
    for (int i = 0; i < m_shareholder->count(); ++i) {
        // The item's data is the index of the login record, which need not equal the position in
        // the combo box.
        const SKyvernAccountRecord record = account->LoginRecord(m_shareholder->itemData(i).toInt());
        if (record.marketCode != market)
            continue;
        if (first < 0)
            first = i;
        if (preferred < 0 && !m_preferredSecuid.empty() && record.shareholderAccount == m_preferredSecuid)
            preferred = i;
    }
    // With items of markets "0", "1", "1" and a preferred account at index 2, market "1" gives
    // first = 1 and preferred = 2, so index 2 is selected. Without a preference it would be 1, and
    // with no item of the market the selection stays.
    if (preferred >= 0 || first >= 0)
        m_shareholder->setCurrentIndex(preferred >= 0 ? preferred : first);
}

void CBondOrderView::OnQuoteAnswer(std::span<const BYTE> data)
{
    SQuoteRecord quote;
    if (m_panel == nullptr || m_panel->GetHwnd() == kNullHwnd || !ReadQuoteRecord(data, quote))
        return;
    // Without a security there are no fields for a price band or interest, so the panel gets the
    // bare quote.
    if (m_securityRow <= 0) {
        m_panel->SetQuote(quote, m_priceFormat.c_str(), 0, 0);
        return;
    }
    const auto number = [this](const char* column) { return static_cast<float>(std::atof(Field(column).c_str())); };
    // The repo view shows no price band.
    ShowBondQuote(*m_panel, quote, m_priceFormat.c_str(),
                  BondPriceExtraOf(quote, m_form.repo ? std::string() : Field("stktype"), number("maxrisevalue"),
                                   number("maxdownvalue"), number("bondintr")));
    // The quote repeats every 3 s, so a price already in the field, typed or proposed, is left
    // alone. This also keeps the requests below from being sent again with each quote.
    if (!m_price->text().isEmpty())
        return;
    m_price->setText(m_form.fixedPrice ? QString("1")
                                       : QString::fromStdString(order_form::Format(
                                             m_priceFormat.c_str(), QuotedFillPrice(quote, m_form.buySide))));
    if (!m_form.repo) {
        m_maximumEdit->setText("0");
        RequestMaxQuantityForPrice();
    } else if (!plat::EqualsNoCase(Field("stktype"), "G")) {
        // The rate was written above, so the next quote returns early and this box isn't shown
        // every 3 s.
        ShowBox("请输入回购代码！", "提示");
    } else {
        RequestRepoMaximumAndDays();
    }
}

void CBondOrderView::RequestMaxQuantityForPrice()
{
    // An empty field parses as 0 and so asks for nothing.
    if (std::atof(m_price->text().toStdString().c_str()) >= kSmallestPrice)
        RequestMaxQuantity(m_securityRow, m_form.bsflag);
}

void CBondOrderView::RequestRepoMaximumAndDays()
{
    RequestMaxQuantity(m_securityRow, m_form.bsflag);
    if (m_securityRow > 0)
        RequestRepoDays(Field("stkcode").c_str(), Field("market").c_str());
}

// The field shows the server's text as it came, while m_maximum keeps the number; a missing row or
// value counts as 0. A fraction already chosen (index 0 or higher) is applied again, so that the
// quantity follows the new maximum.
void CBondOrderView::OnMaxQuantityAnswer()
{
    const char* value = m_maxQuantityTable.GetRowCount() > 1 ? m_maxQuantityTable.GetValue(1, "maxstkqty") : nullptr;
    m_maximum = value != nullptr ? AtoiClamped(value) : 0;
    m_maximumEdit->setText(value != nullptr ? QString::fromStdString(value) : QString("0"));
    if (m_fraction >= 0)
        OnFraction(m_fraction);
}

void CBondOrderView::OnRepoDaysAnswer()
{
    const char* days = m_repoDaysTable.GetRowCount() > 1 ? m_repoDaysTable.GetValue(1, "jxdays") : nullptr;
    if (days != nullptr)
        m_repoDays->setText(
            QString::fromStdString(std::string("实际占款天数：") + days + " 天\r\n请按照实际年化利率报价"));
}

// Finds the first login record of the security's market and adds up the available money of its
// fund account in one currency. Two matching rows of 1000.5 and 200 show as "1200.500".
void CBondOrderView::OnFundsAnswer()
{
    double sum = 0;
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    const std::string market = Field("market");
    int record = -1;
    for (int i = 0; account != nullptr && !market.empty() && i < account->RecordCount() && record < 0; ++i)
        if (plat::EqualsNoCase(account->LoginRecord(i).marketCode, market))
            record = i;
    // Without a security there is no market to tell the fund account and its currency: the
    // field stays empty rather than show a false zero.
    if (record >= 0) {
        // The fund account is compared whole: accounts above 2^31 are common. Only the rows of
        // the currency the bond trades in count: an account's Hong Kong dollars buy no
        // renminbi bond.
        const std::int64_t fundAccount = account->FundAccount(record);
        // The security's own currency comes first; the market's is used only when that field is
        // empty.
        std::string currency = Field("moneytype");
        if (currency.empty())
            currency = std::string(1, MoneyTypeOfMarket(market));
        for (int row = 1; row < m_fundsTable.GetRowCount(); ++row) {
            const char* fundid = m_fundsTable.GetValue(row, "fundid");
            const char* moneytype = m_fundsTable.GetValue(row, "moneytype");
            const char* available = m_fundsTable.GetValue(row, "fundavl");
            if (fundid != nullptr && available != nullptr && moneytype != nullptr &&
                std::atoll(fundid) == fundAccount && plat::EqualsNoCase(moneytype, currency))
                sum += std::atof(available);
        }
    }
    m_funds->setText(record >= 0 ? QString::fromStdString(order_form::Format("%.3f", sum)) : QString());
}

void CBondOrderView::OnOrderAnswer()
{
    // A form that keeps its entries is only refreshed; the others lose the code and the order
    // fields before the refresh.
    if (m_form.keepsFormAfterOrder) {
        Refresh();
        return;
    }
    m_code->clear();
    ClearOrderFields();
    Refresh();
}

void CBondOrderView::OnStandardBondsAnswer()
{
    // The list is filled by one of two answers, depending on its mode: this one serves every mode
    // but Trade, and OnPositionDetailAnswer serves Trade.
    if (m_list && m_form.listMode != EBondListMode::Trade)
        m_list->Fill();
}

void CBondOrderView::OnPositionDetailAnswer()
{
    if (m_list && m_form.listMode == EBondListMode::Trade)
        m_list->Fill();
}

void CBondOrderView::OnStockInterestList(std::span<const BYTE> data)
{
    if (m_list)
        m_list->OnStockInterestList(data);
}

void CBondOrderView::OnStockInterestUpdated(std::span<const BYTE> data)
{
    if (m_list)
        m_list->OnStockInterestUpdated(data);
}
