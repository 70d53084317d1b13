/*
 * Sends the asynchronous requests of an order window and keeps their ids in member slots, by which
 * the answers are matched later. A request method checks what it depends on (manager, account,
 * code, window), fills a text table or a binary body, and hands it to the manager together with
 * its slot and the owner's window handle. The quote and maximum-quantity requests read the market
 * from row 1 of the security table, so that table must be filled before they send anything. The
 * destructor cancels the ids still held in the slots.
 */
#include "Common/ReqData/CReqData.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/IReqDataOwnerItems.h"
#include "Common/ReqData/RequestSlots.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kCodeLength = 6;
// Every list request asks for this many rows at once; the position detail pages by it too.
constexpr const char* kSecurityRowCount = "100";
// The watched-list request carries no selection: 16 zero bytes.
constexpr std::size_t kStockInterestListBodySize = 16;

// Only the length is tested: "600000" and "ABCDEF" both pass, "60000" and null do not.
bool IsSixCharacters(const char* text)
{
    return text != nullptr && std::strlen(text) == kCodeLength;
}

// Building a std::string from a null pointer is undefined, so column values and optional arguments
// that may be null pass through here first.
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The maximum-quantity function of a market: the stock exchanges' and the funds' markets
// answer 410410, the over-the-counter and Beijing markets 410614; other markets have none.
const char* MaxQuantityFunction(char market)
{
    switch (market) {
    case '0':
    case '1':
    case '2':
    case '3':
    case '5':
    case 'A':
    case 'J':
    case 'S': return "410410";
    case '6':
    case '7':
    case 'B': return "410614";
    default: return nullptr;
    }
}

}  // namespace

CReqData::CReqData(CWnd* owner) : m_owner(owner) {}

CReqData::~CReqData()
{
    // Without a manager no request can be out. With one, the pointer is used below, so the manager
    // has to outlive this object or be set to null beforehand.
    if (m_manager == nullptr)
        return;
    // The sixteen asynchronous slots in their fixed order, then the four synchronous ones: a
    // step left waiting by a time-out still has its request out, and its answer must not reach
    // a freed window either.
    static constexpr std::array kCancelOrder{
        &CReqData::m_fundsId,
        &CReqData::m_positionsId,
        &CReqData::m_quoteId,
        &CReqData::m_securityInfoId,
        &CReqData::m_maxQuantityId,
        &CReqData::m_orderId,
        &CReqData::m_repoDaysId,
        &CReqData::m_positionDetailId,
        &CReqData::m_stockInterestListId,
        &CReqData::m_stockInterestUpdateId,
        &CReqData::m_stockMaxId,
        &CReqData::m_priceLimitStatusId,
        &CReqData::m_fundSummaryId,
        &CReqData::m_fundAttachmentId,
        &CReqData::m_reitsExpansionId,
        &CReqData::m_fundTradeAttributesId,
        &CReqData::m_riskSignId,
        &CReqData::m_firstTradeCheckId,
        &CReqData::m_firstTradeRecordId,
        &CReqData::m_customerPropertyId,
    };
    // Slots are reached through member pointers, which lets one static list serve every instance;
    // a slot at 0 has nothing outstanding and is skipped.
    for (unsigned CReqData::*slot : kCancelOrder)
        if (this->*slot != 0)
            CancelSlot(this->*slot);
}

HWND CReqData::GetOwnerHwnd() const
{
    return m_owner != nullptr ? m_owner->GetSafeHwnd() : kNullHwnd;
}

BOOL CReqData::IsOwnerVisible() const
{
    // A handle other than kNullHwnd also proves that m_owner is not null, so the handle test has
    // to stay in front of the IsWindowVisible call.
    return GetOwnerHwnd() != kNullHwnd && m_owner->IsWindowVisible() ? TRUE : FALSE;
}

BOOL CReqData::HasSecurityInfo() const
{
    // Row 0 is not data, so a table needs at least two rows before row 1 can be read.
    if (m_securityTable.GetRowCount() < 2)
        return FALSE;
    const char* name = m_securityTable.GetValue(1, "stkname");
    return IsSixCharacters(m_securityTable.GetValue(1, "stkcode")) && name != nullptr && *name != '\0' ? TRUE : FALSE;
}

void CReqData::GetSecurityField(std::string* out, const char* column) const
{
    if (out == nullptr)
        return;
    *out = m_securityTable.GetRowCount() > 1 ? OrEmpty(m_securityTable.GetValue(1, column)) : "";
}

BOOL CReqData::SendTableRequest(CRequestTable* table, unsigned* idSlot, const void* account, HWND replyWnd)
{
    if (table == nullptr || account == nullptr || replyWnd == kNullHwnd || m_manager == nullptr)
        return FALSE;
    return SendTextTableRequest(*m_manager, *table, idSlot, replyWnd);
}

// A result other than null also proves that m_manager is set. Several requests test only the
// account and then dereference the manager, so this must keep answering null without one.
SAccountInfo* CReqData::CurrentAccount() const
{
    return m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
}

bool CReqData::HasSixCharacterCode() const
{
    return m_securityCode.size() == kCodeLength;
}

void CReqData::CancelSlot(unsigned& slot)
{
    CancelRequestSlots(m_manager, {&slot});
}

void CReqData::CancelSlots(std::initializer_list<unsigned*> requestSlots)
{
    CancelRequestSlots(m_manager, requestSlots);
}

// Dereferences m_manager without a test: the caller must have checked it, directly or through
// CurrentAccount.
void CReqData::SendTextRequestForSlot(const CRequestTable& table, unsigned& slot)
{
    (void)SendTextTableRequest(*m_manager, table, &slot, GetOwnerHwnd());
}

void CReqData::ShowBox(const std::string& text, const char* caption, UINT type)
{
    // The flag has to drop before the box opens, because window code that runs while the box is up
    // can read it.
    m_noBoxOpen = 0;
    (void)plat::MessageBox(GetOwnerHwnd(), text, caption, type);
    m_noBoxOpen = 1;
}

void CReqData::RequestFunds()
{
    if (m_manager != nullptr)
        m_manager->SendFundQuery(&m_fundsId, GetOwnerHwnd());
}

void CReqData::RequestPositions()
{
    if (m_manager == nullptr)
        return;
    // An earlier position request that is still out is withdrawn first, so only the newest one can
    // fill the positions table.
    CancelSlot(m_positionsId);
    m_manager->SendQuery410504(&m_positionsId, GetOwnerHwnd());
}

void CReqData::RequestPositionDetail(const char* poststr)
{
    if (m_manager == nullptr || m_owner == nullptr)
        return;
    // Null means page one: the old table is dropped and a new one made below. With a position
    // string the existing table stays, and HandlePositionDetailAnswer appends the next page to it.
    if (poststr == nullptr)
        m_positionDetailTable.reset();
    if (!m_positionDetailTable)
        m_positionDetailTable = std::make_unique<CTextTable>(kTableBlock);
    CancelSlot(m_positionDetailId);
    m_manager->SendPositionQuery(&m_positionDetailId, GetOwnerHwnd(), poststr);
}

// The length of code is not checked here; RequestCurrentSecurityInfo does that for the stored
// code. The answer replaces the contents of m_securityTable, on which the quote and
// maximum-quantity requests depend.
void CReqData::RequestSecurityInfo(const char* code)
{
    SAccountInfo* account = CurrentAccount();
    if (code == nullptr || account == nullptr)
        return;
    CRequestTable table("410203");
    AddSecurityInfoRow(table, "", code, kSecurityRowCount);
    (void)SendTableRequest(&table, &m_securityInfoId, account, GetOwnerHwnd());
}

void CReqData::RequestCurrentSecurityInfo()
{
    if (m_manager != nullptr && HasSixCharacterCode())
        RequestSecurityInfo(m_securityCode.c_str());
}

// Needs a manager, which both callers have tested. An earlier quote is not cancelled; once the
// slot holds the newer id, the older answer matches nothing and is ignored.
void CReqData::SendQuoteBody(std::uint32_t tag, std::string_view code)
{
    const QuoteRequestBytes body = WriteQuoteRequestBody({tag, code});
    (void)m_manager->SendRequestDefault(&m_quoteId, RequestKindQuote, body.data(), static_cast<unsigned>(body.size()),
                                        GetOwnerHwnd());
}

// The silent form: code and market come from the security table, and a missing precondition, a
// hidden owner or a market without a quote tag just sends nothing. RequestQuoteFor takes both from
// its caller and reports a reason instead.
void CReqData::RequestQuote()
{
    if (m_securityTable.GetRowCount() < 2 || m_manager == nullptr || !IsOwnerVisible() || CurrentAccount() == nullptr)
        return;
    const char* code = m_securityTable.GetValue(1, "stkcode");
    const char* market = m_securityTable.GetValue(1, "market");
    if (!IsSixCharacters(code) || market == nullptr)
        return;
    if (const std::optional<std::uint32_t> tag = QuoteTagOfMarket(market[0]))
        SendQuoteBody(*tag, code);
}

BOOL CReqData::RequestQuoteFor(std::uint32_t marketTag, const char* code, std::string* error)
{
    // Tag 0 counts as no market. This test comes before the length test, so a null code gets the
    // general message and a five-character code the one about its length.
    if (m_manager == nullptr || GetOwnerHwnd() == kNullHwnd || CurrentAccount() == nullptr || code == nullptr ||
        marketTag == 0) {
        if (error != nullptr)
            *error = "请检查相关数据项！";
        return FALSE;
    }
    if (!IsSixCharacters(code)) {
        if (error != nullptr)
            *error = "股票代码长度不正确！";
        return FALSE;
    }
    SendQuoteBody(marketTag, code);
    // TRUE says that the input passed and the request was handed to the manager; the quote itself
    // arrives later through OnQuoteAnswer. *error is left as it was.
    return TRUE;
}

void CReqData::RequestMaxQuantity(int accountComboId, int priceCtrlId, const char* bsflag, std::string price,
                                  unsigned* slot)
{
    if (m_securityTable.GetRowCount() < 2 || !HasSixCharacterCode() || m_manager == nullptr || m_owner == nullptr)
        return;
    const std::string market = OrEmpty(m_securityTable.GetValue(1, "market"));
    // An empty market is turned into '\0', which falls into the default case. So "0" selects
    // 410410, "6" selects 410614, and "4" or an empty value ends in the message box.
    const char* function = MaxQuantityFunction(market.empty() ? '\0' : market[0]);
    if (function == nullptr) {
        (void)plat::MessageBox(kNullHwnd, "该功能不支持当前市场!", "提示", MB_ICONINFORMATION);
        return;
    }
    SAccountInfo* account = CurrentAccount();
    // The data of the selected combo entry is the index of a login record. It starts at -1 and
    // must lie in 0 to RecordCount() - 1 before it is narrowed to int: with two records, 0 and 1
    // pass and 2 sends nothing.
    std::intptr_t index = -1;
    if (account == nullptr || m_ownerItems == nullptr || !m_ownerItems->GetComboSelectionData(accountComboId, index) ||
        index < 0 || index >= account->RecordCount())
        return;
    const int record = static_cast<int>(index);
    CRequestTable table(function);
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("secuid", account->LoginRecord(record).shareholderAccount);
    table.AddField("fundid", std::to_string(account->FundAccount(record)));
    table.AddField("stkcode", m_securityCode);
    table.AddField("bsflag", OrEmpty(bsflag));
    table.AddField("bankcode", "");
    // A control id other than 0 takes precedence: the price is then the control's current text and
    // the price argument is ignored.
    table.AddField("price", priceCtrlId != 0 ? m_ownerItems->GetItemText(priceCtrlId) : price);
    table.EndRow();
    // An id stored in the caller's slot does not match m_maxQuantityId, so its answer does not
    // reach OnMaxQuantityAnswer from here.
    SendTextRequestForSlot(table, slot != nullptr ? *slot : m_maxQuantityId);
}

void CReqData::RequestRepoDays(const char* code, const char* market)
{
    if (m_manager == nullptr || CurrentAccount() == nullptr || !HasSixCharacterCode() || !IsOwnerVisible())
        return;
    CRequestTable table("410462");
    AddRepoDaysRow(table, OrEmpty(code), OrEmpty(market));
    SendTextRequestForSlot(table, m_repoDaysId);
}

void CReqData::RequestStockInterestList()
{
    // This test covers the manager too, since CurrentAccount answers null without one.
    if (CurrentAccount() == nullptr)
        return;
    const std::array<BYTE, kStockInterestListBodySize> body{};
    (void)m_manager->SendRequestDefault(&m_stockInterestListId, RequestKindStockInterestList, body.data(),
                                        static_cast<unsigned>(body.size()), GetOwnerHwnd());
}

void CReqData::UpdateStockInterest(std::span<const STradeStockInterestItem> items, BYTE flag)
{
    // An empty list sends nothing, so it cannot be used to clear the list on the server.
    if (CurrentAccount() == nullptr || items.empty())
        return;
    const std::vector<BYTE> body = WriteStockInterestUpdate(items, flag);
    (void)m_manager->SendRequestDefault(&m_stockInterestUpdateId, RequestKindStockInterestUpdate, body.data(),
                                        static_cast<unsigned>(body.size()), GetOwnerHwnd());
}

SAccountInfo* CReqData::PrepareSecurityQuery(unsigned& slot, CTextTable& table)
{
    if (!HasSixCharacterCode() || m_manager == nullptr)
        return nullptr;
    // The old request goes before the table is emptied, so its late answer cannot refill the
    // table. This happens before the account test: a null result may still have cancelled a
    // request, but it leaves the table's rows in place.
    CancelSlot(slot);
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr || account->RecordCount() < 1)
        return nullptr;
    table.RemoveAll();
    return account;
}

// Leaves the row open: the caller adds its remaining fields and must call EndRow. The market is
// empty when the security table has no data row.
void CReqData::BeginSecurityRow(CRequestTable& table) const
{
    std::string market;
    GetSecurityField(&market, "market");
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("stkcode", m_securityCode);
}

void CReqData::RequestReitsExpansionParams()
{
    SAccountInfo* account = PrepareSecurityQuery(m_reitsExpansionId, m_reitsExpansionTable);
    if (account == nullptr)
        return;
    // This query is keyed by the code alone, without a market, which is why it does not start with
    // BeginSecurityRow.
    CRequestTable table("411091");
    table.BeginRow();
    table.AddField("stkcode", m_securityCode);
    table.AddField("posstr", "");
    table.AddIntField("qrynum", 1);
    table.EndRow();
    (void)SendTableRequest(&table, &m_reitsExpansionId, account, GetOwnerHwnd());
}

void CReqData::RequestFundTradeAttributes()
{
    SAccountInfo* account = PrepareSecurityQuery(m_fundTradeAttributesId, m_fundTradeAttributesTable);
    if (account == nullptr)
        return;
    CRequestTable table("410205");
    BeginSecurityRow(table);
    table.AddField("posstr", "");
    table.AddIntField("qryrec", 1);
    table.EndRow();
    (void)SendTableRequest(&table, &m_fundTradeAttributesId, account, GetOwnerHwnd());
}

void CReqData::RequestPriceLimitStatus(const char* code, const char* market, const char* stktype)
{
    // The null tests must precede strcmp. Only the exact type "u" is asked for; "U" or an empty
    // type sends nothing and leaves m_priceLimitStatus as it was.
    if (code == nullptr || market == nullptr || stktype == nullptr || std::strcmp(stktype, "u") != 0 ||
        CurrentAccount() == nullptr)
        return;
    CRequestTable table("410214");
    table.BeginRow();
    table.AddField("market", market);
    table.AddField("stkcode", code);
    table.EndRow();
    SendTextRequestForSlot(table, m_priceLimitStatusId);
}

// Empty bodies rather than pure virtuals let a window override just the answers it uses.
void CReqData::OnQuoteAnswer(std::span<const BYTE>) {}
void CReqData::OnSecurityInfoAnswer() {}
void CReqData::OnSecurityInfoRefused(const std::string&) {}
void CReqData::OnFundsAnswer() {}
void CReqData::OnPositionsAnswer() {}
void CReqData::OnPositionDetailAnswer() {}
void CReqData::OnMaxQuantityAnswer(CTextTable*) {}
void CReqData::OnOrderAnswer() {}
void CReqData::OnRepoDaysAnswer() {}
void CReqData::OnStockInterestList(std::span<const BYTE>) {}
void CReqData::OnStockInterestUpdated(std::span<const BYTE>) {}
void CReqData::OnReserved() {}
void CReqData::OnReitsExpansionParams() {}
void CReqData::OnFundTradeAttributes() {}
