#pragma once

// The product's names from "Settings/Product.ini" below the program folder, section "Common":
// the company (names the product's registry tree), the application (the frame's title), and
// the two title parts by which a second start finds the windows of the running instance.
#include <string>

class CProductSettings {
public:
    static constexpr const char* kDefaultCompanyName = "Velmora证券股份有限公司";
    static constexpr const char* kDefaultAppName = "Velmora交易客户端";

    // Reads CompanyName and AppName; a missing file or key gives the defaults.
    void Read(const std::string& programFolder);
    // Reads APPNAME and LOGINNAME (empty by default).
    void ReadInstanceTitles(const std::string& programFolder);

    [[nodiscard]] const std::string& CompanyName() const { return m_companyName; }
    [[nodiscard]] const std::string& AppName() const { return m_appName; }
    [[nodiscard]] const std::string& InstanceAppName() const { return m_instanceAppName; }
    [[nodiscard]] const std::string& InstanceLoginName() const { return m_instanceLoginName; }

    [[nodiscard]] static std::string FilePath(const std::string& programFolder);

private:
    std::string m_companyName = kDefaultCompanyName;
    std::string m_appName = kDefaultAppName;
    std::string m_instanceAppName;
    std::string m_instanceLoginName;
};
