#pragma once

// The reference data the whole client needs, fetched before the login dialog closes: business
// dictionaries (410220), the trading rights of each shareholder account (410332), the system
// status (410232) and the code tables of three markets (channel code 503). Every request goes
// out with the session's reply window as reply window, whose router hands the answers to the
// handlers here (see Session/CCentralAnswerRouter.h). Run sends them all, then waits for
// them in sending order, each up to kItemLimitMs after the one before, pumping the thread's
// messages so that the answers arrive. Also the readers of what came: rights, status, the code
// table. UI thread only.
#include "Business/Corvana/Downloads/CCodeTable.h"
#include "Business/Corvana/Downloads/CDownloadList.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CAccountList;
class CManagerLookups;
class CRequestSender;
class CTextTable;
class IDownloadProgress;
struct TradeEventRecord;

class CPostLoginDownloads {
public:
    // An item that has not answered this long after the previous one ends the login.
    static constexpr std::uint32_t kItemLimitMs = 30'000;

    // replyWindow: the session's reply window, null while there is no trading view (nothing
    // is sent then).
    CPostLoginDownloads(CRequestSender& sender, CAccountList& accounts, CManagerLookups& lookups,
                        std::function<HWND()> replyWindow);
    CPostLoginDownloads(const CPostLoginDownloads&) = delete;
    CPostLoginDownloads& operator=(const CPostLoginDownloads&) = delete;

    // The whole download after a login of the given login type (0: the common login; 1: the
    // login with the reduced dictionary set; others: no dictionaries beyond the two name
    // lists). TRUE when every item answered. FALSE at once, sending nothing, without a trading
    // view or without its window, and when a download is already running; FALSE when an item's
    // send failed or it timed out, when the user cancelled and when the dialog's window went
    // away. The dialog may be null.
    BOOL Run(IDownloadProgress* dialog, int loginTypeIndex);

    // The requests; each appends its item to the download list.
    void SendDictionaryRequest(const char* item);
    void RequestShareholderRights(const char* market, const char* secuid);
    void SendSystemStatusRequest(unsigned* requestIdOut, HWND replyWnd);
    void SendCodeTableRequests();
    void MarkDownloadDone(unsigned requestId) { m_list.MarkDone(requestId); }
    void ClearDownloadList() { m_list.Clear(); }

    // The answers, as the session's router hands them over. Each marks its item done first; answers
    // that do not parse, carry another function or no data row are ignored then.
    void HandleDictionaryAnswer(unsigned requestId, const void* body);
    void HandleShareholderRights(unsigned requestId, const void* body);
    void OnSystemStatusAnswer(unsigned requestId, const CTextTable* table);
    // Only for records addressed to the session's reply window (the router sees to that), also
    // after the trading view went.
    void OnCodeTableAnswer(const TradeEventRecord* record);
    // The server's error answer to one of the items: the item is settled (its box says why),
    // nothing is kept for it and the wait goes on with the next.
    void OnErrorAnswer(unsigned requestId);

    // The window a box about the downloads stands over: the dialog of the run under way, or of
    // the last one while that dialog is still there; null otherwise.
    [[nodiscard]] HWND DialogWindow() const;
    // The box of a run that timed out: the items not received, each name once, in sending order.
    [[nodiscard]] static std::string MissingItemsText(const std::vector<std::string>& names);

    [[nodiscard]] BOOL IsPendingDownloadRequest(unsigned requestId) const;
    [[nodiscard]] BOOL IsPendingRightsRequest(unsigned requestId) const;
    [[nodiscard]] bool IsStatusRequest(unsigned requestId) const
    {
        return requestId != 0 && requestId == m_statusRequest;
    }
    [[nodiscard]] bool IsCodeTableRequest(unsigned requestId) const;

    // TRUE when the rights of secuid contain right (a plain substring search).
    [[nodiscard]] BOOL HasAccountRight(const char* secuid, const char* right) const;
    [[nodiscard]] SSystemStatusInfo* SystemStatus() { return &m_status; }
    [[nodiscard]] CCodeTable& CodeTable() { return m_codeTable; }
    [[nodiscard]] const CCodeTable& CodeTable() const { return m_codeTable; }
    [[nodiscard]] const CDownloadList& List() const { return m_list; }

private:
    // Sends a text request to the reply window; the id, 0 when it did not go out.
    unsigned SendText(const std::string& text);
    // Waits for the list in order; TRUE when every entry answered.
    BOOL WaitForList(IDownloadProgress* dialog);

    CRequestSender& m_sender;
    CAccountList& m_accounts;
    CManagerLookups& m_lookups;
    std::function<HWND()> m_replyWindow;
    CDownloadList m_list;
    std::unordered_map<unsigned, std::string> m_pendingDownloads;  // id -> dictionary item
    std::unordered_map<unsigned, std::string> m_pendingRights;     // id -> shareholder account
    std::unordered_map<std::string, std::string> m_rights;         // shareholder account -> rights
    SSystemStatusInfo m_status{};
    unsigned m_statusRequest = 0;  // the system-status request, cleared by its answer
    CCodeTable m_codeTable;
    HWND m_dialogWindow{};  // the progress window of the last run
    bool m_running = false;
};
