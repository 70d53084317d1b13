#pragma once

// The central plug-in as the new-stock plug-in sees it in its tests: the request parts'
// scripted manager (sends, cancellations, answers parsed as the central plug-in parses them, a
// current account of a Shanghai and a Shenzhen record), and besides it registrations, column
// layouts per path, market names, price formats, the confirmation (kept and answered as set)
// and the record each request head was filled from.
#include "Common/ReqData/PluginTestManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using reqdata_test::SentFieldOf;
using reqdata_test::SentFunctionOf;

class DravikTestManager final : public reqdata_test::PluginTestManager {
public:
    BOOL GetMarketName(char market, std::string* name) override
    {
        static const std::map<char, std::string> kNames{{'0', "深圳A股"}, {'1', "上海A股"}, {'B', "北京A股"}};
        const auto found = kNames.find(market);
        if (found == kNames.end())
            return FALSE;
        *name = found->second;
        return TRUE;
    }
    std::string GetPriceFormat(int unit) override { return unit * 0.001 < 0.01 ? "%.3f" : "%.2f"; }
    int ShowConfirmDialog(const char* text, const char* caption, int colour, const char* button) override
    {
        confirms.push_back({text, caption, colour, button});
        return confirmAnswer;
    }
    void FillRequestHeader(char*, const void* loginRecord) override
    {
        filledFrom.push_back(static_cast<const BYTE*>(loginRecord));
    }

    struct SConfirm {
        std::string text;
        std::string caption;
        int colour = 0;
        std::string button;
    };
    std::vector<SConfirm> confirms;
    int confirmAnswer = 1;
    std::vector<const BYTE*> filledFrom;
};

// The last request of a function ("funds" for the funds query), of the market when one is
// given; fails without one.
inline const reqdata_test::SentRequest& LastSent(const DravikTestManager& manager, const std::string& function,
                                                 const char* market = nullptr)
{
    for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
        if (SentFunctionOf(*it) == function && (market == nullptr || SentFieldOf(*it, "market") == market))
            return *it;
    ADD_FAILURE() << "nothing sent for " << function;
    static const reqdata_test::SentRequest none;
    return none;
}

inline int CountSent(const DravikTestManager& manager, const std::string& function)
{
    int count = 0;
    for (const auto& request : manager.sent)
        count += SentFunctionOf(request) == function ? 1 : 0;
    return count;
}
