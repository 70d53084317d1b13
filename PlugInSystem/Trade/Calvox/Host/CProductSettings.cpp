#include "Host/CProductSettings.h"

#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"

#include <cstddef>

namespace {

constexpr const char* kSection = "Common";
// The values are read into fixed buffers of these sizes (terminator included), in the file's
// code page; a longer value is cut there, never in the middle of a character.
constexpr std::size_t kNameBuffer = 260;
constexpr std::size_t kAppTitleBuffer = 1024;

std::string ReadValue(const std::string& file, const char* key, const char* defaultValue, std::size_t buffer)
{
    const std::string value = plat::GetProfileString(file, kSection, key, defaultValue);
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(value, buffer - 1));
}

}  // namespace

std::string CProductSettings::FilePath(const std::string& programFolder)
{
    std::string folder = programFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/Settings/Product.ini";
}

void CProductSettings::Read(const std::string& programFolder)
{
    const std::string file = FilePath(programFolder);
    m_companyName = ReadValue(file, "CompanyName", kDefaultCompanyName, kNameBuffer);
    m_appName = ReadValue(file, "AppName", kDefaultAppName, kNameBuffer);
}

void CProductSettings::ReadInstanceTitles(const std::string& programFolder)
{
    const std::string file = FilePath(programFolder);
    m_instanceAppName = ReadValue(file, "APPNAME", "", kAppTitleBuffer);
    m_instanceLoginName = ReadValue(file, "LOGINNAME", "", kNameBuffer);
}
