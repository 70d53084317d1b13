#pragma once

// The central plug-in as the query plug-in sees it in its tests: the request parts' scripted
// manager (sends, cancellations, answers parsed as the central plug-in parses them, a current
// account), and besides it registrations, column layouts per path, the code-to-text lookups,
// the name suffix, and what an export was given.
#include "Common/ReqData/ReqDataTestKit.h"
#include "Services/Settings/SListColCfg.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class SabletTestManager final : public reqdata_test::ScriptedManager {
public:
    int RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype) override
    {
        registered.emplace_back(menuPath, prototype);
        return 1;
    }
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override
    {
        exportName = name;
        exported.clear();
        for (int row = 0; row < rowCount; ++row) {
            std::vector<std::string> cells;
            bool any = false;
            for (int column = 0; column < columnCount; ++column) {
                cells.push_back(cellText(context, row, column));
                any = any || !cells.back().empty();
            }
            // As the export dialog does: a row without text is left out.
            if (any)
                exported.push_back(std::move(cells));
        }
        return 1;
    }
    BOOL GetMarketName(char market, std::string* name) override
    {
        if (market != '0' && market != '1')
            return FALSE;
        *name = market == '0' ? "深圳A股" : "上海A股";
        return TRUE;
    }
    std::string GetCurrencyName(char currency) override
    {
        switch (currency) {
        case '0': return "人民币";
        case '1': return "港币";
        case '2': return "美元";
        default: return {};
        }
    }
    BOOL IsBuyBsFlag(const char* bsflag) override { return std::string(bsflag) == "0B" ? TRUE : FALSE; }
    const char* GetBsFlagName(const char* bsflag) override
    {
        const std::string flag = bsflag;
        return flag == "0B" ? "买入" : flag == "0S" ? "卖出" : "";
    }
    SListColCfg* GetListColumnConfig(const char* listPath) override
    {
        const auto found = layouts.find(listPath);
        return found != layouts.end() ? &found->second : nullptr;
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

    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    std::vector<std::pair<std::string, int>> opened;  // menu path, item
    BOOL openResult = TRUE;
    int productId = 0;
    int confirmAnswer = 1;
    std::function<int()> onConfirm;
    std::vector<std::pair<std::string, std::string>> confirms;
    std::set<int> refusedSends;
    int sendNumber = 0;
    std::map<std::string, SListColCfg> layouts;
    std::string exportName;
    std::vector<std::vector<std::string>> exported;
};

// A field of a sent text request ("(none)" when the request lacks it).
inline std::string RequestField(const reqdata_test::SentRequest& request, const char* name)
{
    const std::size_t table = request.text.find("&TBL_IN=");
    CTextTable fields;
    if (table == std::string::npos || !fields.Parse(plat::Utf8ToGbk(request.text.substr(table + 8))))
        return "(none)";
    const char* value = fields.GetValue(1, name);
    return value != nullptr ? value : "(none)";
}
