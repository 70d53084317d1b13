#pragma once

// What a login does to the session besides reading and logging: taking a logged-in channel in
// (and undoing that when the login's last step fails), the shareholder list, the downloads,
// the update flags and the user's layouts. UI thread.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <optional>
#include <string>

class CTextTable;
class IDownloadProgress;
class IKyvernHelper;
class ITradeViewLink;
class SLoginParam;

// What taking a logged-in channel into the session did, so that it can be undone when the
// login's last step fails.
struct SAdoptedLogin {
    std::int64_t fundAccount = 0;
    IKyvernHelper* channel = nullptr;
    int previousAccountIndex = 0;
    int accountIndex = -1;  // the record the login added or replaced; -1 when none could be made
};

class ILoginSession {
public:
    // The trading view (null without one) and its window: the event window of every login.
    [[nodiscard]] virtual ITradeViewLink* TradeView() const = 0;
    [[nodiscard]] virtual HWND TradeViewWindow() const = 0;
    // The parameters of the login under way.
    [[nodiscard]] virtual SLoginParam& LoginParam() = 0;
    virtual void SetLoginTypeIndex(int index) = 0;
    // See CCorvanaObject.
    [[nodiscard]] virtual std::optional<SAdoptedLogin> AdoptLoggedInChannel(IKyvernHelper* channel, const char* records,
                                                                            int count) = 0;
    virtual void UndoAdoptedLogin(const SAdoptedLogin& adopted) = 0;
    virtual void EndAdoptedLogin() = 0;
    virtual void MergeShareholderList(const CTextTable* answer) = 0;
    virtual BOOL PostLoginDownloads(IDownloadProgress* dialog) = 0;
    // Fetches a public file of the trading server ("RiskTipInfo.ini" is kept in Settings/).
    virtual int DownloadPublicFile(const std::string* fileName, IDownloadProgress* dialog) = 0;
    virtual void SetUpdateReady(bool ready) = 0;
    virtual void SetExitWithUpdate(bool exitWithUpdate) = 0;
    virtual void SetUserListConfigPath(std::string path) = 0;

protected:
    ~ILoginSession() = default;
};
