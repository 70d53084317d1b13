#pragma once

// The central plug-in as the fund lists see it in their tests: the request tests' scripted
// manager, and besides it dictionary, trade-side, market and currency names that show what was
// asked, column layouts per path, the kept fund list text, X
// rows.
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Services/Settings/SListColCfg.h"
#include "support/RecordedExport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class MirelleListTestManager final : public reqdata_test::ScriptedManager {
public:
    MirelleListTestManager() { status.systemDate = 20240315; }

    // "<dictionary>:<code>", or nothing for the code "missing".
    const char* GetDictItemName(const char* key, const char* code) override
    {
        if (std::string(code) == "missing")
            return "";
        m_text = std::string(key) + ":" + code;
        return m_text.c_str();
    }
    const char* GetBsFlagName(const char* flag) override
    {
        m_text = std::string(flag) == "B" ? "买入" : std::string(flag) == "S" ? "卖出" : "";
        return m_text.c_str();
    }
    BOOL IsBuyBsFlag(const char* flag) override { return std::string(flag) == "B" ? TRUE : FALSE; }
    BOOL GetMarketName(char market, std::string* name) override
    {
        if (market != '0' && market != '1')
            return FALSE;
        *name = market == '1' ? "上海A股" : "深圳A股";
        return TRUE;
    }
    std::string GetCurrencyName(char currency) override { return TestCurrencyName(currency); }
    SListColCfg* GetListColumnConfig(const char* path) override
    {
        const auto found = layouts.find(path);
        return found != layouts.end() ? &found->second : nullptr;
    }
    std::string* GetFundListText(std::string* out, const char* code, int field) override
    {
        if (field >= 0) {
            const auto document = documents.find(std::string(code) + "#" + std::to_string(field));
            *out = document != documents.end() ? document->second : std::string();
            return out;
        }
        if (field != -1 || !hasFundList)
            return nullptr;
        *out = fundListText;
        return out;
    }
    SSystemStatusInfo* GetSystemStatus() override { return &status; }
    int ShowConfirmDialog(const char* text, const char* caption, int colour, const char* button) override
    {
        confirms.push_back({text, caption, colour, button});
        if (onConfirm)
            onConfirm();
        return confirmAnswer;
    }
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override
    {
        return exported.Record(name, rowCount, columnCount, cellText, context);
    }

    std::map<std::string, SListColCfg> layouts;
    bool hasFundList = true;
    std::string fundListText = "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;";
    // A kept product's document addresses: "<code>#<index>" -> address.
    std::map<std::string, std::string> documents;
    SSystemStatusInfo status{};
    RecordedExport exported;
    // The order forms' confirmations as asked, and what the investor answers.
    struct SConfirm {
        std::string text;
        std::string caption;
        int colour = 0;
        std::string button;
    };
    std::vector<SConfirm> confirms;
    int confirmAnswer = 1;
    // Runs while the confirmation is shown (before its answer).
    std::function<void()> onConfirm;

private:
    std::string m_text;
};

// Column records of keys, titled "T<key>" with the default text "-".
inline std::vector<SListColItem> FundColumns(std::initializer_list<const char*> keys)
{
    std::vector<SListColItem> columns;
    for (const char* key : keys)
        columns.push_back({std::string("T") + key, 80, 0, 0, "-", key});
    return columns;
}
