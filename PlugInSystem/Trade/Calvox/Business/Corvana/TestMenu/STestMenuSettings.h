#pragma once

// The identity the developer test menu sends its requests with: the operator's number and
// password, the operating site's address, a test customer and the MAC text of the request
// head. They live in the settings file "TestMenu.ini", never in the code, and are secrets:
// nothing here may reach a log.
#include <string>

struct STestMenuSettings {
    std::string operatorNumber = "3936";
    std::string operatorPassword = "503712";
    std::string siteAddress;                    // dotted IPv4
    std::string customerNumber = "100200310";   // nine digits
    std::string macText = "02-00-00-00-00-01";  // six hexadecimal pairs joined by '-'
};

// Section [TestMenu] of the file; a missing key keeps the delivered value above.
[[nodiscard]] STestMenuSettings LoadTestMenuSettings(const std::string& iniPath);
