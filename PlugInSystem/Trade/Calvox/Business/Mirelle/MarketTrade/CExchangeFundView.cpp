/*
 * Carries the behaviour the on-exchange fund order forms have in common. A typed or picked code is
 * looked up, the accepted answer fills the form and asks for the funds, and a submission then goes
 * through counter steps, document steps, confirmation and sending, called in that order by the
 * derived view. Some of these steps wait for the counter or the user, and the view may be
 * destroyed meanwhile; a shared flag is therefore copied before such a step and tested after it.
 * The order id and the outstanding flag together decide when the submit button is enabled again.
 */
#include "Business/Mirelle/MarketTrade/CExchangeFundView.h"

#include "Business/Mirelle/MarketTrade/MarketFundRules.h"
#include "Business/Mirelle/Shared/IMirelleServices.h"
#include "Business/Mirelle/Suitability/FundDocumentDialogs.h"
#include "Common/Controls/COrderSpin.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/WatchedStocks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"
#include "Services/Settings/ListColumnsOfPath.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

// Row 0 of an answer table holds the column names.
constexpr int kFirstRow = 1;
constexpr int kConfirmed = 1;
constexpr int kBlackText = 0;
// The security types whose product summary is read and signed before a buying order.
constexpr std::array<std::string_view, 7> kSummaryTypes{"4", "5", "L", "o", "r", "s", "u"};
// The bsflag values that can call for the summary; RunDocumentSteps requires a match here and in
// kSummaryTypes.
constexpr std::array<std::string_view, 4> kSummaryFlags{"05", "03", "2t", "2s"};

bool OneOf(std::string_view value, std::span<const std::string_view> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

CExchangeFundView::CExchangeFundView(std::string path, bool showsListAndPanel)
    : COrderViewFrame(path, true), m_path(std::move(path)), m_showsListAndPanel(showsListAndPanel)
{
    // After an order the view refreshes funds and holdings itself (Refresh), once.
    m_requeryAfterOrder = 0;
}

// A step still on the stack holds its own copy of the pointer, so the flag outlives the view and
// can tell that step the view is gone.
CExchangeFundView::~CExchangeFundView()
{
    *m_alive = false;
}

ITradeBusiWndManager* CExchangeFundView::OwnManager() const
{
    return PluginManager();
}

std::vector<SListColItem> CExchangeFundView::LoadListColumns()
{
    // The watch column goes in front of them.
    std::vector<SListColItem> columns;
    if (ITradeBusiWndManager* manager = PluginManager()) {
        if (auto base = DefaultColumns(*manager, kHoldingsColumnsPath))
            columns = std::move(*base);
        // The view's own layout replaces the holdings' default as a whole; the two are not merged.
        // The default remains only when there is no own layout.
        if (auto own = UserOrDefaultColumns(*manager, m_path.c_str()))
            columns = std::move(*own);
    }
    InsertWatchColumn(columns);
    return columns;
}

SViewListOptions CExchangeFundView::ListOptions() const
{
    return {"股份汇总查询", false, true};
}

QWidget* CExchangeFundView::NextField(QWidget* focus) const
{
    if (focus == ShareholderCombo())
        return CodeEdit();
    if (focus == CodeEdit())
        return QuantityEdit();
    if (focus == QuantityEdit())
        return nullptr;
    return CodeEdit();
}

void CExchangeFundView::OnHoldingPicked(int row, const std::string& code)
{
    // Clearing a filled edit fires textChanged, so HandleCodeEditChange sees the empty code before
    // the base class handles the picked one.
    CodeEdit()->clear();
    ClearOrderFields();
    COrderViewFrame::OnHoldingPicked(row, code);
}

void CExchangeFundView::OnAccountSwitched()
{
    CodeEdit()->clear();
    ClearOrderFields();
    FillShareholderCombo();
    Refresh();
}

void CExchangeFundView::LookUpCode(const std::string& code)
{
    // The same code again asks nothing, so the security already shown is not requested twice.
    if (plat::EqualsNoCase(code, m_securityCode))
        return;
    COrderViewFrame::LookUpCode(code);
}

void CExchangeFundView::ConnectForm(COrderSpin* spin)
{
    QWidget* context = GetWidget();
    // With the widget as context, Qt drops these connections when it is destroyed, and the
    // captured this is not called through them afterwards.
    QObject::connect(CodeEdit(), &QLineEdit::textChanged, context, [this] { HandleCodeEditChange(); });
    QObject::connect(SubmitButton(), &QPushButton::clicked, context, [this] { Submit(); });
    spin->SetStepHandler([this](int direction) { StepQuantity(direction); });
}

bool CExchangeFundView::AcceptsSecurityAnswer() const
{
    // An answer can arrive after the code was changed. Comparing its stkcode with the current code
    // keeps such a late answer out of the form.
    const std::string market = Field("market");
    return !market.empty() && entry_routines::IsStockAccountMarket(market[0]) &&
           plat::EqualsNoCase(Field("stkcode"), m_securityCode);
}

// Expects an answer that AcceptsSecurityAnswer has let through, since it reads the fields without
// further checks. The filled name edit then serves StepQuantity and OnQuoteAnswer as the sign that
// a security is shown.
void CExchangeFundView::TakeSecurity()
{
    std::string name = Field("stkfullname");
    if (name.empty())
        name = Field("stkname");
    NameEdit()->setText(QString::fromStdString(name));
    m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
    if (m_priceFormat.empty())
        m_priceFormat = "%.2f";
    QuantityEdit()->setFocus();
    SelectShareholderOf(Field("market"), {});
    // When no shareholder could be chosen by market the first is taken, so the combo stays without
    // a choice only if it has no entries.
    if (ShareholderCombo()->currentIndex() < 0 && ShareholderCombo()->count() > 0)
        ShareholderCombo()->setCurrentIndex(0);
    RequestFunds();
}

void CExchangeFundView::StepQuantity(int direction)
{
    // Without a name no security has been taken over, and there is no buying unit to step by.
    if (NameEdit()->text().isEmpty())
        return;
    const double step = std::atoi(Field("buyunit").c_str());
    QuantityEdit()->setText(QString::fromStdString(entry_routines::StepSpinValue(
        QuantityEdit()->text().toStdString(), step, direction, 1, m_priceFormat.c_str(), std::nullopt)));
}

QString CExchangeFundView::SecurityMarketFunds() const
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    return account != nullptr
               ? QString::fromStdString(market_fund::FundsOfMarket(m_fundsTable, *account, Field("market")))
               : QStringLiteral("0.000");
}

QString CExchangeFundView::MaximumText(const CTextTable* table)
{
    // A row count of 1 means titles only; a first data row exists from a count of 2.
    const char* maximum =
        table != nullptr && table->GetRowCount() > kFirstRow ? table->GetValue(kFirstRow, "maxstkqty") : nullptr;
    return maximum != nullptr ? QString::fromUtf8(maximum) : QStringLiteral("0");
}

void CExchangeFundView::OnQuoteAnswer(std::span<const BYTE> quoteData)
{
    if (!PanelShown())
        return;
    SQuoteRecord quote;
    if (!ReadQuoteRecord(quoteData, quote))
        return;
    // Without a security shown there is no maxrisevalue or maxdownvalue to read, so both go in as
    // 0.
    if (NameEdit()->text().isEmpty())
        Panel()->SetQuote(quote, m_priceFormat.c_str(), 0, 0);
    else
        Panel()->SetQuote(quote, m_priceFormat.c_str(), static_cast<float>(std::atof(Field("maxrisevalue").c_str())),
                          static_cast<float>(std::atof(Field("maxdownvalue").c_str())));
}

CExchangeFundView::SSubmitSettings CExchangeFundView::CurrentSettings() const
{
    // Settings given through SetSubmitSettings replace the deployment's entirely. Without them and
    // without the plug-in object, the signing settings stay empty, which OnSubmit refuses.
    if (m_settings)
        return *m_settings;
    SSubmitSettings settings;
    if (const IMirelleServices* object = MirelleServices()) {
        const SRiskTipSettings& tips = object->GetRiskTipSettings();
        settings.bookType = tips.bookType;
        settings.bookVersion = tips.bookVersion;
        settings.isOpenRiskTipBook = tips.isOpenRiskTipBook;
        settings.useTestUrl = tips.useTestUrl;
        settings.url = tips.url;
        settings.riskTips = tips.riskTips;
    }
    settings.deployment = ReadMirelleDeployment();
    settings.links = ProgramOrderViewLinks();
    return settings;
}

bool CExchangeFundView::RunCounterSteps(const char* checkFlag, bool firstTrade)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Keeps a click made while the queries wait from starting a second submission.
    SubmitButton()->setEnabled(false);
    // Reset before the check, so that RunDocumentSteps cannot act on the result of an earlier
    // submission.
    m_firstTradeResult = -1;
    // A local, so the refusal test can still read it when the view was destroyed during the first
    // query; *alive is tested before CheckFirstTrade is called on the view.
    std::string error;
    // The request part has shown a failure that came with a text; one without goes on.
    const bool refused = (!QueryCustomerProperty(&error) && !error.empty()) ||
                         (*alive && firstTrade && !CheckFirstTrade(checkFlag, &error) && !error.empty());
    // Has to come before the button is touched, as the button belongs to the view.
    if (!*alive)
        return false;
    SubmitButton()->setEnabled(true);
    return !refused;
}

// Goes through up to two documents, the summary first and then the first-trade disclosure, and
// stops at the first that is not found, accepted or signed. RunCounterSteps has to run before it,
// because m_firstTradeResult decides on the second. When neither is needed it returns true and
// leaves *risksignsno as the caller passed it.
bool CExchangeFundView::RunDocumentSteps(const SSubmitSettings& settings, const std::string& market, const char* bsflag,
                                         bool firstTrade, std::string* risksignsno)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Copied once, so both documents and both signings concern the same code even if the edit
    // changes during a modal step.
    const std::string code = CodeEdit()->text().toStdString();
    const HWND self = GetSafeHwnd();
    // One document from the document service, read to its end: false after a failure was shown
    // or the investor did not accept it.
    auto readDocument = [&](bool summary) {
        // Holds the document's path after a successful query, but the error text, if there is one,
        // after a failed query.
        std::string path;
        if (!(summary ? QueryFundSummaryDoc(code.c_str(), &path) : QueryRiskBookDoc(code.c_str(), &path))) {
            if (*alive)
                (void)plat::MessageBox(self,
                                       !path.empty() ? path
                                       : summary     ? "获取基金概要信息失败！"
                                                     : "获取基金风险揭示书信息失败！",
                                       "错误", MB_OK);
            return false;
        }
        const std::string address = FundDocumentAddress(settings.deployment, settings.useTestUrl, path);
        if (address.empty()) {
            if (summary)
                (void)plat::MessageBox(
                    self, "为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，还请见谅！", "提示", MB_OK);
            else
                (void)plat::MessageBox(self,
                                       "为了确保您的权益，该产品目前没检索到风险揭示书，我们会尽快解决，也可以拨打" +
                                           settings.links.servicePhone + "进行反馈，造成不便，还请见谅！",
                                       "错误", MB_OK);
            return false;
        }
        const int result = mirelle::RunFundDocumentDialog(
            summary ? mirelle::EFundDocument::Summary : mirelle::EFundDocument::RiskTip, address, this);
        // Closing the dialog in another way than IDOK ends the submission. Acceptance counts only
        // while the view exists, because the signing that follows uses it.
        return result == IDOK && *alive;
    };
    // Signs what was read; the serial is the order's.
    auto sign = [&](const char* signtype, const std::string& version) {
        std::string error;
        if (SignRiskDisclosure(signtype, version.c_str(), market.c_str(), code.c_str(), bsflag, &error)) {
            *risksignsno = std::to_string(static_cast<unsigned>(m_riskSignSerial));
            return true;
        }
        if (*alive)
            (void)plat::MessageBox(self, error, "提示", MB_ICONINFORMATION);
        return false;
    };

    // The summary is due only when flag, switch and security type all agree: "05" with the switch
    // at "1" and type "4" asks for it, the same order with the switch at "0" does not. OneOf
    // compares the text of bsflag, not its pointer.
    if (OneOf(bsflag, kSummaryFlags) && settings.isOpenRiskTipBook == "1" && OneOf(Field("stktype"), kSummaryTypes) &&
        !(readDocument(true) && sign(settings.bookType.c_str(), settings.bookVersion)))
        return false;
    if (!firstTrade || m_firstTradeResult != 1)
        return true;
    if (!readDocument(false))
        return false;
    // The same version goes into the signing and into the record of its serial, so the two agree.
    const std::string version = GetRiskBookVersion();
    if (!sign("首次交易风险揭示书", version))
        return false;
    std::string error;
    // A signing whose serial could not be recorded ends the submission as well.
    return RecordRiskSignSerial(risksignsno->c_str(), version.c_str(), bsflag, &error) != FALSE && *alive;
}

bool CExchangeFundView::ConfirmedByManager(const std::string& text)
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_manager == nullptr)
        return false;
    const int answer = m_manager->ShowConfirmDialog(text.c_str(), "提示", kBlackText, "确认");
    return answer == kConfirmed && *alive;
}

SAccountInfo* CExchangeFundView::AccountWithRecord(int record) const
{
    // Fetched anew rather than kept as a pointer across modal steps, and the record index is
    // checked against the count the account has now.
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    return account != nullptr && record >= 0 && record < account->RecordCount() ? account : nullptr;
}

void CExchangeFundView::SendOrderTable(CRequestTable& table, SAccountInfo& account)
{
    // The button is disabled only when the request went out; after a failed send no answer would
    // come to enable it again.
    if (SendTableRequest(&table, &m_orderId, &account, GetSafeHwnd()) != FALSE) {
        m_orderOutstanding = true;
        SubmitButton()->setEnabled(false);
    }
}

LRESULT CExchangeFundView::HandleTradeEvent(WPARAM record, LPARAM lParam)
{
    const std::shared_ptr<bool> alive = m_alive;
    // The base handler has to run first, since the test below relies on the id it clears. An event
    // of another request leaves m_orderId non-zero and the button disabled.
    const LRESULT result = OnTradeEvent(record, lParam);
    // The order's answer, refusal or time-out has cleared its id: the next order may go.
    if (*alive && m_orderOutstanding && m_orderId == 0) {
        m_orderOutstanding = false;
        SubmitButton()->setEnabled(true);
    }
    return result;
}

void CExchangeFundView::OnOrderAnswer()
{
    // Once cleared here, the flag no longer makes HandleTradeEvent enable the button for this
    // order.
    m_orderOutstanding = false;
    SubmitButton()->setEnabled(true);
    Refresh();
}
