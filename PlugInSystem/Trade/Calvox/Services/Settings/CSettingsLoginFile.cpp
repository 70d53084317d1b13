// Login.dat: the login dialog's choices, the remembered fund ids and the proxy settings.
#include "Services/Settings/CSettings.h"

#include "Platform/ProfileFile.h"
#include "Services/Settings/CUserSecretStore.h"
#include "Services/Settings/ProfileIndexedKeys.h"
#include "Services/Settings/RecordFields.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

constexpr std::string_view kLoginSection = "LOGIN";
constexpr std::string_view kFundIdPrefix = "FundId";
// A fund id is read with a 65-byte buffer.
constexpr std::size_t kFundIdMaxBytes = 64;

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The proxy password is kept in the user's secret store under the Login.dat it belongs to,
// never in Login.dat itself, which any user of the program folder can read.
std::string CSettings::ProxyPasswordSecretName(const std::string& loginPath)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(loginPath, ec);
    return "ProxyPassword:" + (ec ? loginPath : absolute.lexically_normal().string());
}

void CSettings::ReadLoginFile(const std::string& path)
{
    m_selectedServer = plat::GetProfileInt(path, kLoginSection, "SelectedSvrIdx", 0);
    m_autoChooseServer = plat::GetProfileInt(path, kLoginSection, "AutoChooseServer", 0) != 0;

    std::array<BYTE, kLoginItemSize> item{};
    if (!plat::GetProfileStruct(path, kLoginSection, "LoginItem", item.data(), item.size()))
        item.fill(0);
    m_loginItem = SLoginItem{};
    ReadLoginItem(item, m_loginItem);
    m_loginItem.pFundIds = &m_fundIds;

    if (m_loginItem.bRememberAccount != 0) {
        m_fundIds.clear();
        const int count = plat::GetProfileInt(path, kLoginSection, "FundIdsCount", 0);
        // Missing keys give empty ids, which are skipped: only the keys present matter.
        for (const int i : PresentIndexedKeys(path, kLoginSection, kFundIdPrefix, 0, count)) {
            const std::string raw =
                plat::GetProfileString(path, kLoginSection, std::string(kFundIdPrefix) + std::to_string(i), "");
            const std::string id(TrimBlanks(CutToCodePageBytes(raw, kFundIdMaxBytes)));
            if (!id.empty() && std::find(m_fundIds.begin(), m_fundIds.end(), id) == m_fundIds.end())
                m_fundIds.push_back(id);
        }
    }

    std::array<BYTE, kProxySettingsSize> proxy{};
    if (!plat::GetProfileStruct(path, kLoginSection, "ProxySet", proxy.data(), proxy.size()))
        proxy.fill(0);
    SProxySettings read;
    ReadProxySettings(proxy, read);
    // A file written before the password moved to the secret store still carries it: it is
    // used, and the next save moves it (WriteLoginFile).
    if (read.szPassword.empty()) {
        if (auto secret = CUserSecretStore().Get(ProxyPasswordSecretName(path)))
            read.szPassword = CutToCodePageBytes(*secret, kProxyPasswordSize - 1);
    }
    m_proxy = std::move(read);
}

void CSettings::WriteLoginFile(const std::string& path)
{
    plat::WriteProfileString(path, kLoginSection, "SelectedSvrIdx", std::to_string(m_selectedServer));
    plat::WriteProfileString(path, kLoginSection, "AutoChooseServer", m_autoChooseServer ? "1" : "0");

    std::array<BYTE, kLoginItemSize> item{};
    WriteLoginItem(m_loginItem, item);
    plat::WriteProfileStruct(path, kLoginSection, "LoginItem", item.data(), item.size());

    // With the flag off the earlier FundId keys stay in the file untouched.
    if (m_loginItem.bRememberAccount != 0) {
        plat::WriteProfileString(path, kLoginSection, "FundIdsCount", std::to_string(m_fundIds.size()));
        for (std::size_t i = 0; i < m_fundIds.size(); ++i)
            plat::WriteProfileString(path, kLoginSection, std::string(kFundIdPrefix) + std::to_string(i), m_fundIds[i]);
    }

    // The password goes to the user's secret store first, so that a failed store write never
    // leads to it being written in clear; the record keeps its size with a zero password.
    CUserSecretStore secrets;
    if (m_proxy.szPassword.empty())
        (void)secrets.Erase(ProxyPasswordSecretName(path));
    else
        (void)secrets.Set(ProxyPasswordSecretName(path), m_proxy.szPassword);
    SProxySettings stored = m_proxy;
    stored.szPassword.clear();
    std::array<BYTE, kProxySettingsSize> proxy{};
    WriteProxySettings(stored, proxy);
    plat::WriteProfileStruct(path, kLoginSection, "ProxySet", proxy.data(), proxy.size());
}

void CSettings::SaveLoginFile()
{
    const auto slash = m_loginPath.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::error_code ec;
        std::filesystem::create_directories(m_loginPath.substr(0, slash), ec);
    }
    WriteLoginFile(m_loginPath);
}

void CSettings::SetProxySettings(const SProxySettings* proxy)
{
    if (proxy)
        m_proxy = *proxy;
}
