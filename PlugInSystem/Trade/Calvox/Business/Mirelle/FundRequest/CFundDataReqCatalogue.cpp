// CFundDataReq: the requests the fund windows ask for, each with its function, its columns in
// the counter's order and its paging.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundKindTable.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The lists' page size; the fund list's pages are larger.
constexpr const char* kPageCount = "100";
// Both page sizes are text because field values go into the request row as strings.
constexpr const char* kFundListPageCount = "1000";

// Turns a null argument into an empty string, since building a std::string or a string_view from a
// null pointer is undefined. Any other pointer is handed back unchanged, so the result lives no
// longer than the caller's text.
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Takes the fund account at index 0 and writes it as decimal text. The rows below that carry a
// fundid column get their value from here.
std::string FundId(const SAccountInfo& account)
{
    return std::to_string(account.FundAccount(0));
}

// The customer number comes from the login record at index 0. std::to_string adds no padding, so a
// number such as 1200345 goes out as "1200345", without leading zeros.
std::string CustomerId(const SAccountInfo& account)
{
    return std::to_string(account.LoginRecord(0).customerId);
}

// A request of one row with the fields in order.
struct SRow {
    // The function written into the table comes from the kind's entry in the kind table, so a row
    // is tied to its kind from construction on.
    CRequestTable table;
    // The row is opened here, so fields can be added straight away. Nothing closes it on
    // destruction: Done() has to be called before the table is sent.
    explicit SRow(EFundKind kind) : table(FundKindInfo(kind).function) { table.BeginRow(); }
    // Returns the row itself so that calls can be chained. Fields land in the table in the order
    // of the calls, so moving a call moves a column.
    SRow& operator()(std::string_view name, std::string_view value)
    {
        table.AddField(name, value);
        return *this;
    }
    // A column without a value is still added by name with empty text, which keeps the sequence of
    // columns complete. It chains like the call operator, so empty columns can sit between filled
    // ones.
    SRow& Empty(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names)
            table.AddField(name, "");
        return *this;
    }
    // Closes the row and returns a reference to the table inside this object. Call it once, after
    // the last field, and use the result while the SRow is still alive; the requests below pass it
    // straight to Send.
    const CRequestTable& Done()
    {
        table.EndRow();
        return table;
    }
};

}  // namespace

// Takes another path than the requests below: the manager makes the query itself and is given the
// address of this kind's id slot to fill. Without a manager nothing is sent and the caller is not
// told.
void CFundDataReq::RequestFunds()
{
    if (m_manager != nullptr)
        m_manager->SendFundQuery(&IdSlot(EFundKind::Funds), GetOwnerHwnd());
}

// Asks for OTC funds in pages of 1000, either for one fund code or, with a null or empty code,
// with the ofcode column left empty. No fund account or customer number goes into the row; the
// account is used for sending.
void CFundDataReq::RequestOtcFundList(const char* poststr, const char* fundCode)
{
    // PrepareRequest comes first in the requests that follow this pattern. When it returns null
    // the method ends before BeginPage and before a member is assigned here, so the stored fund
    // code still belongs to the earlier request.
    const SAccountInfo* account = PrepareRequest(EFundKind::OtcFundList, false, true);
    if (account == nullptr)
        return;
    // BeginPage gets the caller's poststr as it came, possibly null, while the row below sends
    // null as empty text.
    BeginPage(EFundKind::OtcFundList, poststr);
    // The code is kept in a member and the row reads it from there, so what is stored and what is
    // sent are the same text.
    m_fundListCode = OrEmpty(fundCode);
    SRow row(EFundKind::OtcFundList);
    row("tacode", "0")("ofcode", m_fundListCode)
        .Empty({"protype", "risklevel", "investmentperiod", "investmenttype", "exincometype"})("qryflag", "1")(
            "count", kFundListPageCount)("poststr", OrEmpty(poststr));
    Send(EFundKind::OtcFundList, row.Done(), *account);
}

// One page of up to 100 rows for the first fund account. The text in poststr goes both to
// BeginPage and into the last column.
void CFundDataReq::RequestFundShares(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundShares, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::FundShares, poststr);
    SRow row(EFundKind::FundShares);
    row("fundid", FundId(*account))("tacode", "0")
        .Empty({"taacc", "transacc", "ofcode", "shareclass"})("qryflag", "1")("count", kPageCount)("poststr",
                                                                                                   OrEmpty(poststr));
    Send(EFundKind::FundShares, row.Done(), *account);
}

// Has the columns of RequestFundShares with trdid added before qryflag. RequestCoolingOffOrders
// builds the same row, so a change to the columns here has to be weighed there too.
void CFundDataReq::RequestFundOrders(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundOrders, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::FundOrders, poststr);
    SRow row(EFundKind::FundOrders);
    row("fundid", FundId(*account))("tacode", "0")
        .Empty({"taacc", "transacc", "ofcode", "shareclass"})("trdid", "0")("qryflag", "1")("count", kPageCount)(
            "poststr", OrEmpty(poststr));
    Send(EFundKind::FundOrders, row.Done(), *account);
}

// Not paged: there is no poststr column and no BeginPage call, so one request asks for at most 100
// companies. The tacode column is empty here, where the share and order lists send "0".
void CFundDataReq::RequestFundCompanies()
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundCompanies, true, true);
    if (account == nullptr)
        return;
    SRow row(EFundKind::FundCompanies);
    row("tacode", "")("count", kPageCount);
    Send(EFundKind::FundCompanies, row.Done(), *account);
}

// The row of RequestFundShares without ofcode and shareclass.
void CFundDataReq::RequestFundAccounts(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundAccounts, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::FundAccounts, poststr);
    SRow row(EFundKind::FundAccounts);
    row("fundid", FundId(*account))("tacode", "0")
        .Empty({"taacc", "transacc"})("qryflag", "1")("count", kPageCount)("poststr", OrEmpty(poststr));
    Send(EFundKind::FundAccounts, row.Done(), *account);
}

void CFundDataReq::RequestCustomerInfo()
{
    // Sent anew without cancelling: the earlier answer still fills the same table.
    const SAccountInfo* account = PrepareRequest(EFundKind::CustomerInfo, true, false);
    if (account == nullptr)
        return;
    // This request consists of the function alone: no row is opened and no field added, which is
    // why SRow is not used.
    Send(EFundKind::CustomerInfo, CRequestTable(FundKindInfo(EFundKind::CustomerInfo).function), *account);
}

// Stores the date range in the A pair before building the row, which then reads it back. Both
// exchange histories write the same pair, so it holds the range of whichever of the three was
// requested last.
void CFundDataReq::RequestFundOrderHistory(const char* beginDate, const char* endDate, const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundOrderHistory, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::FundOrderHistory, poststr);
    m_beginDateA = OrEmpty(beginDate);
    m_endDateA = OrEmpty(endDate);
    SRow row(EFundKind::FundOrderHistory);
    // The account comes before the dates here, whereas the other history requests put the dates
    // first. The tacode column is empty, unlike the "0" that RequestFundOrders sends.
    row("fundid", FundId(*account))
        .Empty({"tacode", "taacc", "transacc", "ofcode", "shareclass"})("strdate", m_beginDateA)("enddate", m_endDateA)(
            "trdid", "0")("qryflag", "1")("count", kPageCount)("poststr", OrEmpty(poststr));
    Send(EFundKind::FundOrderHistory, row.Done(), *account);
}

// Keeps its range in the B pair, so asking for trades does not overwrite the range stored for an
// order history. The row starts with the dates and has no trdid column.
void CFundDataReq::RequestFundTradeHistory(const char* beginDate, const char* endDate, const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::FundTradeHistory, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::FundTradeHistory, poststr);
    m_beginDateB = OrEmpty(beginDate);
    m_endDateB = OrEmpty(endDate);
    SRow row(EFundKind::FundTradeHistory);
    row("strdate", m_beginDateB)("enddate", m_endDateB)("fundid", FundId(*account))
        .Empty({"tacode", "taacc", "transacc", "ofcode", "shareclass"})("qryflag", "1")("count", kPageCount)(
            "poststr", OrEmpty(poststr));
    Send(EFundKind::FundTradeHistory, row.Done(), *account);
}

// Customer number and branch code are both taken from login record 0, so they describe the same
// login. The answer is not paged.
void CFundDataReq::RequestEContractAgreement()
{
    const SAccountInfo* account = PrepareRequest(EFundKind::EContractAgreement, true, true);
    if (account == nullptr)
        return;
    SRow row(EFundKind::EContractAgreement);
    row("custid", CustomerId(*account))("orgid", account->LoginRecord(0).branchCode)("ectype", "");
    Send(EFundKind::EContractAgreement, row.Done(), *account);
}

// Identifies the customer as RequestEContractAgreement does, but the last column is an empty
// fundcode instead of ectype.
void CFundDataReq::RequestEContractStatus()
{
    const SAccountInfo* account = PrepareRequest(EFundKind::EContractStatus, true, true);
    if (account == nullptr)
        return;
    SRow row(EFundKind::EContractStatus);
    row("custid", CustomerId(*account))("orgid", account->LoginRecord(0).branchCode)("fundcode", "");
    Send(EFundKind::EContractStatus, row.Done(), *account);
}

// The row names no account or customer; the account found by PrepareRequest is used for Send
// alone.
void CFundDataReq::RequestWealthProducts(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::WealthProducts, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::WealthProducts, poststr);
    SRow row(EFundKind::WealthProducts);
    row("tacode", "0")("ofcode", "")("qryflag", "1")("count", kPageCount)("poststr", OrEmpty(poststr));
    Send(EFundKind::WealthProducts, row.Done(), *account);
}

// This function takes its column names in capitals, and the customer number travels as USER_CODE
// instead of custid.
void CFundDataReq::RequestRiskSurvey()
{
    const SAccountInfo* account = PrepareRequest(EFundKind::RiskSurvey, true, true);
    if (account == nullptr)
        return;
    SRow row(EFundKind::RiskSurvey);
    row("ANS_TYPE", "0")("USER_CODE", CustomerId(*account))
        .Empty({"APPT_SERIAL_NO", "BGN_DATE", "END_DATE", "SURVEY_SN", "SURVEY_CLS"});
    Send(EFundKind::RiskSurvey, row.Done(), *account);
}

// Field for field the row of RequestFundOrders. What differs is the kind, which selects the
// function and the page state.
void CFundDataReq::RequestCoolingOffOrders(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::CoolingOffOrders, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::CoolingOffOrders, poststr);
    SRow row(EFundKind::CoolingOffOrders);
    row("fundid", FundId(*account))("tacode", "0")
        .Empty({"taacc", "transacc", "ofcode", "shareclass"})("trdid", "0")("qryflag", "1")("count", kPageCount)(
            "poststr", OrEmpty(poststr));
    Send(EFundKind::CoolingOffOrders, row.Done(), *account);
}

// The dates go directly into the row and are not stored, unlike those of the histories. The first
// date column is called begindate here, not strdate, and there is no paging.
void CFundDataReq::RequestInvestmentPlans(const char* beginDate, const char* endDate)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::InvestmentPlans, true, true);
    if (account == nullptr)
        return;
    SRow row(EFundKind::InvestmentPlans);
    row("begindate", OrEmpty(beginDate))("enddate", OrEmpty(endDate))("fundid", FundId(*account));
    Send(EFundKind::InvestmentPlans, row.Done(), *account);
}

void CFundDataReq::RequestRedeemableDetail(const char* fundCode, const char* taAccount, const char* tradeAccount)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::RedeemableDetail, true, true);
    if (account == nullptr)
        return;
    // There is no BeginPage here, so the table is emptied by hand; otherwise rows of the fund
    // asked for before could be read as this one's. It happens after the null check, so a refused
    // request does not empty it at this point. The kind's enum value is the index, so m_tables
    // must follow the enum's order.
    m_tables[static_cast<std::size_t>(EFundKind::RedeemableDetail)]->RemoveAll();
    SRow row(EFundKind::RedeemableDetail);
    row("ofcode", OrEmpty(fundCode))("custid", CustomerId(*account))("fundid", FundId(*account))("taacc",
                                                                                                 OrEmpty(taAccount))(
        "transacc", OrEmpty(tradeAccount))("bregdate", "0")("eregdate", "0")("bardate", "0")("eardate", "0");
    Send(EFundKind::RedeemableDetail, row.Done(), *account);
}

// Works like RequestRedeemableDetail, including emptying its own table first, but sends none of
// the four date columns.
void CFundDataReq::RequestRedeemableQuantity(const char* fundCode, const char* taAccount, const char* tradeAccount)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::RedeemableQuantity, true, true);
    if (account == nullptr)
        return;
    m_tables[static_cast<std::size_t>(EFundKind::RedeemableQuantity)]->RemoveAll();
    SRow row(EFundKind::RedeemableQuantity);
    row("ofcode", OrEmpty(fundCode))("custid", CustomerId(*account))("fundid", FundId(*account))(
        "taacc", OrEmpty(taAccount))("transacc", OrEmpty(tradeAccount));
    Send(EFundKind::RedeemableQuantity, row.Done(), *account);
}

// Sends the function without a row, as RequestCustomerInfo does, but passes true as the last
// argument of PrepareRequest.
void CFundDataReq::RequestRiskProfile()
{
    const SAccountInfo* account = PrepareRequest(EFundKind::RiskProfile, true, true);
    if (account == nullptr)
        return;
    Send(EFundKind::RiskProfile, CRequestTable(FundKindInfo(EFundKind::RiskProfile).function), *account);
}

void CFundDataReq::RequestExchangeOrders(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::ExchangeOrders, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::ExchangeOrders, poststr);
    SRow row(EFundKind::ExchangeOrders);
    // In the exchange requests poststr is not the last column: more empty ones follow it, hence
    // the second call to Empty.
    row("fundid", FundId(*account))
        .Empty({"market", "secuid", "stkcode", "ordersno", "ordergroup", "bankcode"})("qryflag", "1")(
            "count", kPageCount)("poststr", OrEmpty(poststr))
        .Empty({"extsno", "qryoperway"});
    Send(EFundKind::ExchangeOrders, row.Done(), *account);
}

void CFundDataReq::RequestExchangeTrades(const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::ExchangeTrades, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::ExchangeTrades, poststr);
    SRow row(EFundKind::ExchangeTrades);
    // Compared with the order list, ordergroup and extsno are absent, so the two rows cannot share
    // one list of names.
    row("fundid", FundId(*account))
        .Empty({"market", "secuid", "stkcode", "ordersno", "bankcode"})("qryflag", "1")("count", kPageCount)(
            "poststr", OrEmpty(poststr))
        .Empty({"qryoperway"});
    Send(EFundKind::ExchangeTrades, row.Done(), *account);
}

// The row of RequestExchangeOrders with the two dates put in front. Null dates are stored and sent
// as empty text.
void CFundDataReq::RequestExchangeOrderHistory(const char* beginDate, const char* endDate, const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::ExchangeOrderHistory, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::ExchangeOrderHistory, poststr);
    m_beginDateA = OrEmpty(beginDate);
    m_endDateA = OrEmpty(endDate);
    SRow row(EFundKind::ExchangeOrderHistory);
    row("strdate", m_beginDateA)("enddate", m_endDateA)("fundid", FundId(*account))
        .Empty({"market", "secuid", "stkcode", "ordersno", "ordergroup", "bankcode"})("qryflag", "1")(
            "count", kPageCount)("poststr", OrEmpty(poststr))
        .Empty({"extsno", "qryoperway"});
    Send(EFundKind::ExchangeOrderHistory, row.Done(), *account);
}

// The row of RequestExchangeTrades with the dates in front, stored in the same A pair as the order
// histories use.
void CFundDataReq::RequestExchangeTradeHistory(const char* beginDate, const char* endDate, const char* poststr)
{
    const SAccountInfo* account = PrepareRequest(EFundKind::ExchangeTradeHistory, true, true);
    if (account == nullptr)
        return;
    BeginPage(EFundKind::ExchangeTradeHistory, poststr);
    m_beginDateA = OrEmpty(beginDate);
    m_endDateA = OrEmpty(endDate);
    SRow row(EFundKind::ExchangeTradeHistory);
    row("strdate", m_beginDateA)("enddate", m_endDateA)("fundid", FundId(*account))
        .Empty({"market", "secuid", "stkcode", "ordersno", "bankcode"})("qryflag", "1")("count", kPageCount)(
            "poststr", OrEmpty(poststr))
        .Empty({"qryoperway"});
    Send(EFundKind::ExchangeTradeHistory, row.Done(), *account);
}
