/*
 * Sends the counter requests of a fund window and keeps the state of each kind (id slot, answer
 * table, page cursor, failure flag) in arrays indexed by EFundKind. PrepareRequest checks that a
 * request can go and frees its slot, BeginPage readies table and cursor, and Send passes the slot
 * on to take the new id. After an answer, RequestNextPage goes on from the cursor or Callback
 * hands the finished table to the derived window. Owner and manager must be set first, as requests
 * are otherwise dropped without a message.
 */
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundKindTable.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/CWnd.h"
#include "Platform/Presenter.h"

namespace {

// Answer tables grow in blocks of this many hash nodes.
constexpr int kTableBlock = 10;
constexpr const char* kCancelledText = "请求已取消！";

}  // namespace

// Each table exists from construction on, so the accessors and answer handlers dereference them
// without a null test.
CFundDataReq::CFundDataReq() : m_otcFundInfoTable(std::make_unique<CTextTable>(kTableBlock))
{
    for (auto& table : m_tables)
        table = std::make_unique<CTextTable>(kTableBlock);
    for (auto& table : m_documentTables)
        table = std::make_unique<CTextTable>(kTableBlock);
    // Document kinds count from 1, and the time-out texts are picked with kind - 1: kind 1 takes
    // entry 0.
    for (int kind = 1; kind <= 3; ++kind) {
        SRequestItem item;
        item.kind = static_cast<std::uint8_t>(kind);
        m_requestItems.push_back(item);
    }
}

CFundDataReq::~CFundDataReq()
{
    // This still calls the manager through a raw pointer, so the manager must outlive the object
    // or be set to null beforehand.
    CancelOutstanding();
}

HWND CFundDataReq::GetOwnerHwnd() const
{
    return m_owner != nullptr ? m_owner->GetSafeHwnd() : kNullHwnd;
}

BOOL CFundDataReq::SendTableRequest(const CRequestTable* table, unsigned* idSlot, const SAccountInfo* account,
                                    HWND replyWnd)
{
    // A refusal returns before *idSlot is touched. After PrepareRequest the slot holds 0, which
    // HandlePage reads as a page that could not be sent.
    if (table == nullptr || account == nullptr || replyWnd == kNullHwnd || m_manager == nullptr)
        return FALSE;
    return SendTextTableRequest(*m_manager, *table, idSlot, replyWnd);
}

void CFundDataReq::CancelOutstanding()
{
    if (m_manager == nullptr)
        return;
    // An id of 0 means idle and is not cancelled. The slot is zeroed here whatever CancelRequest
    // does with it.
    auto cancel = [this](unsigned& id) {
        if (id != 0)
            m_manager->CancelRequest(&id);
        id = 0;
    };
    for (unsigned& id : m_ids)
        cancel(id);
    cancel(m_orderId);
    cancel(m_submitId);
    // A synchronous operation still waiting ends as failed, never as answered.
    for (SSyncWait* wait : {&m_otcFundInfo, &m_signing}) {
        // A wait that is already over keeps its outcome; only a pending one is turned into a
        // failure.
        if (wait->id == 0)
            continue;
        cancel(wait->id);
        wait->failed = true;
        wait->error = kCancelledText;
    }
    for (SRequestItem& item : m_requestItems)
        cancel(item.requestId);
}

const CTextTable& CFundDataReq::Table(EFundKind kind) const
{
    // EFundKind::Count is no valid argument here or in the other accessors: the arrays have
    // exactly that many entries, so it would index one past the end.
    return *m_tables[static_cast<std::size_t>(kind)];
}

void CFundDataReq::ClearTable(EFundKind kind)
{
    // Empties the table in place, so references from Table() stay valid, unlike after the first
    // page in BeginPage.
    m_tables[static_cast<std::size_t>(kind)]->RemoveAll();
}

unsigned CFundDataReq::RequestId(EFundKind kind) const
{
    return m_ids[static_cast<std::size_t>(kind)];
}

unsigned& CFundDataReq::IdSlot(EFundKind kind)
{
    return m_ids[static_cast<std::size_t>(kind)];
}

CTextTable& CFundDataReq::MutableTable(EFundKind kind)
{
    return *m_tables[static_cast<std::size_t>(kind)];
}

bool CFundDataReq::PagingFailed(EFundKind kind) const
{
    // BeginPage resets the flag for each page asked for, so it describes the latest sequence only.
    return m_pagingFailed[static_cast<std::size_t>(kind)];
}

SAccountInfo* CFundDataReq::CurrentAccount() const
{
    return m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
}

// The checks come before the cancelling: when null is returned, an earlier request of the kind is
// still outstanding and its answer still counts.
SAccountInfo* CFundDataReq::PrepareRequest(EFundKind kind, bool needsLoginRecord, bool cancelFirst)
{
    if (m_owner == nullptr || m_manager == nullptr)
        return nullptr;
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr || (needsLoginRecord && account->RecordCount() < 1))
        return nullptr;
    unsigned& id = IdSlot(kind);
    if (cancelFirst && id != 0)
        m_manager->CancelRequest(&id);
    // From here on an answer to the earlier request matches nothing.
    id = 0;
    return account;
}

void CFundDataReq::BeginPage(EFundKind kind, const char* poststr)
{
    const auto index = static_cast<std::size_t>(kind);
    // Only null starts over; an empty text continues like any cursor. The old table is destroyed
    // here, so no reference from Table() may be kept across a first page.
    if (poststr == nullptr)
        m_tables[index] = std::make_unique<CTextTable>(kTableBlock);
    // HandlePage compares the next cursor with this one. If the page asked for with "A" ends in a
    // row that again carries "A", the sequence stops instead of looping.
    m_cursors[index] = poststr != nullptr ? poststr : "";
    m_pagingFailed[index] = false;
}

// The send result is dropped; a caller that needs it looks at whether the id slot is still 0.
void CFundDataReq::Send(EFundKind kind, const CRequestTable& table, const SAccountInfo& account)
{
    (void)SendTableRequest(&table, &IdSlot(kind), &account, GetOwnerHwnd());
}

void CFundDataReq::RequestNextPage(EFundKind kind, const char* cursorText)
{
    // Copies: the request operations write the remembered texts again and renew tables.
    const std::string cursor = cursorText;
    const std::string beginA = m_beginDateA;
    const std::string endA = m_endDateA;
    // Never null, so the request counts as a following page and the rows gathered so far are kept.
    const char* page = cursor.c_str();
    switch (kind) {
    // A one-fund list goes on with its fund code: an empty one would page through every fund.
    case EFundKind::OtcFundList: RequestOtcFundList(page, std::string(m_fundListCode).c_str()); break;
    case EFundKind::FundShares: RequestFundShares(page); break;
    case EFundKind::FundOrders: RequestFundOrders(page); break;
    case EFundKind::FundAccounts: RequestFundAccounts(page); break;
    case EFundKind::FundOrderHistory: RequestFundOrderHistory(beginA.c_str(), endA.c_str(), page); break;
    case EFundKind::FundTradeHistory:
        // This kind repeats date pair B, so its pages don't mix with the order history's pair A.
        // The temporary copies live until the call returns.
        RequestFundTradeHistory(std::string(m_beginDateB).c_str(), std::string(m_endDateB).c_str(), page);
        break;
    case EFundKind::WealthProducts: RequestWealthProducts(page); break;
    case EFundKind::CoolingOffOrders: RequestCoolingOffOrders(page); break;
    case EFundKind::ExchangeOrders: RequestExchangeOrders(page); break;
    case EFundKind::ExchangeTrades: RequestExchangeTrades(page); break;
    case EFundKind::ExchangeOrderHistory: RequestExchangeOrderHistory(beginA.c_str(), endA.c_str(), page); break;
    case EFundKind::ExchangeTradeHistory: RequestExchangeTradeHistory(beginA.c_str(), endA.c_str(), page); break;
    // Nothing is sent and the slot stays 0, so HandlePage marks the paging as failed and still
    // makes the callback.
    default: break;
    }
}

// HandleKindAnswer has zeroed the id slot before this runs, so an override may send the same kind
// again. A paged kind gets one call per sequence, not one per page. Order and single-fund answers
// bypass this switch.
void CFundDataReq::Callback(EFundKind kind)
{
    switch (kind) {
    case EFundKind::Funds: OnFundsAnswer(); break;
    case EFundKind::OtcFundList: OnOtcFundListAnswer(); break;
    case EFundKind::FundShares: OnFundSharesAnswer(); break;
    case EFundKind::FundOrders: OnFundOrdersAnswer(); break;
    case EFundKind::FundCompanies: OnFundCompaniesAnswer(); break;
    case EFundKind::FundAccounts: OnFundAccountsAnswer(); break;
    case EFundKind::CustomerInfo: OnCustomerInfoAnswer(); break;
    case EFundKind::FundOrderHistory: OnFundOrderHistoryAnswer(); break;
    case EFundKind::FundTradeHistory: OnFundTradeHistoryAnswer(); break;
    case EFundKind::EContractAgreement: OnEContractAgreementAnswer(); break;
    case EFundKind::EContractStatus: OnEContractStatusAnswer(); break;
    case EFundKind::EContractCheck: OnEContractCheckAnswer(); break;
    case EFundKind::EContractDoc: OnEContractDocAnswer(); break;
    case EFundKind::WealthProducts: OnWealthProductsAnswer(); break;
    case EFundKind::RiskSurvey: OnRiskSurveyAnswer(); break;
    case EFundKind::CoolingOffOrders: OnCoolingOffOrdersAnswer(); break;
    case EFundKind::InvestmentPlans: OnInvestmentPlansAnswer(); break;
    case EFundKind::RedeemableDetail: OnRedeemableDetailAnswer(); break;
    case EFundKind::RedeemableQuantity: OnRedeemableQuantityAnswer(); break;
    case EFundKind::RiskProfile: OnRiskProfileAnswer(); break;
    case EFundKind::ExchangeOrders: OnExchangeOrdersAnswer(); break;
    case EFundKind::ExchangeTrades: OnExchangeTradesAnswer(); break;
    case EFundKind::ExchangeOrderHistory: OnExchangeOrderHistoryAnswer(); break;
    case EFundKind::ExchangeTradeHistory: OnExchangeTradeHistoryAnswer(); break;
    case EFundKind::Count: break;
    }
}

// The pressed button is discarded, so this suits notices, not questions.
void CFundDataReq::ShowBox(const std::string& text, const char* caption, UINT type)
{
    (void)plat::MessageBox(GetOwnerHwnd(), text, caption, type);
}
