#pragma once

// The central plug-in as the query plug-in sees it in its tests: the request parts' scripted
// manager (sends, cancellations, answers parsed as the central plug-in parses them, a current
// account), and besides it registrations, column layouts per path, the code-to-text lookups,
// the name suffix, and what an export was given.
#include "Common/ReqData/PluginTestManager.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using reqdata_test::SentFieldOf;

class SabletTestManager final : public reqdata_test::PluginTestManager {
public:
    BOOL GetMarketName(char market, std::string* name) override
    {
        if (market != '0' && market != '1')
            return FALSE;
        *name = market == '0' ? "深圳A股" : "上海A股";
        return TRUE;
    }
    std::string GetCurrencyName(char currency) override { return TestCurrencyName(currency); }
    BOOL IsBuyBsFlag(const char* bsflag) override { return std::string(bsflag) == "0B" ? TRUE : FALSE; }
    const char* GetBsFlagName(const char* bsflag) override
    {
        const std::string flag = bsflag;
        return flag == "0B" ? "买入" : flag == "0S" ? "卖出" : "";
    }
    const char* GetStockNameSuffix(const char* code, std::string) override
    {
        return std::string(code).rfind("688", 0) == 0 ? "-U" : "";
    }
    std::string GetOrderStatusText(char status) override { return std::string("状态") + status; }
    // The confirmation: its text and caption kept, answered by onConfirm when set, else
    // confirmAnswer (IDOK; 2 calls the action off).
    int ShowConfirmDialog(const char* text, const char* caption, int, const char*) override
    {
        confirms.emplace_back(text, caption);
        return onConfirm ? onConfirm() : confirmAnswer;
    }
    // The sends numbered here (1 the first after the last reset) are refused, as the channel
    // refuses a request it cannot send.
    BOOL SendRequestDefault(unsigned* requestId, int code, const void* buffer, unsigned length, HWND reply) override
    {
        if (refusedSends.contains(++sendNumber))
            return FALSE;
        return ScriptedManager::SendRequestDefault(requestId, code, buffer, length, reply);
    }

    BOOL OpenBusinessFunction(const char* menuPath, int item) override
    {
        opened.emplace_back(menuPath, item);
        return openResult;
    }
    int GetProductId() override { return productId; }
    void ExportListCtrl(const char* name, HWND, int) override { exportName = std::string("list:") + name; }

    std::vector<std::pair<std::string, int>> opened;  // menu path, item
    BOOL openResult = TRUE;
    int productId = 0;
    int confirmAnswer = 1;
    std::function<int()> onConfirm;
    std::vector<std::pair<std::string, std::string>> confirms;
    std::set<int> refusedSends;
    int sendNumber = 0;
};
