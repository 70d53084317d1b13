#pragma once

// The client of the conditional-order server that every conditional-order window derives
// from: it builds each request as a fixed binary body, sends it through the business-window
// manager with the owner window as reply target, keeps the request id per kind, and turns the
// answers, error answers and time-outs addressed to that window into held data and calls of
// its answer operations.
//
// UI thread only. The waits run the thread's event loop, so answers of every window (this
// one's included) are handled while a window waits.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CPolicyGroupManager;
class CTradeCalendar;
class CWnd;
class ITradeBusiWndManager;
class SAccountInfo;
class SPolicyGroup;
struct STavroPolicyGroupItem;
struct TradeEventRecord;

// Function codes of the conditional-order server's requests and answers.
namespace policy_request {
inline constexpr WORD kHistory = 5400;
inline constexpr WORD kHistoryCancel = 5401;
inline constexpr WORD kRejected = 6100;
inline constexpr WORD kPolicyInfo = 6110;
inline constexpr WORD kGroupInfo = 6111;
inline constexpr WORD kAddGroup = 6112;
inline constexpr WORD kStopGroup = 6113;
inline constexpr WORD kGroupStatus = 6120;
inline constexpr WORD kExecGateOrders = 6131;
inline constexpr WORD kAddPolicies = 6141;
inline constexpr WORD kCancelPolicy = 6143;
inline constexpr WORD kRestartGroup = 6145;
inline constexpr WORD kHolidays = 6151;
inline constexpr WORD kGroupList = 6160;
inline constexpr WORD kStatusList = 6161;
inline constexpr WORD kErrorAnswer = 2009;
}  // namespace policy_request

// Sizes of the answers' parts.
inline constexpr std::size_t kPolicyPageHeadSize = 37;
inline constexpr std::size_t kHistoryPageHeadSize = 49;
inline constexpr std::size_t kPolicyListRequestSize = 32;
inline constexpr std::uint32_t kGroupListPageSize = 100;
// No history transfer is taken above this size, whatever total the server announces.
inline constexpr std::uint32_t kMaxHistoryBytes = 256u * 1024u * 1024u;
// What a group's lists say of a submission that no answer came for (a time-out, or the window
// that sent it closed first).
inline constexpr const char* kUnansweredSubmissionText =
    "提交后未收到服务器应答，请刷新后查看该组条件单是否已在服务器运行";
// The server takes up to 20 orders in one request, but a group holds 15.
inline constexpr std::size_t kMaxPoliciesPerRequest = 15;

class CRichesOrderManagerEx : public CTradePolicyGroupMaker {
public:
    using StatusElement = std::array<BYTE, 198>;
    using GroupListRecord = std::array<BYTE, 300>;

    CRichesOrderManagerEx() = default;
    CRichesOrderManagerEx(const CRichesOrderManagerEx&) = delete;
    CRichesOrderManagerEx& operator=(const CRichesOrderManagerEx&) = delete;
    // Cancels every outstanding request, so that no answer reaches a freed window.
    ~CRichesOrderManagerEx() override;

    // Until it is called nothing is sent and every answer is ignored.
    void Init(CWnd* owner, ITradeBusiWndManager* manager);
    // The calendar that stands for the data manager, the group store and a name lookup of the
    // code table; each may be null (the operations that need one then refuse or do nothing).
    void SetDataManager(const CTradeCalendar* calendar) { m_calendar = calendar; }
    void SetGroupStore(CPolicyGroupManager* store) { m_store = store; }
    // All three at once, for a window that is its own client: it becomes the owner and the reply
    // window, whose "WM_KYVERN_EVENT" goes to OnTradeEvent.
    void AttachWindow(CWnd& window, ITradeBusiWndManager* manager, const CTradeCalendar* calendar,
                      CPolicyGroupManager* store);
    void SetNameLookup(std::function<bool(std::string_view code, std::string& name)> lookup)
    {
        m_nameLookup = std::move(lookup);
    }
    [[nodiscard]] HWND GetOwnerHwnd() const;
    // Cancels everything outstanding and forgets all received data and every request map.
    void ResetData();
    // Forgets the server data held, leaving the requests in flight to their answers (a list
    // emptied for a reload still hears what became of the group it submitted).
    void ForgetServerData();

    [[nodiscard]] bool IsTradingDay(DWORD date) const override;
    [[nodiscard]] DWORD GetNextTradingDay(DWORD date) const override;
    [[nodiscard]] DWORD GetSubmitTradeDate() const override;
    [[nodiscard]] bool GetStockName(std::string_view code, std::string_view market, std::string& name) const override;
    [[nodiscard]] BYTE GetDefaultValue() const override { return market_code_style::kDigits; }

    // Requests: true when sent or when there was nothing to do, false with a text when refused.
    bool RequestPolicyInfo(DWORD tradeDate, std::string& text);
    bool RequestPolicyGroupList(DWORD tradeDate, DWORD cursor, DWORD pageSize, DWORD pageNo, std::string& text);
    bool RequestPolicyStatusList(DWORD tradeDate, DWORD cursor, DWORD pageSize, DWORD pageNo, std::string& text);
    // These two wait for their answer (30 s): false with the time-out text when none came or
    // the owner window went meanwhile.
    bool RequestHistoryPolicies(DWORD tradeDate, std::string& text, DWORD start);
    bool CancelHistoryTransfer(DWORD tradeDate, std::string& text);
    bool RequestPolicyGroupInfo(DWORD tradeDate, std::int32_t groupId, std::string& text);
    bool RequestPolicyGroupStatus(DWORD tradeDate, std::int32_t groupId, std::string& text);
    bool AddPolicyGroup(SPolicyGroup& group, std::string& text);
    bool StopPolicyGroup(DWORD tradeDate, std::int32_t groupId, std::string& text, bool remove);
    bool RestartPolicyGroup(DWORD tradeDate, std::int32_t groupId, std::string& text);
    bool AddPolicies(DWORD tradeDate, std::int32_t groupId, std::span<STradeSignalItem> items, std::string& text,
                     bool asBuy);
    bool CancelPolicy(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text, DWORD value);
    // Waits up to 5 s for the answer; false with the failure's text.
    bool CancelPolicyAndWait(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text, DWORD value);
    bool RequestExecGateOrders(bool fromStart);
    bool RequestHolidayList();

    // The checks before a submission; they may fill empty shareholder accounts of the group.
    bool CheckPolicyGroup(SPolicyGroup& group, std::string& text) const;

    // The handler of "WM_KYVERN_EVENT": wParam is the TradeEventRecord. Always 0.
    LRESULT OnTradeEvent(WPARAM record, LPARAM);

    // The held server data.
    [[nodiscard]] bool GetPolicyGroupListItem(std::int32_t groupId, GroupListRecord& record) const;
    [[nodiscard]] const std::map<std::int32_t, GroupListRecord>& GroupList() const { return m_groupList; }
    [[nodiscard]] bool GetServerPolicyItems(std::int32_t groupId, std::vector<const STavroPolicyItem*>& list) const;
    // Sorted by policy id.
    [[nodiscard]] bool GetPolicyStatusList(std::int32_t groupId, std::vector<StatusElement>& list) const;
    [[nodiscard]] bool GetExecGateOrderList(std::int32_t groupId, std::vector<ExecGateOrder>& list) const;
    [[nodiscard]] const std::set<DWORD>& Holidays() const { return m_holidays; }

    // The status elements and the policy records the server would hold for the stored group's
    // server-marked orders; false without store or for a zero key.
    [[nodiscard]] bool BuildStatusFromGroup(DWORD tradeDate, std::int32_t groupId,
                                            std::vector<StatusElement>& list) const;
    [[nodiscard]] bool GetServerGroupSignals(DWORD tradeDate, std::int32_t groupId,
                                             std::vector<STavroPolicyItem>& list) const;
    [[nodiscard]] std::span<const BYTE> HistoryData() const { return m_history; }

protected:
    // Answer operations; the answers are valid during the call only.
    virtual void OnPolicyInfoReply(DWORD tradeDate);
    virtual void OnPolicyGroupListReply(DWORD tradeDate);
    virtual void OnHistoryPoliciesReply(DWORD tradeDate);
    virtual void OnReservedReply();
    virtual void OnAddPolicyGroupReply(std::span<const BYTE> answer);
    virtual void OnStopPolicyGroupReply(std::span<const BYTE> answer);
    virtual void OnPolicyGroupStatusReply(std::span<const BYTE> answer);
    virtual void OnPolicyStatusListReply(DWORD tradeDate);
    virtual void OnAddPoliciesReply(std::span<const BYTE> answer);
    virtual void OnCancelPolicyReply(std::span<const BYTE> answer);
    virtual void OnExecGateOrdersReply();
    virtual void OnHolidayListReply();
    virtual void OnPolicyGroupInfoReply(std::span<const BYTE> answer);
    virtual void OnRestartPolicyGroupReply(std::span<const BYTE> answer);
    // An error or time-out text for the window.
    virtual void OnServerMessage(const std::string& text);

    // Request ids of the kinds that are outstanding once at most (0: none).
    unsigned m_policyInfoId = 0;
    unsigned m_groupListId = 0;
    unsigned m_statusListId = 0;
    unsigned m_historyId = 0;
    unsigned m_historyCancelId = 0;
    unsigned m_groupStatusId = 0;
    unsigned m_addPoliciesId = 0;
    unsigned m_cancelPolicyId = 0;
    unsigned m_execGateOrdersId = 0;
    unsigned m_holidaysId = 0;
    unsigned m_groupInfoId = 0;

private:
    struct SCancelWait {
        bool answered = false;
        std::string failure;
    };
    using PolicyKey = std::pair<std::int32_t, WORD>;  // group id, policy id

    [[nodiscard]] bool Ready() const;
    [[nodiscard]] DWORD CurrentTradeDate() const;
    // Sends body as kind into slot; false with a text when the manager refuses it.
    bool Send(unsigned& slot, WORD kind, std::span<const BYTE> body, std::string& text, int timeoutSeconds = 0);
    bool SendListRequest(unsigned& slot, std::array<BYTE, kPolicyListRequestSize>& copy, WORD kind, DWORD tradeDate,
                         DWORD cursor, DWORD pageSize, DWORD pageNo, std::string& text);
    bool SendGroupRequest(unsigned& slot, WORD kind, DWORD tradeDate, std::int32_t groupId, std::string& text,
                          std::size_t size = 24, BYTE tail = 0);
    // Waits for slot to clear (30 s); false with the time-out text otherwise.
    bool WaitForSlot(const unsigned& slot, std::string& text);
    bool SendCancelPolicy(DWORD tradeDate, std::int32_t groupId, WORD policyId, std::string& text, DWORD value,
                          unsigned& slot);
    [[nodiscard]] SAccountInfo* SubmittingAccount(std::string& text) const;
    bool BuildGroupBody(SPolicyGroup& group, std::vector<BYTE>& body, std::string& text) const;
    bool BuildAddedPolicies(DWORD tradeDate, std::int32_t groupId, std::span<STradeSignalItem> items, bool asBuy,
                            Records& records, std::string& text) const;
    bool SendAddedPolicies(DWORD tradeDate, std::int32_t groupId, const Records& records, std::string& text);
    void CancelOutstanding();
    // What became of a group's submission (its request id), kept with the group in the store;
    // nothing for another request.
    void NoteGroupAdd(unsigned requestId, bool accepted, const std::string& text);
    void ShowBox(const std::string& text, const char* caption, UINT type) const;

    void DispatchAnswer(const TradeEventRecord& record);
    void OnRequestTimeout(unsigned requestId);
    void OnErrorAnswer(unsigned requestId, std::span<const BYTE> body);
    void OnRejectAnswer(unsigned requestId, std::span<const BYTE> body);
    // The prefix of an error answer or the text of a time-out for the request, whose id is
    // cleared; empty when the id is none of ours.
    std::string TakeRequestText(unsigned requestId, bool timeout);
    void OnGroupListPage(std::span<const BYTE> body, bool statusList);
    void OnHistoryPage(std::span<const BYTE> body);
    void OnPolicyInfo(std::span<const BYTE> body);
    void OnGroupInfo(std::span<const BYTE> body);
    void OnExecGateOrders(std::span<const BYTE> body);
    void OnHolidays(std::span<const BYTE> body);
    bool StorePolicy(std::span<const BYTE> body, std::size_t& at);
    // The largest serial number of the server orders held.
    [[nodiscard]] DWORD LastSerial() const;

    CWnd* m_owner = nullptr;
    ITradeBusiWndManager* m_manager = nullptr;
    const CTradeCalendar* m_calendar = nullptr;
    CPolicyGroupManager* m_store = nullptr;
    std::function<bool(std::string_view, std::string&)> m_nameLookup;

    struct SGroupAdd {
        std::int32_t groupId = 0;
        DWORD tradeDate = 0;
    };
    std::map<unsigned, std::int32_t> m_submissions;  // submissions and restarts: request id -> group id
    std::map<unsigned, SGroupAdd> m_groupAdds;       // the submissions of whole groups among them
    std::map<unsigned, std::int32_t> m_stops;        // stops and deletes: request id -> group id
    std::map<unsigned, SCancelWait> m_cancelWaits;
    std::array<BYTE, kPolicyListRequestSize> m_groupListRequest{};
    std::array<BYTE, kPolicyListRequestSize> m_statusListRequest{};

    std::map<std::int32_t, GroupListRecord> m_groupList;
    std::map<PolicyKey, STavroPolicyItem> m_policies;
    std::map<PolicyKey, StatusElement> m_statuses;
    std::map<PolicyKey, ExecGateOrder> m_orders;
    std::set<DWORD> m_holidays;
    std::vector<BYTE> m_history;
};
