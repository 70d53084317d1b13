#pragma once

// The configuration store of the central plug-in: everything it reads from the program's
// Settings folder (the enciphered server list, the login choices and proxy of Login.dat, the
// product identity, list layouts, e-contract lines, capital-flow settings) and the client-files
// digest. Writes only Login.dat. One object, g_Settings, lives as long as the plug-in.
// UI thread only.
#include "Platform/Win32Types.h"
#include "Services/Settings/CListLayoutStore.h"
#include "Services/Settings/Md5.h"
#include "Services/Settings/ProductIds.h"
#include "Services/Settings/SCapitalFlowInfo.h"
#include "Services/Settings/SLoginItem.h"
#include "Services/Settings/SProxySettings.h"
#include "Services/Settings/SServerInfo.h"
#include "Services/Settings/SettingsFileFault.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSettings {
public:
    // An endpoint of the automatic server choice: address text and port.
    using ServerEndpoint = std::pair<std::string, std::uint16_t>;
    // Runs the speed test over the endpoints (pings per server, time-out in ms, enough
    // servers) and waits for it while window messages keep flowing; the fastest endpoint, or
    // nothing. Installed by the central plug-in; without one the choice finds nothing.
    using ServerChooser = std::function<std::optional<ServerEndpoint>(
        const std::vector<ServerEndpoint>& endpoints, int pingsPerServer, DWORD timeoutMs, int enoughServers)>;

    static constexpr int kDefaultVerifyCodePort = 35502;
    static constexpr int kDefaultUpdateCheckSeconds = 900;
    // The server count comes from a file; this bounds the list it can make us build.
    static constexpr int kMaxServers = 1000;

    CSettings();
    // Frees the layouts, then writes Login.dat (when Load ran).
    virtual ~CSettings();
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // Reads every settings file below programFolder/Settings.
    void Load(const std::string& programFolder);

    // Servers
    [[nodiscard]] const SServerInfo* GetCurrentServer();
    [[nodiscard]] const SServerInfo* ChooseFastestServer();
    [[nodiscard]] const std::vector<SServerInfo>& GetServerList(int* selectedIndex) const;
    void SetServerList(const std::vector<SServerInfo>& list, int index);
    void SetServerChooser(ServerChooser chooser) { m_serverChooser = std::move(chooser); }
    // The verification-code server, or the current server's address; empty when there is none.
    [[nodiscard]] std::string GetVerifyCodeServer();
    [[nodiscard]] int VerifyCodePort() const { return m_verifyCodePort; }
    [[nodiscard]] bool AutoChooseServer() const { return m_autoChooseServer; }
    void SetAutoChooseServer(bool on) { m_autoChooseServer = on; }
    // Why Load found no trade server: Connect.ini (or the deployment's key to it) could not be
    // read, or it names none. Nothing when it gave the servers.
    [[nodiscard]] const std::optional<SSettingsFileFault>& ServerSettingsFault() const { return m_serverFault; }
    // True once per Load when there is such a fault: the investor is told once.
    [[nodiscard]] bool TakeServerSettingsFaultNotice();
    [[nodiscard]] int SelectedServerIndex() const { return m_selectedServer; }
    void SetSelectedServerIndex(int index) { m_selectedServer = index; }

    // Login choices, remembered fund ids and proxy (Login.dat)
    [[nodiscard]] SLoginItem& LoginItem() { return m_loginItem; }
    [[nodiscard]] std::vector<std::string>& FundIds() { return m_fundIds; }
    [[nodiscard]] const SProxySettings& ProxySettings() const { return m_proxy; }
    void SetProxySettings(const SProxySettings* proxy);
    void SaveLoginFile();

    // Product identity
    [[nodiscard]] int ProductId() const { return m_productId; }
    [[nodiscard]] std::string GetUpdaterExeName() const;
    [[nodiscard]] std::string GetCompanyName() const { return m_companyName; }
    [[nodiscard]] const std::string& AppName() const { return m_appName; }
    // At most 1,023 code-page bytes.
    [[nodiscard]] std::string GetLoginName() const { return m_loginName; }
    [[nodiscard]] int UpdateCheckSeconds() const { return m_updateCheckSeconds; }

    [[nodiscard]] const Md5Digest& ClientFilesDigest() const { return m_clientFilesDigest; }
    [[nodiscard]] const SCapitalFlowInfo* GetCapitalFlowInfo() const { return &m_capitalFlow; }

    // field -1: the e-contract list as a 410231 answer text; field >= 0: that field (counted
    // from the third) of the code's e-contract line. Empty when there is nothing.
    [[nodiscard]] std::string GetFundListText(std::string_view code, int field) const;

    // List layouts
    [[nodiscard]] const SListColCfg* GetListLayout(std::string_view listPath) const;
    [[nodiscard]] const SListColCfg* GetUserListLayout(std::string_view listPath) const;
    void SetUserListLayout(std::string_view listPath, const std::vector<SListColItem>& columns);
    void RestoreUserListLayout(std::string_view listPath, const std::optional<SListColCfg>& before);
    void LoadListLayouts(const std::string& path);
    void LoadUserListLayouts(const std::string& path);
    bool SaveUserListLayouts(const std::string& path, plat::SWriteFailure* failure = nullptr) const;
    void ClearListLayouts();
    void ClearUserListLayouts();

    // The files, as Load reads them.
    void ReadLoginFile(const std::string& path);
    void WriteLoginFile(const std::string& path);
    void ReadEContract(const std::string& path);
    void ReadCapitalFlowInfo(const std::string& path);

    [[nodiscard]] const std::string& ConnectIniPath() const { return m_connectPath; }
    [[nodiscard]] const std::string& LoginDatPath() const { return m_loginPath; }

    // Where the debugging line of GetCurrentServer goes (stderr unless replaced).
    static void SetDebugOutput(std::function<void(const std::string&)> sink);

private:
    void ReadProductIni(const std::string& path);
    void ReadConnectIni(const std::string& path);
    [[nodiscard]] static std::string ProxyPasswordSecretName(const std::string& loginPath);

    bool m_autoChooseServer = true;
    std::string m_connectPath;
    std::string m_loginPath;
    int m_selectedServer = 0;
    std::vector<SServerInfo> m_servers;
    std::optional<SSettingsFileFault> m_serverFault;
    bool m_serverFaultTold = false;
    std::vector<std::string> m_fundIds;
    SLoginItem m_loginItem;
    CListLayoutStore m_layouts;
    std::vector<std::string> m_eContractLines;
    std::map<std::string, std::size_t, std::less<>> m_eContractIndex;
    Md5Digest m_clientFilesDigest{};
    std::string m_verifyCodeServer;
    int m_verifyCodePort = kDefaultVerifyCodePort;
    std::string m_companyName;
    std::string m_appName;
    std::string m_loginName;
    int m_productId = kDefaultProductId;
    SProxySettings m_proxy;
    std::string m_capitalFlowPath;
    SCapitalFlowInfo m_capitalFlow;
    int m_updateCheckSeconds = kDefaultUpdateCheckSeconds;
    ServerChooser m_serverChooser;
};

extern CSettings g_Settings;
// LOGINVERSION of Product.ini, and LOGINNAME followed by it (the login sequence, the updater
// start and the market-data link).
extern std::string g_strLoginVersion;
extern std::string g_strLoginNameVersion;
