#pragma once

// The central plug-in as the bank plug-in sees it in its tests: the request parts' scripted
// manager (sends, cancellations, answers parsed as the central plug-in parses them, a current
// account), and besides it registrations, column layouts per path, currency names, mapped
// texts and the export's rows.
#include "Common/ReqData/PluginTestManager.h"

#include <map>
#include <string>
#include <vector>

using reqdata_test::SentFieldOf;
using reqdata_test::SentFunctionOf;

class OstaviTestManager final : public reqdata_test::PluginTestManager {
public:
    std::string GetCurrencyName(char currency) override { return TestCurrencyName(currency); }
    const char* GetMappedText(const char* key) override
    {
        const auto found = mapped.find(key != nullptr ? key : "");
        return found != mapped.end() ? found->second.c_str() : "";
    }

    std::map<std::string, std::string> mapped;
};
