/*
 * Reads the test identity from one section of the settings file, starting from a default-built
 * structure and passing each member's present value as the fallback, so the defaults are kept in
 * the structure alone.
 */
#include "Business/Corvana/TestMenu/STestMenuSettings.h"

#include "Platform/ProfileFile.h"

STestMenuSettings LoadTestMenuSettings(const std::string& iniPath)
{
    STestMenuSettings s;
    constexpr const char* kSection = "TestMenu";
    s.operatorNumber = plat::GetProfileString(iniPath, kSection, "OperatorNumber", s.operatorNumber);
    s.operatorPassword = plat::GetProfileString(iniPath, kSection, "OperatorPassword", s.operatorPassword);
    s.siteAddress = plat::GetProfileString(iniPath, kSection, "SiteAddress", s.siteAddress);
    s.customerNumber = plat::GetProfileString(iniPath, kSection, "CustomerNumber", s.customerNumber);
    s.macText = plat::GetProfileString(iniPath, kSection, "MacText", s.macText);
    return s;
}
