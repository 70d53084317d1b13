/*
 * Takes an order form from an entered code to a sent order. A six-character code starts the
 * security info request; its answer sets the price format, quantity unit and panel mode, and these
 * decide how later quotes are drawn and prices stepped. For a purchase, the checks run in a fixed
 * order: customer property, first trade, risk-tip settings, then the documents to read and sign,
 * whose last serial travels with the order. Sending picks the function by the record's market, and
 * the trade events that come back release the hold on the next order.
 */
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"

#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/EntryRoutines.h"
#include "Common/Controls/List/CViewList.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Controls/OrderViewLayout.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/SQuoteRecord.h"
#include "Common/Records/SStockJumpItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/BondPriceExtra.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Common/TradeHelpers/OrderViewLinks.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/MessageText.h"
#include "Platform/Presenter.h"
#include "Platform/VirtualKeys.h"
#include "Services/Settings/ListColumnsOfPath.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr RECT kDocumentRect{0, 0, 1024, 768};

}  // namespace

COrderViewBase::COrderViewBase(const char* path, EOrderSide side, bool refreshesFunds)
    : COrderViewFrame(path, refreshesFunds), m_side(side)
{
}

ITradeBusiWndManager* COrderViewBase::OwnManager() const
{
    return PentrixManager();
}

std::optional<QFont> COrderViewBase::FormFont() const
{
    return PentrixFormFont();
}

// The saved layout is looked up by the holdings list's owner path. An empty result covers a
// missing manager, a missing list and a path with no columns alike.
std::vector<SListColItem> COrderViewBase::LoadListColumns()
{
    ITradeBusiWndManager* manager = PentrixManager();
    if (manager == nullptr || HoldingsList() == nullptr)
        return {};
    return UserOrDefaultColumns(*manager, HoldingsList()->OwnerPath().c_str()).value_or(std::vector<SListColItem>{});
}

void COrderViewBase::OnHoldingPicked(int row, const std::string& code)
{
    // Setting the code forgets a remembered shareholder; the row's comes after it.
    COrderViewFrame::OnHoldingPicked(row, code);
    // When buying, a picked holding only supplies the code; the purchase is not tied to the
    // shareholder account that holds the row.
    if (!Buying())
        m_rememberedSecuid = HoldingRowShareholder(row);
}

void COrderViewBase::LookUpCode(const std::string& code)
{
    // A remembered shareholder belongs to the holding it was picked from, so it is dropped before
    // the lookup of another code begins.
    m_rememberedSecuid.clear();
    COrderViewFrame::LookUpCode(code);
}

// The request id is kept in m_securityInfoId, the slot ClearOrderFields cancels. A hidden owner,
// no current account or a code of any length but six sends nothing.
void COrderViewBase::RequestSecurityInfoForMarket(const char* market)
{
    SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (!IsOwnerVisible() || account == nullptr || m_securityCode.size() != 6)
        return;
    CRequestTable table("410203");
    AddSecurityInfoRow(table, market, m_securityCode, "100");
    (void)SendTableRequest(&table, &m_securityInfoId, account, GetOwnerHwnd());
}

// Starts from the text in the edit rather than the stored code, so the stored code is brought in
// line with what the user sees before the request goes out.
void COrderViewBase::LookUpShownCode()
{
    const std::string code = CodeEdit() != nullptr ? CodeEdit()->text().toStdString() : std::string();
    if (!m_visible || code.size() != 6)
        return;
    SetSecurityCode(code);
    RequestCurrentSecurityInfo();
}

// The price unit counts thousandths: 1 steps the price by 0.001 and 10 steps it by 0.01. Any other
// unit, including the 0 that an empty field converts to, leaves the edit as it is.
void COrderViewBase::StepUnitPrice(QLineEdit* edit, int direction)
{
    const int unit = std::atoi(Field("priceunit").c_str());
    if (m_securityTable.GetRowCount() < 2 || (unit != 1 && unit != 10))
        return;
    edit->setText(QString::fromStdString(entry_routines::StepSpinValue(
        edit->text().toStdString(), unit * 0.001, direction, 2, m_priceFormat.c_str(), std::nullopt)));
}

// Applies what the security info answer means for any order form and hands back the security type,
// so the caller can go on with its own type-dependent fields.
std::string COrderViewBase::ApplyCommonSecurityInfo(CCustomizeStatic* name, bool setLimitRow)
{
    // At most one of the two requests goes out. Their answers end in the same notice, through
    // OnReitsExpansionParams or OnFundTradeAttributes.
    const std::string code = Field("stkcode");
    const std::string stktype = Field("stktype");
    if (IsCode180(code))
        RequestReitsExpansionParams();
    else if (IsCode508(code))
        RequestFundTradeAttributes();
    m_unitText = order_rules::IsBondLikeType(stktype) || order_rules::IsFinancingType(stktype) ? "张" : "股";
    // With setLimitRow, financing types hide the row and other types follow the board rule, but
    // bond-like types leave the row as it was.
    if (setLimitRow && order_rules::IsFinancingType(stktype)) {
        Panel()->ShowLimitRow(FALSE);
    } else if (setLimitRow && !order_rules::IsBondLikeType(stktype)) {
        const bool boardRule =
            order_rules::HasBoardPriceRule(Field("jysstktype"), Field("market"), stktype, Field("stklevel"));
        Panel()->ShowLimitRow(order_rules::ShowsLimitRow(boardRule, stktype) ? TRUE : FALSE);
    }
    Panel()->SetDisplayMode(order_rules::PanelDisplayMode(stktype));

    std::string fullName = Field("stkfullname");
    if (fullName.empty())
        fullName = Field("stkname");
    // The tags go into fullName, so this must run before the label takes its text.
    AppendStarBoardTags(&m_securityTable, &fullName, name);
    name->setText(QString::fromStdString(fullName));

    // From here on ShowQuoteOnPanel trusts the type and the limits in the security table.
    m_securityApplied = TRUE;
    m_priceFormat = m_manager->GetPriceFormat(std::atoi(Field("priceunit").c_str()));
    // The panel and the price stepping use this format directly, so it must not stay empty.
    if (m_priceFormat.empty())
        m_priceFormat = "%.2f";
    return stktype;
}

void COrderViewBase::ShowQuoteOnPanel(const SQuoteRecord& quote)
{
    const std::string stktype = Field("stktype");
    const auto limitUp = static_cast<float>(std::atof(Field("maxrisevalue").c_str()));
    const auto limitDown = static_cast<float>(std::atof(Field("maxdownvalue").c_str()));
    // A quote can be shown before the security info has been applied; it then goes to the panel
    // with zero limits instead of the table's values.
    if (!m_securityApplied) {
        Panel()->SetQuote(quote, m_priceFormat.c_str(), 0, 0);
    } else if (order_rules::IsBondLikeType(stktype)) {
        const auto interest = static_cast<float>(std::atof(Field("bondintr").c_str()));
        ShowBondQuote(*Panel(), quote, m_priceFormat.c_str(),
                      BondPriceExtraOf(quote, stktype, limitUp, limitDown, interest));
    } else {
        Panel()->SetQuote(quote, m_priceFormat.c_str(), limitUp, limitDown);
    }
}

void COrderViewBase::ClearOrderFields()
{
    ClearSecurityFields();
    // Cancelled so that answers for the former security do not fill the cleared form. The order's
    // own slot is not in the list: clearing the form does not withdraw interest in an order
    // already sent.
    CancelSlots({&m_securityInfoId, &m_quoteId, &m_maxQuantityId});
}

void COrderViewBase::OnOrderAnswer()
{
    CodeEdit()->clear();
    Refresh();
}

void COrderViewBase::OnReitsExpansionParams()
{
    if (IsInDateRange(&m_reitsExpansionTable))
        ShowReitsExpansionNotice();
}

void COrderViewBase::OnFundTradeAttributes()
{
    // Here an open business status decides, where the other path compares dates.
    if (HasOpenBusiStatus(&m_fundTradeAttributesTable))
        ShowReitsExpansionNotice();
}

void COrderViewBase::ShowReitsExpansionNotice()
{
    ShowBoxText("当前基金处于扩募期，如有扩募申报需求，您可至“基金-场内基金-REITs非定向扩募”菜单进行扩募申报委托。",
                "提示", MB_OK);
}

// True means the purchase may go on. risksignsno is written only when a document is signed, so the
// caller should pass it in empty.
bool COrderViewBase::RunBuyChecks(const std::string& stktype, const std::string& code, const std::string& market,
                                  const char* bsflag, bool riskTipsNeeded, std::string* risksignsno)
{
    // The first-trade check runs only for fund document types. Without this reset, a 1 left by an
    // earlier fund would ask for a disclosure on the next security.
    m_firstTradeResult = -1;
    std::string error;
    // The part has shown what failed with a text; a failure without one goes on.
    if (!QueryCustomerProperty(&error) && !error.empty())
        return false;
    if (order_rules::IsFundDocumentType(stktype) && !CheckFirstTrade(bsflag, &error) && !error.empty())
        return false;

    IPentrixServices* object = PentrixObject();
    // Without the services object the settings stay empty, so the test below stops the purchase
    // with the same message as a missing configuration.
    const SRiskTipSettings riskTips = object != nullptr ? object->GetRiskTipSettings() : SRiskTipSettings{};
    if (riskTips.bookType.empty() || riskTips.bookVersion.empty() || riskTips.isOpenRiskTipBook.empty() ||
        (riskTipsNeeded && riskTips.riskTips.empty())) {
        ShowBoxText("RiskTipInfo风险配置文件不存在或者为空，请升级软件！", "提示");
        return false;
    }
    return RunDocumentSteps(stktype, code, market, bsflag, risksignsno);
}

// The two steps are independent: the fund summary depends on the settings and the type, the risk
// disclosure on the first-trade result. Either, both or neither may run, and any refusal or
// failure ends the purchase.
bool COrderViewBase::RunDocumentSteps(const std::string& stktype, const std::string& code, const std::string& market,
                                      const char* bsflag, std::string* risksignsno)
{
    IPentrixServices* object = PentrixObject();
    if (object == nullptr)
        return false;
    const SRiskTipSettings riskTips = object->GetRiskTipSettings();
    const HWND self = GetSafeHwnd();
    std::string error;
    // Shared with the lambda on purpose: the disclosure's version is parsed from this text after
    // the dialog closes.
    std::string answer;
    // The document's address from the service; empty after the failure was shown.
    auto documentAddress = [&](bool summary) {
        // Emptied first, so a failed query cannot pass off the summary's answer as the
        // disclosure's.
        answer.clear();
        (void)(summary ? object->QueryFundSummaryInfo(code, answer) : object->QueryFundDocument(code, answer));
        if (answer.empty()) {
            (void)plat::MessageBox(self, summary ? "获取基金概要信息失败！" : "获取基金风险揭示书信息失败！", "错误",
                                   MB_ICONINFORMATION);
            return std::string();
        }
        std::string address = object->ParseDocumentAddress(answer);
        if (address.empty())
            (void)plat::MessageBox(self,
                                   summary
                                       ? std::string("为了确保您的权益，该产品目前没有检索到产品概要，我们会尽快解决，"
                                                     "还请见谅！")
                                       : std::string("为了确保您的权益，该产品目前没有检索到风险揭示书，我们会尽快"
                                                     "解决，如有疑问请致电客服热线") +
                                             ProgramOrderViewLinks().servicePhone + "，还请见谅！",
                                   summary ? "提示" : "错误", MB_ICONINFORMATION);
        return address;
    };
    if (riskTips.isOpenRiskTipBook == "1" && order_rules::IsFundSecurityType(stktype)) {
        const std::string address = documentAddress(true);
        if (address.empty())
            return false;
        CFundInfoBrowserDlg summary(address, "基金概要信息", kDocumentRect, this);
        // Closing the dialog any other way counts as refusal, and nothing is signed.
        if (summary.DoModal() != IDOK)
            return false;
        if (!SignRiskDisclosure(riskTips.bookType.c_str(), riskTips.bookVersion.c_str(), market.c_str(), code.c_str(),
                                bsflag, &error)) {
            (void)plat::MessageBox(self, code, "提示", MB_ICONINFORMATION);
            return false;
        }
        *risksignsno = std::to_string(static_cast<unsigned>(m_riskSignSerial));
    }
    if (m_firstTradeResult == 1) {
        const std::string address = documentAddress(false);
        if (address.empty())
            return false;
        CFundRiskTipBrowserDlg disclosure(address, "风险揭示书", kDocumentRect, this);
        if (disclosure.DoModal() != IDOK)
            return false;
        // By now the answer holds the disclosure's reply, since documentAddress(false) has
        // replaced the summary's.
        const std::string version = ParseDocumentVersion(answer);
        if (!SignRiskDisclosure("首次交易风险揭示书", version.c_str(), market.c_str(), code.c_str(), bsflag, &error)) {
            (void)plat::MessageBox(self, code, "提示", MB_ICONINFORMATION);
            return false;
        }
        // If the summary was signed under serial 41 and the disclosure under 42, the order carries
        // 42. The serial must be recorded successfully before it is handed out.
        const std::string serial = std::to_string(static_cast<unsigned>(m_riskSignSerial));
        if (!RecordRiskSignSerial(serial.c_str(), version.c_str(), bsflag, &error))
            return false;
        // The order carries the serial signed last.
        *risksignsno = serial;
    }
    return true;
}

// Returns the request id, or 0 when nothing was sent. The record is an index into the account's
// login records: with two records 0 and 1 pass, while -1 and 2 return 0.
unsigned COrderViewBase::SendOrder(int record, const std::string& code, const std::string& bsflag,
                                   const std::string& price, int quantity, const std::string& risksignsno,
                                   unsigned* idSlot)
{
    SAccountInfo* account = m_manager->GetCurrentAccount();
    if (account == nullptr || record < 0 || record >= account->RecordCount())
        return 0;
    const SKyvernAccountRecord login = account->LoginRecord(record);
    const std::optional<std::string> function = order_rules::OrderFunctionOfMarket(login.marketCode);
    if (!function)
        return 0;
    // A caller that follows its order separately passes its own slot; otherwise the id goes to
    // m_orderId.
    unsigned* slot = idSlot != nullptr ? idSlot : &m_orderId;
    // The braced values are matched by position and most are strings, so a swapped pair could
    // compile and send a wrong order. Keep their order in step with the request's declaration.
    if (!SendOrderRequest(*m_manager, *account, record, *function,
                          {login.marketCode,
                           login.shareholderAccount,
                           account->FundAccount(record),
                           code,
                           bsflag,
                           price,
                           quantity,
                           risksignsno,
                           {}},
                          slot, GetSafeHwnd()))
        return 0;
    return *slot;
}

LRESULT COrderViewBase::HandleTradeEvent(WPARAM recordParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TradeEventRecord*>(recordParam);
    // The id is copied before routing, so releasing the hold does not depend on the record
    // afterwards. Zero stands for a null record or another window's event, and leaves the hold
    // alone.
    const unsigned requestId = record != nullptr && record->window == GetSafeHwnd() ? record->requestId : 0;
    const LRESULT result = RouteTradeEvent(recordParam, lParam);
    // Whatever the event said of the order, its outcome has been shown: the next may go.
    if (requestId != 0)
        m_orderHold.TakeEvent(requestId);
    return result;
}
