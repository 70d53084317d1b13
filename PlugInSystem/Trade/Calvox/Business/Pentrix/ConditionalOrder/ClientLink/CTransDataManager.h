#pragma once

// The data service for the market-data client: inside a run the user allowed (8200 .. 8202) it
// serves the client's requests one at a time. Read-only trading and conditional-order queries
// go to the counter or the conditional-order server while a progress window shows; the ids of
// imported groups, the account's shareholder records and the group settings are built here.
// Each answer or failure goes back to the client as an 8201 packet.
//
// Only the queries on the allow-list leave the program, a text query only in a well-formed
// request whose head we fill ourselves, and a request or an end of run only for the account
// whose run the user allowed: the client cannot use the service to place orders, move money or
// speak for another account.
//
// UI thread. A forwarded request waits in the thread's event loop, so the answer, the progress
// window's timer and the user's cancel (and further client packets) arrive during the wait.
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Common/Controls/IDownloadProgressOwner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDlgDownloadProgress;
class CPolicyClock;
class ITradeBusiWndManager;
struct TradeEventRecord;

class CTransDataManager final : public IDownloadProgressOwner {
public:
    enum class EState : int { RunStarted = 1, Failed = 2, TimedOut = 3, RunEnded = 4, Requesting = 5 };

    // What the service reads for the requests it serves itself.
    struct SLocalData {
        std::function<std::vector<std::int32_t>(DWORD tradeDate)> importedGroupIds;
        std::function<SGroupSettingsValues()> groupSettings;
    };

    // clock: the server clock the run time-out is measured on (null: runs never time out).
    CTransDataManager(ITradeBusiWndManager* manager, const CPolicyClock* clock, SLocalData local);
    CTransDataManager(const CTransDataManager&) = delete;
    CTransDataManager& operator=(const CTransDataManager&) = delete;
    // Cancels an outstanding request and destroys the progress window.
    ~CTransDataManager();

    // Serves one client packet of the given fund account. 1 when its kind was handled (also
    // when a malformed packet was dropped), 0 for another kind or no packet; a text left in
    // error is for the client's notice. Call with an 8200 only after the user allowed the run.
    int RequestDataFromCalvox(std::span<const BYTE> packet, std::int64_t fundAccount, std::string* error);
    // Hides the progress window and gives up the outstanding request.
    void EndRequest();
    [[nodiscard]] HWND GetProgressWnd();

    // IDownloadProgressOwner
    LRESULT OnTradeEvent(WPARAM record, LPARAM) override;
    void CheckTimeout() override;
    void OnUserCancel() override;

    [[nodiscard]] static bool IsAllowedRequest(DWORD kind);
    [[nodiscard]] static const char* GetRequestName(DWORD kind);

    [[nodiscard]] EState State() const { return m_state; }
    [[nodiscard]] bool RunActive() const { return m_runActive; }
    [[nodiscard]] CDlgDownloadProgress* ProgressWindow() const { return m_progress.get(); }

private:
    int StartRun(std::span<const BYTE> packet, std::int64_t fundAccount);
    int EndRun(std::int64_t fundAccount, std::string& error);
    int ServeRequest(std::span<const BYTE> packet, std::int64_t fundAccount, std::string& error);
    bool ServeLocal(const STransferRequest& request);
    void Forward(const STransferRequest& request, std::string& error);
    [[nodiscard]] bool SendForwarded(const STransferRequest& request, int timeoutSeconds);
    // false when the wait ended without an answer; a local time-out leaves its text in error.
    bool WaitForAnswer(const STransferRequest& request, int timeoutSeconds, std::string& error);
    void SendFailure(BYTE number, const std::string& text);
    void GiveUpRequest();
    void SetText(const std::string& text);
    [[nodiscard]] std::int64_t ServerSeconds() const;
    void OnAnswer(const TradeEventRecord& record);

    ITradeBusiWndManager* m_manager;
    const CPolicyClock* m_clock;
    SLocalData m_local;
    std::unique_ptr<CDlgDownloadProgress> m_progress;

    unsigned m_requestId = 0;
    EState m_state = EState::Requesting;
    std::string m_error;
    std::optional<DWORD> m_answerKind;
    std::vector<BYTE> m_answer;
    std::int64_t m_runStart = 0;
    bool m_runActive = false;
    std::optional<std::int64_t> m_runAccount;  // whose run the user allowed, until it is closed
    // Cleared by the destructor: a wait that pumps messages looks at it before touching anything.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
