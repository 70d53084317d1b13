// CBondDataReq: the requests the bond windows send.
#include "Business/Lumeno/BondRequest/CBondDataReq.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/IReqDataOwnerItems.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/CWnd.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A watched-list query's body: 16 zero bytes.
constexpr std::size_t kStockInterestListBodySize = 16;
// Has to agree with kPageRows, which HandlePage uses to recognise full pages. If this said "50", a
// full first page would give 50 % 100, look short and end the query early.
constexpr const char* kPageRowsText = "100";

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The Shenzhen and Shanghai markets have a quote service for bonds; the Beijing tag the shared
// table knows is not asked for here.
bool HasBondQuoteService(char market)
{
    return market >= '0' && market <= '3';
}

}  // namespace

CBondDataReq::~CBondDataReq()
{
    // The cancelling goes through m_manager, so a manager that was set has to outlive this object,
    // or be set to null before it goes.
    CancelAllRequests();
}

HWND CBondDataReq::GetOwnerHwnd() const
{
    return m_owner != nullptr ? m_owner->GetSafeHwnd() : kNullHwnd;
}

SAccountInfo* CBondDataReq::CurrentAccount() const
{
    return m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
}

bool CBondDataReq::CanSend() const
{
    return m_manager != nullptr && GetOwnerHwnd() != kNullHwnd;
}

// Gate for the requests that need a login record. A non-null result means RecordCount() is at
// least 1, so a caller may read LoginRecord(0) without a check of its own.
SAccountInfo* CBondDataReq::AccountWithRecords() const
{
    if (!CanSend())
        return nullptr;
    SAccountInfo* account = CurrentAccount();
    return account != nullptr && account->RecordCount() > 0 ? account : nullptr;
}

// Called before a kind is asked again, so that a slot stands for one request at a time. The slot
// is cleared even without a manager; an idle slot (0) is not passed to the manager.
void CBondDataReq::CancelSlot(unsigned& slot)
{
    if (slot != 0 && m_manager != nullptr)
        m_manager->CancelRequest(&slot);
    // From here on an answer to the earlier request matches nothing.
    slot = 0;
}

BOOL CBondDataReq::SendBondRequest(const CRequestTable* table, unsigned* idSlot, const void* account, HWND replyWnd)
{
    if (table == nullptr || account == nullptr || replyWnd == kNullHwnd || m_manager == nullptr)
        return FALSE;
    return SendTextTableRequest(*m_manager, *table, idSlot, replyWnd);
}

void CBondDataReq::RequestQuote(const char* code, const char* market)
{
    // The null tests come before the characters are read. An empty market needs no test of its
    // own: its first character is the terminator, which lies outside '0' to '3'.
    if (!CanSend() || code == nullptr || *code == '\0' || market == nullptr || !HasBondQuoteService(market[0]))
        return;
    const std::optional<std::uint32_t> tag = QuoteTagOfMarket(market[0]);
    if (!tag)
        return;
    const QuoteRequestBytes body = WriteQuoteRequestBody({*tag, code});
    (void)m_manager->SendRequestDefault(&m_quoteId, RequestKindQuote, body.data(), static_cast<unsigned>(body.size()),
                                        GetOwnerHwnd());
}

void CBondDataReq::RequestSecurityInfo(const char* code)
{
    if (!CanSend())
        return;
    // Cancelled before the account is looked up: even when no new request can follow, the answer
    // for the earlier code no longer reaches the window.
    CancelSlot(m_securityId);
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    CRequestTable table("410203");
    AddSecurityInfoRow(table, "", OrEmpty(code), "");
    (void)SendBondRequest(&table, &m_securityId, account, GetOwnerHwnd());
}

void CBondDataReq::RequestMaxQuantity(int row, const char* bsflag)
{
    SAccountInfo* account = AccountWithRecords();
    // Row 0 is the title row. With one security in the table GetRowCount() is 2, so only row 1
    // passes.
    if (account == nullptr || m_ownerItems == nullptr || row <= 0 || row >= m_securityTable.GetRowCount())
        return;
    std::intptr_t index = -1;
    // The data of the selected combo entry serves as the index of a login record. It is checked
    // against the current account's record count before LoginRecord reads it; no selection data, a
    // negative index or one past the end sends nothing.
    if (!m_ownerItems->GetComboSelectionData(kShareholderComboId, index) || index < 0 ||
        index >= account->RecordCount())
        return;
    const SKyvernAccountRecord record = account->LoginRecord(static_cast<int>(index));
    CRequestTable table("410410");
    table.BeginRow();
    table.AddField("market", OrEmpty(m_securityTable.GetValue(row, "market")));
    table.AddField("secuid", record.shareholderAccount);
    table.AddField("fundid", std::to_string(record.fundAccount));
    table.AddField("stkcode", OrEmpty(m_securityTable.GetValue(row, "stkcode")));
    table.AddField("bsflag", OrEmpty(bsflag));
    // The price goes out as the text standing in the owner's field at this moment; it is neither
    // parsed nor checked here.
    table.AddField("price", m_ownerItems->GetItemText(kPriceEditId));
    table.EndRow();
    (void)SendBondRequest(&table, &m_maxQuantityId, account, GetOwnerHwnd());
}

void CBondDataReq::RequestRepoDays(const char* code, const char* market)
{
    // CurrentAccount is enough here, as the row takes nothing from a login record. An account
    // without records can therefore still ask for repo days, unlike the other text queries built
    // here.
    SAccountInfo* account = CanSend() ? CurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    CRequestTable table("410462");
    AddRepoDaysRow(table, OrEmpty(code), OrEmpty(market));
    (void)SendBondRequest(&table, &m_repoDaysId, account, GetOwnerHwnd());
}

void CBondDataReq::BeginPage(std::unique_ptr<CTextTable>& table, std::string& cursor, const char* poststr)
{
    // A first page gets a fresh table, and the old one is destroyed: a pointer a window kept from
    // StandardBondTable() or its siblings is dangling afterwards. A later page keeps the table,
    // because HandlePage appends to it.
    if (poststr == nullptr || !table)
        table = std::make_unique<CTextTable>(kTableBlock);
    // Kept for NextPageCursor, which compares it with the cursor in the last row to notice a
    // server that does not move on. A first page is remembered as the empty cursor.
    cursor = OrEmpty(poststr);
}

void CBondDataReq::RequestStandardBonds(const char* poststr)
{
    if (!CanSend())
        return;
    // The order matters: the old request is dropped first, then the account is checked, and only
    // then is the table renewed. Without a usable account the rows gathered so far stay in place.
    CancelSlot(m_standardBondId);
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    BeginPage(m_standardBondTable, m_standardBondCursor, poststr);
    CRequestTable table("410574");
    table.BeginRow();
    for (const char* empty : {"market", "fundid", "secuid", "stkcode"})
        table.AddField(empty, "");
    table.AddField("qryflag", "1");
    table.AddField("count", kPageRowsText);
    table.AddField("poststr", m_standardBondCursor);
    table.EndRow();
    (void)SendBondRequest(&table, &m_standardBondId, account, GetOwnerHwnd());
}

void CBondDataReq::RequestUnexpiredRepos(const char* poststr)
{
    if (!CanSend())
        return;
    CancelSlot(m_unexpiredRepoId);
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    BeginPage(m_unexpiredRepoTable, m_unexpiredRepoCursor, poststr);
    // Record 0 exists because AccountWithRecords returned an account. Branch and fund account come
    // from this first record, whichever shareholder is selected in the window.
    const SKyvernAccountRecord first = account->LoginRecord(0);
    CRequestTable table("410545");
    table.BeginRow();
    table.AddField("orgid", first.branchCode);
    table.AddField("fundid", std::to_string(first.fundAccount));
    for (const char* empty : {"market", "secuid", "stkcode", "datetype", "begindate", "enddate"})
        table.AddField(empty, "");
    table.AddField("qryflag", "1");
    table.AddField("count", kPageRowsText);
    table.AddField("poststr", m_unexpiredRepoCursor);
    table.EndRow();
    (void)SendBondRequest(&table, &m_unexpiredRepoId, account, GetOwnerHwnd());
}

void CBondDataReq::RequestFunds()
{
    if (!CanSend())
        return;
    CancelSlot(m_fundsId);
    // The manager builds this query itself; DispatchTextAnswer accepts its answer in this slot
    // only as function 410502.
    m_manager->SendFundQuery(&m_fundsId, GetOwnerHwnd());
}

void CBondDataReq::RequestPositionDetail(const char* poststr)
{
    if (!CanSend())
        return;
    CancelSlot(m_positionDetailId);
    // No account is looked up here, so a null poststr renews the table even if the manager then
    // sends nothing.
    BeginPage(m_positionDetailTable, m_positionDetailCursor, poststr);
    // The manager gets poststr as it came, null for a first page, while m_positionDetailCursor
    // holds the same cursor as text. The later pages come back through here from HandlePage.
    m_manager->SendPositionQuery(&m_positionDetailId, GetOwnerHwnd(), poststr);
}

void CBondDataReq::RequestTodayIssues()
{
    SAccountInfo* account = AccountWithRecords();
    if (account == nullptr)
        return;
    CRequestTable table("411549");
    table.BeginRow();
    for (const char* empty : {"market", "stkcode", "issuedate"})
        table.AddField(empty, "");
    table.EndRow();
    (void)SendBondRequest(&table, &m_issuesId, account, GetOwnerHwnd());
}

void CBondDataReq::RequestStockInterestList()
{
    // The account only decides whether to ask at all; nothing of it is put into the body.
    if (!CanSend() || CurrentAccount() == nullptr)
        return;
    const std::array<BYTE, kStockInterestListBodySize> body{};
    (void)m_manager->SendRequestDefault(&m_watchListId, RequestKindStockInterestList, body.data(),
                                        static_cast<unsigned>(body.size()), GetOwnerHwnd());
}

void CBondDataReq::UpdateStockInterest(std::span<const STradeStockInterestItem> items, BYTE flag)
{
    // An empty list is turned away before a body is written, so an update always carries at least
    // one item.
    if (!CanSend() || CurrentAccount() == nullptr || items.empty())
        return;
    const std::vector<BYTE> body = WriteStockInterestUpdate(items, flag);
    (void)m_manager->SendRequestDefault(&m_watchUpdateId, RequestKindStockInterestUpdate, body.data(),
                                        static_cast<unsigned>(body.size()), GetOwnerHwnd());
}

void CBondDataReq::CancelAllRequests()
{
    // Without a manager nothing can be cancelled, and the ids stay as they are.
    if (m_manager == nullptr)
        return;
    // A new kind of request needs its id in this list, or it would outlive the window. The same id
    // belongs in the lists of HandleTimeout and DispatchErrorAnswer, where a missing one would
    // leave its slot occupied after a time-out or an error.
    for (unsigned* slot :
         {&m_quoteId, &m_orderId, &m_securityId, &m_maxQuantityId, &m_repoDaysId, &m_standardBondId, &m_unexpiredRepoId,
          &m_fundsId, &m_positionsId, &m_issuesId, &m_positionDetailId, &m_watchListId, &m_watchUpdateId})
        CancelSlot(*slot);
}
