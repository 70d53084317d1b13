#pragma once

// The request part of every business window: it asks the trading server, through the central
// plug-in's manager, for what an order screen needs (funds, positions, security information, a
// quote, the maximum quantity, ...), keeps one request id per kind of request and the answer
// tables the window reads, and turns every answer, error answer and time-out addressed to the
// window into a call of one of its answer operations, a kept value or a message box.
//
// A window derives from it as a second base, hands it the manager before the first request
// and routes its "WM_KYVERN_EVENT" to OnTradeEvent. The window owns every request it sends:
// destroying the part cancels what is still outstanding, so no answer reaches a freed window.
//
// UI thread only: answers arrive by a message sent to the owner window. The synchronous steps
// run the thread's event loop while they wait, so other windows (and this part's own answer
// routing) run meanwhile. Another step may start from inside a wait (an answer handler chains
// the next one); a step started again from inside its own wait is refused.
#include "Common/Request/CTextTable.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CRequestTable;
class CWnd;
class IReqDataOwnerItems;
class ITradeBusiWndManager;
class SAccountInfo;
class STradeStockInterestItem;
struct TradeEventRecord;

class CReqData {
public:
    explicit CReqData(CWnd* owner);
    CReqData(const CReqData&) = delete;
    CReqData& operator=(const CReqData&) = delete;

    // Set by the owner before the first request; requests do nothing while it is null.
    void SetManager(ITradeBusiWndManager* manager) { m_manager = manager; }
    // Where RequestMaxQuantity reads the owner's controls; nothing is sent without it.
    void SetOwnerItems(const IReqDataOwnerItems* items) { m_ownerItems = items; }
    // Requests that need a code use it only when it has exactly 6 characters.
    void SetSecurityCode(std::string code) { m_securityCode = std::move(code); }

    [[nodiscard]] HWND GetOwnerHwnd() const;
    [[nodiscard]] BOOL IsOwnerVisible() const;
    // The security table has a data row with a 6-character "stkcode" and a "stkname".
    [[nodiscard]] BOOL HasSecurityInfo() const;
    // The column's value in the first data row of the security table, else empty.
    void GetSecurityField(std::string* out, const char* column) const;
    // Sends the table as a text request into *idSlot; what the manager's send answered. FALSE
    // without account (only tested for null), reply window or manager.
    BOOL SendTableRequest(CRequestTable* table, unsigned* idSlot, const void* account, HWND replyWnd);

    // Asynchronous requests: the answer comes later through OnTradeEvent.
    void RequestFunds();
    void RequestPositions();
    // A null poststr starts a fresh detail table; the following pages are asked for here.
    void RequestPositionDetail(const char* poststr);
    void RequestSecurityInfo(const char* code);
    void RequestCurrentSecurityInfo();
    void RequestQuote();
    // marketTag: a kQuoteTag… value. FALSE with the reason in *error.
    BOOL RequestQuoteFor(std::uint32_t marketTag, const char* code, std::string* error);
    // slot: where the request id goes; the part's own maximum slot without one (a window that
    // asks several maxima routes their answers itself).
    void RequestMaxQuantity(int accountComboId, int priceCtrlId, const char* bsflag, std::string price,
                            unsigned* slot = nullptr);
    void RequestRepoDays(const char* code, const char* market);
    void RequestStockInterestList();
    void UpdateStockInterest(std::span<const STradeStockInterestItem> items, BYTE flag);
    void RequestReitsExpansionParams();
    void RequestFundTradeAttributes();
    void RequestPriceLimitStatus(const char* code, const char* market, const char* stktype);

    // Synchronous steps: each waits for its own answer (at most 30 s) and answers TRUE on
    // success, otherwise FALSE with a text in *error. When the owner window is destroyed during
    // the wait the step answers FALSE and touches nothing of the object or of *error.
    BOOL SignRiskDisclosure(const char* signtype, const char* version, const char* market, const char* stkcode,
                            const char* bsflag, std::string* error);
    BOOL CheckFirstTrade(const char* bsflag, std::string* error);
    BOOL RecordRiskSignSerial(const char* risksignsno, const char* version, const char* bsflag, std::string* error);
    BOOL QueryCustomerProperty(std::string* error);
    // The fund's summary document and risk-disclosure book from the document service: TRUE with
    // the document path in *out (empty when the fund has none), otherwise FALSE with the reason
    // in *out. Waits as the steps do, but no less than 100 ms.
    BOOL QueryFundSummaryDoc(const char* fundCode, std::string* out);
    BOOL QueryRiskBookDoc(const char* fundCode, std::string* out);
    // "VERSION" of the last book answer's last data row; empty without one.
    [[nodiscard]] std::string GetRiskBookVersion() const;

    // The owner's handler of "WM_KYVERN_EVENT": wParam is the TradeEventRecord. Always 0.
    LRESULT OnTradeEvent(WPARAM record, LPARAM);

protected:
    // Not deleted through this base: the owner window is.
    ~CReqData();

    // Answer operations, in this order; the base versions do nothing. Data handed over belongs
    // to the channel and is valid during the call only.
    virtual void OnQuoteAnswer(std::span<const BYTE> quoteData);
    virtual void OnSecurityInfoAnswer();
    // The server refused the security information with reason (its text, maybe empty).
    virtual void OnSecurityInfoRefused(const std::string& reason);
    virtual void OnFundsAnswer();
    virtual void OnPositionsAnswer();
    virtual void OnPositionDetailAnswer();
    // table: the answer, or an empty table after an error answer; lives during the call only.
    virtual void OnMaxQuantityAnswer(CTextTable* table);
    virtual void OnOrderAnswer();
    virtual void OnRepoDaysAnswer();
    virtual void OnStockInterestList(std::span<const BYTE> data);
    virtual void OnStockInterestUpdated(std::span<const BYTE> data);
    virtual void OnReserved();
    virtual void OnReitsExpansionParams();
    virtual void OnFundTradeAttributes();

    // Request ids: 0 while nothing is outstanding. The owner fills the order, stock-maximum,
    // fund-summary and fund-attachment ids when it sends those requests itself.
    unsigned m_fundsId = 0;
    CTextTable m_fundsTable{kTableBlock};
    unsigned m_positionsId = 0;
    CTextTable m_positionsTable{kTableBlock};
    unsigned m_quoteId = 0;
    unsigned m_securityInfoId = 0;
    CTextTable m_securityTable{kTableBlock};
    unsigned m_orderId = 0;
    unsigned m_maxQuantityId = 0;
    unsigned m_stockMaxId = 0;
    CTextTable m_stockMaxTable{kTableBlock};
    unsigned m_repoDaysId = 0;
    CTextTable m_repoDaysTable{kTableBlock};
    unsigned m_fundSummaryId = 0;
    CTextTable m_fundSummaryTable{kTableBlock};
    unsigned m_fundAttachmentId = 0;
    CTextTable m_fundAttachmentTable{kTableBlock};
    std::string m_priceFormat = "%.2f";
    CWnd* m_owner;
    std::string m_securityCode;
    int m_autoFillPrice = 1;  // the owner clears it once it has put a quoted price into its field
    double m_totalMarketValue = 0.0;
    int m_requeryAfterOrder = 1;
    unsigned m_positionDetailId = 0;
    std::unique_ptr<CTextTable> m_positionDetailTable;
    ITradeBusiWndManager* m_manager = nullptr;
    // The last error box's text, the last document answer's status, the time-outs of the REITs
    // expansion and fund-attribute requests, and what the synchronous steps fail with.
    std::string m_lastError;
    unsigned m_riskSignId = 0;
    int m_riskSignSerial = 0;
    unsigned m_firstTradeCheckId = 0;
    CTextTable m_firstTradeCheckTable{kTableBlock};
    int m_firstTradeResult = -1;
    unsigned m_firstTradeRecordId = 0;
    CTextTable m_firstTradeRecordTable{kTableBlock};
    unsigned m_customerPropertyId = 0;
    int m_customerProperty = 0;
    unsigned m_stockInterestListId = 0;
    unsigned m_stockInterestUpdateId = 0;
    unsigned m_priceLimitStatusId = 0;
    std::string m_priceLimitStatus;
    unsigned m_reitsExpansionId = 0;
    CTextTable m_reitsExpansionTable{kTableBlock};
    unsigned m_fundTradeAttributesId = 0;
    CTextTable m_fundTradeAttributesTable{kTableBlock};
    int m_noBoxOpen = 1;  // 0 while a box raised here is on screen

    // Cancels what is still out under each slot, which is 0 after; nothing without a manager,
    // which no request went out through. For an owner that lets a request's answer go.
    void CancelSlots(std::initializer_list<unsigned*> requestSlots);

private:
    static constexpr int kTableBlock = 10;

    enum class StepKind { SignRisk, FirstTradeCheck, FirstTradeRecord, CustomerProperty, Count };
    // A step's own wait: its request and what its answer failed with. Kept apart from the last
    // error text, which a step chained inside the wait resets and sets in turn.
    struct SStepWait {
        bool waiting = false;
        unsigned requestId = 0;
        std::string error;
    };

    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    [[nodiscard]] bool HasSixCharacterCode() const;
    void CancelSlot(unsigned& slot);
    void SendQuoteBody(std::uint32_t tag, std::string_view code);
    // The common start of the REITs queries: the current account when the code, the manager
    // and a login record are there, after the slot was cancelled and the table emptied.
    SAccountInfo* PrepareSecurityQuery(unsigned& slot, CTextTable& table);
    // A row that starts with the security's market and the current code.
    void BeginSecurityRow(CRequestTable& table) const;
    void SendTextRequestForSlot(const CRequestTable& table, unsigned& slot);
    void ShowBox(const std::string& text, const char* caption, UINT type);

    [[nodiscard]] bool StepRunning(StepKind kind) const;
    [[nodiscard]] bool CanRunSecurityStep(StepKind kind) const;
    // Sends the step's table into its slot and waits for the slot to clear.
    BOOL RunStep(StepKind kind, const CRequestTable& table, unsigned& slot, std::string* error);
    // The answer to requestId failed with text: the step waiting for it fails with it.
    void NoteStepError(unsigned requestId, const std::string& text);

    void HandleTimeout(unsigned requestId);
    void DispatchAnswer(const TradeEventRecord& record);
    void DispatchTextAnswer(const TradeEventRecord& record);
    void DispatchErrorAnswer(const TradeEventRecord& record);
    void DispatchDocumentAnswer(const TradeEventRecord& record);
    BOOL QueryDocument(int kind, unsigned& slot, CTextTable& table, const char* fundCode, std::string* out);
    void HandlePositionDetailAnswer(const TradeEventRecord& record);
    void HandleOrderAnswer(const TradeEventRecord& record);
    // Parses the answer into table; true when it parsed and carries one of the functions.
    bool ParseExpected(const TradeEventRecord& record, CTextTable& table, std::initializer_list<const char*> functions,
                       bool append = false);
    void UpdateTotalMarketValue(const CTextTable& table);

    const IReqDataOwnerItems* m_ownerItems = nullptr;
    std::array<SStepWait, static_cast<std::size_t>(StepKind::Count)> m_steps{};
    // The document query waiting now (0: none), and whether the channel timed it out: the
    // query then fails with its own text and the channel's box is not shown as well.
    unsigned m_documentWaitId = 0;
    bool m_documentTimedOut = false;
};
