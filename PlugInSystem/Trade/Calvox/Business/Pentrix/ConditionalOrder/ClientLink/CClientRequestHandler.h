#pragma once

// Works off one request of the market-data client on the UI thread, after the queue handed it
// over: checks it, asks the user before account data leaves the program, answers the account-data
// query (8050) with its batch and the group-list request (8130) with the active buy orders, and
// hands the data-transfer packets (8200 .. 8202) to the data service once the user allowed the run.
// The conditional-order view owns it and gives it what it needs; nothing here knows the view.
#include "Business/Pentrix/ConditionalOrder/ClientLink/AccountDataBatch.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientRequestChecks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CClientRequestQueue;
class CPolicyClock;
class CPolicyGroupManager;
class CRichesDataManagerEx;
class CRichesManagerSetting;
class CTransDataManager;
class ITradeBusiWndManager;
class SQORBRequestItem;

// The account data as the conditional-order data manager downloads it.
struct SAccountDataAccess {
    std::function<DWORD()> serverDate;
    std::function<void(DWORD date, DWORD time)> setTransferInfo;
    // The refresh download (with the host's main window disabled meanwhile); 1 when complete.
    std::function<int(std::string& text)> refresh;
    std::function<int(std::string& text)> checkComplete;
    std::function<SAccountDataLists()> lists;
};

// The access over the conditional-order data manager, its settings and the server clock.
[[nodiscard]] SAccountDataAccess AccountDataAccessOf(CRichesDataManagerEx& data, CRichesManagerSetting& settings,
                                                     const CPolicyClock& clock);

class CClientRequestHandler {
public:
    struct SDependencies {
        ITradeBusiWndManager* manager = nullptr;  // packets to the client, the system status
        IClientRequestUi* ui = nullptr;
        std::function<SClientIdentity()> client;
        std::function<std::int64_t()> fundAccount;  // the logged-in account's
        SAccountDataAccess data;
        CTransDataManager* transfer = nullptr;
        const CPolicyGroupManager* store = nullptr;
        // The group manager's one-key dialog for a handed-over group: nothing when the manager
        // dialog has no window, else the dialog's result (the lists are reloaded after IDOK).
        std::function<std::optional<int>()> runOneKeyDialog;
        // The imports of orders (8040) and groups (8150) are the view's.
        std::function<void(const SQORBRequestItem&)> importSignals;
        std::function<void(const SQORBRequestItem&)> importGroups;
    };

    explicit CClientRequestHandler(SDependencies dependencies);

    void HandleClientRequest(const SQORBRequestItem& item);
    // The client dropped what it asked for (or the account went): the open question is closed,
    // the queued requests are freed without being worked off and the data service gives up its
    // request. Any thread may have queued; this runs on the UI thread.
    void CancelPendingRequests(CClientRequestQueue& queue);
    // 1 when the account data was complete (also when there was nothing to send).
    int SendAccountData(DWORD queryDate, std::string& text);

    [[nodiscard]] static std::string PermissionQuestion(const std::string& programName, bool transferRun);

private:
    void HandleAccountDataQuery(const SQORBRequestItem& item);
    void HandleGroupListRequest();
    void HandleTransfer(const SQORBRequestItem& item);
    [[nodiscard]] bool AskPermission(bool transferRun);
    void Notify(const std::string& text);

    SDependencies m_deps;
};
