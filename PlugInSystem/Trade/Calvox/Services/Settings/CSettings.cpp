/*
 * Holds the client's settings in one global object. Load derives the file paths from the program
 * folder and reads the files one after another into members; the destructor writes the login file
 * back. The server list comes from Connect.ini or from SetServerList, and GetCurrentServer picks
 * from it by index or through the installed chooser. A fault met while reading Connect.ini is kept
 * until it is asked for or servers are supplied. The list layouts live in m_layouts, to which the
 * layout methods pass their calls.
 */
#include "Services/Settings/CSettings.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/Folders.h"
#include "Platform/Presenter.h"
#include "Platform/ProfileFile.h"
#include "Services/Settings/CEncodeCfg.h"
#include "Services/Settings/ClientFilesDigest.h"
#include "Services/Settings/RecordFields.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr std::string_view kProductSection = "Common";
constexpr std::string_view kDefaultCompanyName = "Velmora证券股份有限公司";
constexpr std::string_view kDefaultAppName = "Velmora证券交易客户端";
constexpr std::string_view kDefaultLoginVersion = "V1.0";
constexpr std::string_view kTradeHostSection = "TRADEHOST";
constexpr std::string_view kDefaultServerName = "内部测试";
constexpr std::string_view kDefaultServerAddress = "127.0.0.1";

// Fixed buffers of the product texts: 260 and 1,024 code-page bytes with the terminator.
constexpr std::size_t kProductTextMaxBytes = 259;
constexpr std::size_t kLoginNameMaxBytes = 1023;

// The automatic server choice: four pings to each server, five seconds in all, and three
// servers that answered are enough to decide.
constexpr int kPingsPerServer = 4;
constexpr DWORD kServerChoiceTimeoutMs = 5000;
constexpr int kEnoughServers = 3;

// A function-local static is built at first use, so the sink works even when another global's
// constructor asks for it.
std::function<void(const std::string&)>& DebugSink()
{
    static std::function<void(const std::string&)> sink = [](const std::string& line) {
        std::fputs(line.c_str(), stderr);
    };
    return sink;
}

std::string SettingsFile(const std::string& folder, std::string_view name)
{
    return folder + "/Settings/" + std::string(name);
}

// The limit counts code-page bytes, not UTF-8 ones: a Chinese character takes two there, so 259
// bytes hold 129 of them.
std::string ProductText(const std::string& file, std::string_view key, std::string_view defaultValue,
                        std::size_t maxBytes)
{
    return CutToCodePageBytes(plat::GetProfileString(file, kProductSection, key, defaultValue), maxBytes);
}

}  // namespace

CSettings g_Settings;
std::string g_strLoginVersion;
std::string g_strLoginNameVersion;

CSettings::CSettings()
{
    // Points into this same object: a memberwise copy would still refer to the first object's fund
    // ids.
    m_loginItem.pFundIds = &m_fundIds;
}

CSettings::~CSettings()
{
    // Layouts are dropped here without being written; changes to the user's layouts must have gone
    // through SaveUserListLayouts before.
    ClearListLayouts();
    ClearUserListLayouts();
    // The path is empty until Load has run, so an object that was not loaded does not write a
    // login file.
    if (!m_loginPath.empty())
        SaveLoginFile();
}

void CSettings::SetDebugOutput(std::function<void(const std::string&)> sink)
{
    // The sink must hold a callable: GetCurrentServer calls it without a test, and calling an
    // empty std::function throws.
    DebugSink() = std::move(sink);
}

void CSettings::Load(const std::string& programFolder)
{
    // Only tells the user; loading goes on with the same folder.
    if (::access(programFolder.c_str(), F_OK) != 0)
        plat::AfxMessageBox(programFolder + "不存在！", MB_OK);
    std::string folder = programFolder;
    // SettingsFile puts its own slash after the folder.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    m_connectPath = SettingsFile(folder, "Connect.ini");
    m_loginPath = SettingsFile(folder, "Login.dat");

    ReadProductIni(SettingsFile(folder, "Product.ini"));
    ReadConnectIni(m_connectPath);
    m_clientFilesDigest = ComputeClientFilesDigest(folder + "/", ClientFilesList(CDeploymentSettings::ForProgram()));
    ReadLoginFile(m_loginPath);
    LoadListLayouts(SettingsFile(folder, "DataListCfg.xml"));
    ReadEContract(SettingsFile(folder, "EContract.ini"));
    m_capitalFlowPath = SettingsFile(folder, "CapitalFlowInfo.ini");
    ReadCapitalFlowInfo(m_capitalFlowPath);
}

void CSettings::ReadProductIni(const std::string& path)
{
    m_productId = plat::GetProfileInt(path, kProductSection, "ID", kDefaultProductId);
    m_companyName = ProductText(path, "CompanyName", kDefaultCompanyName, kProductTextMaxBytes);
    m_appName = ProductText(path, "AppName", kDefaultAppName, kProductTextMaxBytes);
    // Falls back on the built-in application name, not on the AppName just read.
    m_loginName = ProductText(path, "LOGINNAME", kDefaultAppName, kLoginNameMaxBytes);

    // The version globals come from the Product.ini beside the running program.
    if (const std::string programFolder = plat::ProgramFolder(); !programFolder.empty()) {
        // No slash is added here, unlike in SettingsFile, so ProgramFolder must return the folder
        // with its slash at the end.
        const std::string own = programFolder + "Settings/Product.ini";
        const std::string loginName = ProductText(own, "LOGINNAME", "", kLoginNameMaxBytes);
        const std::string version = ProductText(own, "LOGINVERSION", kDefaultLoginVersion, kProductTextMaxBytes);
        // An empty version leaves both globals as they were. With an empty login name the two hold
        // the same text.
        if (!version.empty()) {
            g_strLoginVersion = version;
            g_strLoginNameVersion = loginName + version;
        }
    }
    // The check interval sits in section Common, which is Product.ini's; 15 minutes without it.
    m_updateCheckSeconds = plat::GetProfileInt(path, kProductSection, "SecondsChkUpt", kDefaultUpdateCheckSeconds);
}

void CSettings::ReadConnectIni(const std::string& path)
{
    // Opened without save on close, so the destructor of cfg leaves Connect.ini untouched.
    const CEncodeCfg cfg(path, false);
    // A file that was not read has no sections, so the default "0" comes back and the list stays
    // empty. A negative number likewise runs no round of the loop below.
    const int count = std::min(LeadingDecimal(cfg.GetString(kTradeHostSection, "HostNum", "0")), kMaxServers);
    m_servers.clear();
    m_serverFault = cfg.Fault();
    // A fault of the file itself goes first; NoServers is only for a file that was read but names
    // no server.
    if (!m_serverFault && count <= 0)
        m_serverFault = SSettingsFileFault{ESettingsFileFault::NoServers, path};
    // Each reading may raise its notice once more.
    m_serverFaultTold = false;
    // Keys are numbered from 1: HostName1, IPAddress1, Port1. A missing key gets its default, so a
    // gap in the numbers still makes an entry and positions stay equal to number minus 1.
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        SServerInfo server;
        server.szName = CutToCodePageBytes(cfg.GetString(kTradeHostSection, "HostName" + n, kDefaultServerName),
                                           kServerNameMaxBytes);
        server.szAddress = CutToCodePageBytes(cfg.GetString(kTradeHostSection, "IPAddress" + n, kDefaultServerAddress),
                                              kServerAddressMaxBytes);
        server.nPort = LeadingDecimal(cfg.GetString(kTradeHostSection, "Port" + n, "0"));
        m_servers.push_back(std::move(server));
    }
    m_verifyCodeServer = cfg.GetString(kTradeHostSection, "VerifiCodeSvr", "");
    m_verifyCodePort = LeadingDecimal(cfg.GetString(kTradeHostSection, "VerifiCodePort", "35502"));
}

bool CSettings::TakeServerSettingsFaultNotice()
{
    // True once for each reading that left a fault, so that the caller shows it a single time. The
    // fault itself stays set.
    if (!m_serverFault || m_serverFaultTold)
        return false;
    m_serverFaultTold = true;
    return true;
}

// The pointer leads into m_servers and is valid until SetServerList or ReadConnectIni replaces the
// list. With the automatic choice on, a failed choice gives null and the selected index is not
// tried. The index is checked at each call because ReadConnectIni changes the list without
// touching it.
const SServerInfo* CSettings::GetCurrentServer()
{
    const SServerInfo* server = nullptr;
    if (m_autoChooseServer)
        server = ChooseFastestServer();
    else if (m_selectedServer >= 0 && m_selectedServer < static_cast<int>(m_servers.size()))
        server = &m_servers[static_cast<std::size_t>(m_selectedServer)];
    DebugSink()(server ? "Corvana: Current server " + server->szAddress + "\r\n"
                       : std::string("Corvana: Current server NULL\r\n"));
    return server;
}

const SServerInfo* CSettings::ChooseFastestServer()
{
    if (!m_serverChooser)
        return nullptr;
    std::vector<ServerEndpoint> endpoints;
    endpoints.reserve(m_servers.size());
    for (const SServerInfo& s : m_servers)
        endpoints.emplace_back(s.szAddress, static_cast<std::uint16_t>(s.nPort));
    const auto chosen = m_serverChooser(endpoints, kPingsPerServer, kServerChoiceTimeoutMs, kEnoughServers);
    if (!chosen)
        return nullptr;
    // The chooser returns an address and port, not an index, so the entry is looked up again. The
    // port is narrowed as it was for the endpoints, so both sides compare alike; of equal entries
    // the first is returned.
    for (const SServerInfo& s : m_servers) {
        if (static_cast<std::uint16_t>(s.nPort) == chosen->second && s.szAddress == chosen->first)
            return &s;
    }
    return nullptr;
}

const std::vector<SServerInfo>& CSettings::GetServerList(int* selectedIndex) const
{
    if (selectedIndex)
        *selectedIndex = m_selectedServer;
    return m_servers;
}

void CSettings::SetServerList(const std::vector<SServerInfo>& list, int index)
{
    // An index outside the list becomes 0: with three servers, 3 and -1 both select the first. For
    // an empty list 0 is out of range as well, and GetCurrentServer's check then gives null.
    m_selectedServer = (index >= 0 && index < static_cast<int>(list.size())) ? index : 0;
    m_servers = list;
    // Servers given here are addresses to log in at, whatever Connect.ini held.
    if (!m_servers.empty())
        m_serverFault.reset();
}

std::string CSettings::GetVerifyCodeServer()
{
    if (!m_verifyCodeServer.empty())
        return m_verifyCodeServer;
    // With the automatic choice on, this runs a whole new choice and can take as long as one.
    const SServerInfo* server = GetCurrentServer();
    return server ? server->szAddress : std::string();
}

std::string CSettings::GetUpdaterExeName() const
{
    return m_productId == kMarginProductId ? "Narwell_Margin.exe" : "Narwell.exe";
}

const SListColCfg* CSettings::GetListLayout(std::string_view listPath) const
{
    return m_layouts.GetListLayout(listPath);
}

const SListColCfg* CSettings::GetUserListLayout(std::string_view listPath) const
{
    return m_layouts.GetUserListLayout(listPath);
}

void CSettings::SetUserListLayout(std::string_view listPath, const std::vector<SListColItem>& columns)
{
    m_layouts.SetUserListLayout(listPath, columns);
}

void CSettings::LoadListLayouts(const std::string& path)
{
    // The store keeps the first layout it has for a path, so reading changed defaults again needs
    // ClearListLayouts before it.
    m_layouts.LoadListLayouts(path);
}

void CSettings::RestoreUserListLayout(std::string_view listPath, const std::optional<SListColCfg>& before)
{
    // Undoes SetUserListLayout. The caller must copy the earlier layout before setting the new
    // one, as setting destroys the old record and leaves pointers to it dangling.
    m_layouts.RestoreUserListLayout(listPath, before);
}

void CSettings::LoadUserListLayouts(const std::string& path)
{
    // A missing file leaves the present layouts in place; call ClearUserListLayouts first when
    // those of another user must not remain.
    m_layouts.LoadUserListLayouts(path);
}

bool CSettings::SaveUserListLayouts(const std::string& path, plat::SWriteFailure* failure) const
{
    // Layouts without columns are left out of the file.
    return m_layouts.SaveUserListLayouts(path, failure);
}

void CSettings::ClearListLayouts()
{
    m_layouts.ClearListLayouts();
}

void CSettings::ClearUserListLayouts()
{
    m_layouts.ClearUserListLayouts();
}
