#pragma once

// The central plug-in as the new-stock plug-in sees it in its tests: the request parts'
// scripted manager (sends, cancellations, answers parsed as the central plug-in parses them, a
// current account of a Shanghai and a Shenzhen record), and besides it registrations, column
// layouts per path, market names, price formats, the confirmation (kept and answered as set)
// and the record each request head was filled from.
#include "Common/ReqData/ReqDataTestKit.h"
#include "Services/Settings/SListColCfg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class DravikTestManager final : public reqdata_test::ScriptedManager {
public:
    int RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype) override
    {
        registered.emplace_back(menuPath, prototype);
        return 1;
    }
    SListColCfg* GetListColumnConfig(const char* path) override
    {
        const auto found = layouts.find(path);
        return found != layouts.end() ? &found->second : nullptr;
    }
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
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override
    {
        exportName = name;
        exported.clear();
        for (int row = 0; row < rowCount; ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < columnCount; ++column)
                cells.push_back(cellText(context, row, column));
            exported.push_back(std::move(cells));
        }
        return 1;
    }

    struct SConfirm {
        std::string text;
        std::string caption;
        int colour = 0;
        std::string button;
    };
    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    std::map<std::string, SListColCfg> layouts;
    std::vector<SConfirm> confirms;
    int confirmAnswer = 1;
    std::vector<const BYTE*> filledFrom;
    std::string exportName;
    std::vector<std::vector<std::string>> exported;
};

// A field of a sent text request ("(none)" when the request lacks it).
inline std::string SentField(const reqdata_test::SentRequest& request, const char* name)
{
    const std::size_t table = request.text.find("&TBL_IN=");
    CTextTable fields;
    if (table == std::string::npos || !fields.Parse(plat::Utf8ToGbk(request.text.substr(table + 8))))
        return "(none)";
    const char* value = fields.GetValue(1, name);
    return value != nullptr ? value : "(none)";
}

// The function of a sent request: "funds" for the ready-made funds query.
inline std::string SentFunction(const reqdata_test::SentRequest& request)
{
    if (request.text.rfind("FUN=", 0) != 0)
        return request.text;
    return request.text.substr(4, request.text.find('&') - 4);
}

// The last request of a function ("funds" for the funds query), of the market when one is
// given; fails without one.
inline const reqdata_test::SentRequest& LastSent(const DravikTestManager& manager, const std::string& function,
                                                 const char* market = nullptr)
{
    for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
        if (SentFunction(*it) == function && (market == nullptr || SentField(*it, "market") == market))
            return *it;
    ADD_FAILURE() << "nothing sent for " << function;
    static const reqdata_test::SentRequest none;
    return none;
}

inline int CountSent(const DravikTestManager& manager, const std::string& function)
{
    int count = 0;
    for (const auto& request : manager.sent)
        count += SentFunction(request) == function ? 1 : 0;
    return count;
}
