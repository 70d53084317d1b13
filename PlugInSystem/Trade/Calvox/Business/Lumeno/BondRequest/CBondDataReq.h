#pragma once

// The request part of every bond window: it builds the bond requests, sends them through the
// central plug-in's manager, keeps one request id per kind of request with its answer table,
// follows the "poststr" pages of the three long queries until they are complete, and turns every
// answer, error answer and time-out addressed to the owner window into a call of one of its
// answer operations or a message box (the order's answer and refusal, three time-outs).
//
// A window derives from it beside its window base, hands it the owner and the manager in its
// initial update and routes its "WM_KYVERN_EVENT" to OnTradeEvent. The window owns every
// request it sends: CancelAllRequests (also run by the destructor) cancels what is outstanding,
// so no late answer reaches a closed window. UI thread only.
#include "Common/Request/CTextTable.h"
#include "Platform/Win32Types.h"

#include <memory>
#include <span>
#include <string>

class CRequestTable;
class CWnd;
class IReqDataOwnerItems;
class ITradeBusiWndManager;
class SAccountInfo;
class STradeStockInterestItem;
struct TradeEventRecord;

class CBondDataReq {
public:
    // The owner's shareholder combo and price field, read by RequestMaxQuantity.
    static constexpr int kShareholderComboId = 1020;
    static constexpr int kPriceEditId = 1113;
    // The long queries come in pages of this many rows.
    static constexpr int kPageRows = 100;

    CBondDataReq() = default;
    virtual ~CBondDataReq();
    CBondDataReq(const CBondDataReq&) = delete;
    CBondDataReq& operator=(const CBondDataReq&) = delete;

    // Set by the window before its first request; nothing is sent while either is null.
    void SetOwner(CWnd* owner) { m_owner = owner; }
    void SetManager(ITradeBusiWndManager* manager) { m_manager = manager; }
    // Where RequestMaxQuantity reads the owner's controls; nothing is sent without it.
    void SetOwnerItems(const IReqDataOwnerItems* items) { m_ownerItems = items; }
    [[nodiscard]] HWND GetOwnerHwnd() const;

    // The table as a text request behind a zeroed head into *idSlot. What the manager's send
    // answered; FALSE without table, account (only tested for null), reply window or manager.
    BOOL SendBondRequest(const CRequestTable* table, unsigned* idSlot, const void* account, HWND replyWnd);

    // Requests; each sends nothing without manager and owner window. A null poststr starts a
    // paged query afresh (its table renewed); the following pages are asked for here.
    // market: '0' to '3'; any other market, an empty code or market sends nothing.
    void RequestQuote(const char* code, const char* market);
    void RequestSecurityInfo(const char* code);
    // row: a data row of the security table; the shareholder is the combo's selected record.
    void RequestMaxQuantity(int row, const char* bsflag);
    void RequestRepoDays(const char* code, const char* market);
    void RequestStandardBonds(const char* poststr);
    void RequestUnexpiredRepos(const char* poststr);
    void RequestFunds();
    void RequestPositionDetail(const char* poststr);
    void RequestTodayIssues();
    void RequestStockInterestList();
    // flag: 0 adds the items to the watched list, 1 removes them. Nothing without an item.
    void UpdateStockInterest(std::span<const STradeStockInterestItem> items, BYTE flag);

    // The owner's handler of "WM_KYVERN_EVENT" with the message's wParam. Always 0.
    LRESULT OnTradeEvent(const TradeEventRecord* record);
    // An answer (event 110) addressed to the owner window.
    void DispatchAnswer(const TradeEventRecord* record);
    // Cancels every outstanding request and forgets its id: the window closes.
    void CancelAllRequests();

    [[nodiscard]] const CTextTable& SecurityTable() const { return m_securityTable; }
    // The accumulated pages; null before the first request of the kind.
    [[nodiscard]] CTextTable* StandardBondTable() const { return m_standardBondTable.get(); }
    [[nodiscard]] CTextTable* UnexpiredRepoTable() const { return m_unexpiredRepoTable.get(); }
    [[nodiscard]] CTextTable* PositionDetailTable() const { return m_positionDetailTable.get(); }

protected:
    // Answer operations, in this order; the base versions do nothing. The text answers are in
    // the kind's table; binary data belongs to the channel and is valid during the call only.
    virtual void OnOrderAnswer() {}
    virtual void OnSecurityInfoAnswer() {}
    virtual void OnQuoteAnswer(std::span<const BYTE>) {}
    virtual void OnMaxQuantityAnswer() {}
    virtual void OnRepoDaysAnswer() {}
    // The last page of each paged query is in.
    virtual void OnStandardBondsAnswer() {}
    virtual void OnUnexpiredReposAnswer() {}
    virtual void OnFundsAnswer() {}
    virtual void OnPositionsAnswer() {}
    virtual void OnPositionDetailAnswer() {}
    virtual void OnTodayIssuesAnswer() {}
    virtual void OnStockInterestList(std::span<const BYTE>) {}
    virtual void OnStockInterestUpdated(std::span<const BYTE>) {}

    // Request ids: 0 while nothing of the kind is outstanding. The windows send their orders
    // into the order id themselves.
    unsigned m_orderId = 0;
    unsigned m_quoteId = 0;
    unsigned m_securityId = 0;
    CTextTable m_securityTable{kTableBlock};
    unsigned m_maxQuantityId = 0;
    CTextTable m_maxQuantityTable{kTableBlock};
    unsigned m_repoDaysId = 0;
    CTextTable m_repoDaysTable{kTableBlock};
    unsigned m_unexpiredRepoId = 0;
    std::unique_ptr<CTextTable> m_unexpiredRepoTable;
    unsigned m_standardBondId = 0;
    std::unique_ptr<CTextTable> m_standardBondTable;
    unsigned m_fundsId = 0;
    CTextTable m_fundsTable{kTableBlock};
    unsigned m_positionsId = 0;  // 410504 is sent by no bond window; its answer still lands here
    CTextTable m_positionsTable{kTableBlock};
    unsigned m_issuesId = 0;
    CTextTable m_issuesTable{kTableBlock};
    CWnd* m_owner = nullptr;
    unsigned m_positionDetailId = 0;
    std::unique_ptr<CTextTable> m_positionDetailTable;
    ITradeBusiWndManager* m_manager = nullptr;
    unsigned m_watchListId = 0;
    unsigned m_watchUpdateId = 0;

private:
    static constexpr int kTableBlock = 10;

    // A paged query: its id, table, the cursor its outstanding page was asked with, function
    // and how the next page is asked for and the end reported.
    struct SPagedKind;
    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    // The current account when it has a login record and the part can send; null otherwise.
    [[nodiscard]] SAccountInfo* AccountWithRecords() const;
    [[nodiscard]] bool CanSend() const;
    void CancelSlot(unsigned& slot);
    // Renews the table for a first page (null poststr) and remembers the cursor.
    void BeginPage(std::unique_ptr<CTextTable>& table, std::string& cursor, const char* poststr);

    void HandleTimeout(unsigned requestId);
    void DispatchTextAnswer(const TradeEventRecord& record);
    void DispatchErrorAnswer(const TradeEventRecord& record);
    void HandleOrderAnswer(const TradeEventRecord& record);
    // Parses into table; true when it parsed and the answer is function's.
    bool ParseExpected(const TradeEventRecord& record, const char* function, CTextTable& table, bool append);
    void HandlePage(const SPagedKind& kind, const TradeEventRecord& record);
    void ShowBox(const std::string& text, const char* caption, UINT type);

    const IReqDataOwnerItems* m_ownerItems = nullptr;
    // The "poststr" each paged query's outstanding page was asked with.
    std::string m_standardBondCursor;
    std::string m_unexpiredRepoCursor;
    std::string m_positionDetailCursor;
};
