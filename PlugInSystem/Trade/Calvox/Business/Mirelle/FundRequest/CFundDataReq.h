#pragma once

// The request part of the OTC fund windows: it builds the fund requests, sends them through the
// central plug-in's manager, keeps one request id and one answer table per kind of request,
// follows "poststr" pages until a query is complete, and turns every answer, error answer and
// time-out addressed to the window into a call of one of its answer operations, a kept value or
// a message box.
//
// A window derives from it beside its window base, hands it the owner and the manager before
// the first request and routes its "WM_KYVERN_EVENT" to OnTradeEvent. The window owns every
// request it sends: CancelOutstanding (also run by the destructor) cancels all of them, the
// synchronous ones included, so no late answer reaches a closed window.
//
// UI thread only. The synchronous operations run the thread's event loop while they wait, so
// answers for other kinds of the same object are dispatched (and their callbacks run) meanwhile.
#include "Business/Mirelle/FundRequest/SRequestItem.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRequestTable;
class CWnd;
class ITradeBusiWndManager;
class SAccountInfo;
struct SSuitabilityMatchRecord;
struct TradeEventRecord;

// The kinds of request that have an answer table and a callback of their own, in the order of
// the callbacks.
enum class EFundKind : int {
    Funds,
    OtcFundList,
    FundShares,
    FundOrders,
    FundCompanies,
    FundAccounts,
    CustomerInfo,
    FundOrderHistory,
    FundTradeHistory,
    EContractAgreement,
    EContractStatus,
    EContractCheck,
    EContractDoc,
    WealthProducts,
    RiskSurvey,
    CoolingOffOrders,
    InvestmentPlans,
    RedeemableDetail,
    RedeemableQuantity,
    RiskProfile,
    ExchangeOrders,
    ExchangeTrades,
    ExchangeOrderHistory,
    ExchangeTradeHistory,
    Count,
};

class CFundDataReq {
public:
    CFundDataReq();
    virtual ~CFundDataReq();
    CFundDataReq(const CFundDataReq&) = delete;
    CFundDataReq& operator=(const CFundDataReq&) = delete;

    // Set by the window before its first request; nothing is sent while either is null.
    void SetOwner(CWnd* owner) { m_owner = owner; }
    void SetManager(ITradeBusiWndManager* manager) { m_manager = manager; }
    [[nodiscard]] HWND GetOwnerHwnd() const;

    // The table as a text request behind a zeroed head into *idSlot. What the manager's send
    // answered; FALSE without account (only tested for null), reply window or manager.
    BOOL SendTableRequest(const CRequestTable* table, unsigned* idSlot, const SAccountInfo* account, HWND replyWnd);

    // The catalogue. A null poststr asks for the first page and renews the kind's table; the
    // following pages are asked for here. Dates are "yyyymmdd" texts.
    void RequestFunds();
    void RequestOtcFundList(const char* poststr, const char* fundCode);
    void RequestFundShares(const char* poststr);
    void RequestFundOrders(const char* poststr);
    void RequestFundCompanies();
    void RequestFundAccounts(const char* poststr);
    void RequestCustomerInfo();
    void RequestFundOrderHistory(const char* beginDate, const char* endDate, const char* poststr);
    void RequestFundTradeHistory(const char* beginDate, const char* endDate, const char* poststr);
    void RequestEContractAgreement();
    void RequestEContractStatus();
    void RequestWealthProducts(const char* poststr);
    void RequestRiskSurvey();
    void RequestCoolingOffOrders(const char* poststr);
    void RequestInvestmentPlans(const char* beginDate, const char* endDate);
    void RequestRedeemableDetail(const char* fundCode, const char* taAccount, const char* tradeAccount);
    void RequestRedeemableQuantity(const char* fundCode, const char* taAccount, const char* tradeAccount);
    void RequestRiskProfile();
    void RequestExchangeOrders(const char* poststr);
    void RequestExchangeTrades(const char* poststr);
    void RequestExchangeOrderHistory(const char* beginDate, const char* endDate, const char* poststr);
    void RequestExchangeTradeHistory(const char* beginDate, const char* endDate, const char* poststr);

    // Synchronous operations: each waits for its own answer (at most 30 s) and answers TRUE on
    // success, otherwise FALSE with a text in *error. When the owner window is destroyed during
    // the wait the operation answers FALSE and touches nothing of the object or of *error.
    // One fund's record (410810) into OtcFundInfoTable().
    BOOL QueryOtcFundInfo(const char* tacode, const char* ofcode, std::string* error);
    // Signs the fund risk disclosure (411018); the serial is then RiskSignSerial() (0 when the
    // answer had no row). A serial that is not a 32-bit unsigned number fails the signing.
    BOOL SignFundRiskDisclosure(const char* signtype, const char* version, const char* tacode, const char* ofcode,
                                std::string* error);
    [[nodiscard]] std::uint32_t RiskSignSerial() const { return m_riskSignSerial; }
    // The serial as requests carry it ("%u").
    [[nodiscard]] std::string RiskSignSerialText() const;

    // The fund's documents from the brokerage's document service (kinds 1, 2 and 3 of the
    // request records): TRUE with the summary's path, the first-trade flag or the book's path in
    // *out (emptied when the fund has no such document), otherwise FALSE with the reason in
    // *out. A new query of a kind cancels the kind's earlier one. Waits as the synchronous
    // operations do, but no less than 100 ms; a window closed meanwhile touches nothing.
    BOOL QueryFundSummaryDoc(const char* fundCode, std::string* out);
    BOOL QueryFirstTradeRiskFlag(const char* fundCode, std::string* out);
    BOOL QueryRiskBookDoc(const char* fundCode, std::string* out);
    // "VERSION" of the last book answer's last data row; empty without one.
    [[nodiscard]] std::string GetRiskBookVersion() const;
    // The last answer of a document kind (1, 2 or 3).
    [[nodiscard]] const CTextTable& DocumentTable(int kind) const;

    // The suitability notices (HTML) of record: the match confirmation and the mismatch warning
    // with the investor's confirmation. Codes appear as the manager's dictionary names; every
    // pasted value is HTML-escaped. companyName is the brokerage's name line.
    [[nodiscard]] std::string BuildSuitableNoticeHtml(const SSuitabilityMatchRecord& record,
                                                      const std::string& companyName) const;
    [[nodiscard]] std::string BuildUnsuitableNoticeHtml(const SSuitabilityMatchRecord& record,
                                                        const std::string& companyName) const;

    // The owner's handler of "WM_KYVERN_EVENT" with the message's wParam. Always 0.
    LRESULT OnTradeEvent(const TradeEventRecord* record);
    // An answer (event 110) addressed to the owner window.
    void DispatchAnswer(const TradeEventRecord* record);

    // Cancels every outstanding request of the object and forgets its id: the window closes.
    void CancelOutstanding();

    // The answer table of a kind (empty before its first answer).
    [[nodiscard]] const CTextTable& Table(EFundKind kind) const;
    // Forgets the kind's kept answer, so only an answer still to come can fill it.
    void ClearTable(EFundKind kind);
    [[nodiscard]] const CTextTable& OtcFundInfoTable() const { return *m_otcFundInfoTable; }
    // 0 while nothing of the kind is outstanding.
    [[nodiscard]] unsigned RequestId(EFundKind kind) const;
    // A page sequence of the kind ended through an answer that could not be read or belonged to
    // another function; its callback was made with the rows gathered so far.
    [[nodiscard]] bool PagingFailed(EFundKind kind) const;

protected:
    // Answer operations, in this order; the base versions do nothing. All but OnOrderAnswer read
    // the answer from Table(kind); OnOrderAnswer's table lives during the call only.
    virtual void OnFundsAnswer() {}
    virtual void OnOtcFundListAnswer() {}
    virtual void OnFundSharesAnswer() {}
    virtual void OnFundOrdersAnswer() {}
    virtual void OnFundCompaniesAnswer() {}
    virtual void OnFundAccountsAnswer() {}
    virtual void OnCustomerInfoAnswer() {}
    virtual void OnFundOrderHistoryAnswer() {}
    virtual void OnFundTradeHistoryAnswer() {}
    virtual void OnEContractAgreementAnswer() {}
    virtual void OnEContractStatusAnswer() {}
    virtual void OnEContractCheckAnswer() {}
    virtual void OnEContractDocAnswer() {}
    virtual void OnWealthProductsAnswer() {}
    virtual void OnRiskSurveyAnswer() {}
    virtual void OnCoolingOffOrdersAnswer() {}
    virtual void OnInvestmentPlansAnswer() {}
    virtual void OnRedeemableDetailAnswer() {}
    virtual void OnRedeemableQuantityAnswer() {}
    virtual void OnOrderAnswer(CTextTable*) {}
    virtual void OnRiskProfileAnswer() {}
    virtual void OnOtcFundInfoAnswer() {}
    virtual void OnExchangeOrdersAnswer() {}
    virtual void OnExchangeTradesAnswer() {}
    virtual void OnExchangeOrderHistoryAnswer() {}
    virtual void OnExchangeTradeHistoryAnswer() {}

    // The window's own id slot of a kind (410889 and 410895 are sent by the windows).
    [[nodiscard]] unsigned& IdSlot(EFundKind kind);
    // The answer table of a kind for a window that adds rows to it (today's orders to the history).
    [[nodiscard]] CTextTable& MutableTable(EFundKind kind);

    // Set by the windows: their orders (answers go to OnOrderAnswer) and their submissions
    // (answered with "提交成功！").
    unsigned m_orderId = 0;
    unsigned m_submitId = 0;
    // The fund document queries, kinds 1, 2 and 3.
    std::vector<SRequestItem> m_requestItems;

private:
    static constexpr std::size_t kKindCount = static_cast<std::size_t>(EFundKind::Count);

    // A synchronous operation's request and how it ended.
    struct SSyncWait {
        unsigned id = 0;
        bool failed = false;
        std::string error;
    };

    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    // The account for a request of kind when it can be sent (owner, manager, account and, when
    // asked, a login record); the kind's outstanding request cancelled first when asked.
    SAccountInfo* PrepareRequest(EFundKind kind, bool needsLoginRecord, bool cancelFirst);
    // A paged kind's page: a null poststr renews the table; the cursor is remembered.
    void BeginPage(EFundKind kind, const char* poststr);
    void Send(EFundKind kind, const CRequestTable& table, const SAccountInfo& account);
    // Asks for the page after cursor, with what the first page was asked with.
    void RequestNextPage(EFundKind kind, const char* cursor);
    // Waits for a sent request's answer; its outcome as the synchronous operations answer it.
    BOOL WaitFor(SSyncWait& wait, BOOL sent, const char* timeoutText, std::string* error);

    void HandleTimeout(unsigned requestId);
    void DispatchErrorAnswer(const TradeEventRecord& record);
    void DispatchTextAnswer(const TradeEventRecord& record);
    void HandleKindAnswer(EFundKind kind, const TradeEventRecord& record);
    void HandlePage(EFundKind kind, const TradeEventRecord& record);
    void HandleOtcFundInfoAnswer(const TradeEventRecord& record);
    void HandleSigningAnswer(const TradeEventRecord& record);
    void HandleOrderAnswer(const TradeEventRecord& record);
    void DispatchDocumentAnswer(const TradeEventRecord& record);
    BOOL QueryDocument(int kind, const char* fundCode, std::string* out);
    [[nodiscard]] SRequestItem* FindRequestItem(int kind);
    // The escaped dictionary name of code; the escaped code when the manager has none.
    [[nodiscard]] std::string DictName(const char* dictionary, const std::string& code) const;
    // The investor's types as names joined by "、".
    [[nodiscard]] std::string InvestorTypeNames(const std::string& types) const;
    // Parses into table; true when it parsed and the answer is function's.
    bool ParseExpected(const TradeEventRecord& record, const char* function, CTextTable& table, bool append);
    void Callback(EFundKind kind);
    void ShowBox(const std::string& text, const char* caption, UINT type);

    CWnd* m_owner = nullptr;
    ITradeBusiWndManager* m_manager = nullptr;
    std::array<unsigned, kKindCount> m_ids{};
    std::array<std::unique_ptr<CTextTable>, kKindCount> m_tables;
    std::array<std::string, kKindCount> m_cursors;  // the "poststr" the outstanding page was asked with
    std::array<bool, kKindCount> m_pagingFailed{};
    // The dates the dated kinds' next pages repeat: pair A for 411808, 411511 and 411513, pair B
    // for 411811; and the fund code the fund list's next page repeats.
    std::string m_beginDateA;
    std::string m_endDateA;
    std::string m_beginDateB;
    std::string m_endDateB;
    std::string m_fundListCode;
    SSyncWait m_otcFundInfo;
    std::unique_ptr<CTextTable> m_otcFundInfoTable;
    SSyncWait m_signing;
    std::uint32_t m_riskSignSerial = 0;
    std::array<std::unique_ptr<CTextTable>, 3> m_documentTables;  // kinds 1, 2, 3
};
