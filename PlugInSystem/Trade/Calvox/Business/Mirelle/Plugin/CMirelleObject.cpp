#include "Business/Mirelle/Plugin/CMirelleObject.h"

#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"

#include <sys/stat.h>

#include <array>

CMirelleObject* CMirelleObject::Current()
{
    return dynamic_cast<CMirelleObject*>(CPluginObjectBase::Current());
}

void* CMirelleObject::QueryInterface(int id)
{
    if (id == InterfaceId::kPluginObject || id == InterfaceId::kPlugin)
        return static_cast<IPlugin*>(this);
    return nullptr;
}

BOOL CMirelleObject::OnInitialize(IMainApp& host, ITradeBusiWndManager&)
{
    std::array<char, 261> folder{};
    host.GetAppDir(folder.data(), static_cast<int>(folder.size() - 1));
    m_programFolder = folder.data();
    m_settings = LoadRiskTipSettings(m_programFolder, EEmptyFolder::Reported);
    m_stamp = FileStamp(m_settings.filePath);
    return TRUE;
}

std::optional<CMirelleObject::SFileStamp> CMirelleObject::FileStamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    constexpr long long kNsPerSecond = 1'000'000'000;
    return SFileStamp{static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec};
}

const SRiskTipSettings& CMirelleObject::GetRiskTipSettings() const
{
    // The login writes the file after the plug-in started (always on a fresh install): what it
    // brought counts from the next order on, without a restart. A folder that was never there
    // has no file either, and is not reported again.
    if (!m_settings.filePath.empty()) {
        const auto stamp = FileStamp(m_settings.filePath);
        if (stamp != m_stamp) {
            m_settings = LoadRiskTipSettings(m_programFolder);
            m_stamp = stamp;
        }
    }
    return m_settings;
}

void CMirelleObject::OnHostEvent(int event)
{
    if (event == HostEventMainFrameCreated)
        RegisterBusinessWindows();
}

void CMirelleObject::RegisterBusinessWindows(std::span<const SBusinessWindowEntry> table)
{
    if (ITradeBusiWndManager* manager = PluginManager())
        (void)::RegisterBusinessWindows(*manager, table);
}
