#pragma once

// The central plug-in as the bank plug-in sees it in its tests: the request parts' scripted
// manager (sends, cancellations, answers parsed as the central plug-in parses them, a current
// account), and besides it registrations, column layouts per path, currency names, mapped
// texts and the export's rows.
#include "Common/ReqData/ReqDataTestKit.h"
#include "Services/Settings/SListColCfg.h"

#include <map>
#include <string>
#include <vector>

class OstaviTestManager final : public reqdata_test::ScriptedManager {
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
    std::string GetCurrencyName(char currency) override
    {
        switch (currency) {
        case '0': return "人民币";
        case '1': return "港币";
        case '2': return "美元";
        default: return {};
        }
    }
    const char* GetMappedText(const char* key) override
    {
        const auto found = mapped.find(key != nullptr ? key : "");
        return found != mapped.end() ? found->second.c_str() : "";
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

    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    std::map<std::string, SListColCfg> layouts;
    std::map<std::string, std::string> mapped;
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

// The function of a sent request.
inline std::string SentFunction(const reqdata_test::SentRequest& request)
{
    if (request.text.rfind("FUN=", 0) != 0)
        return request.text;
    return request.text.substr(4, request.text.find('&') - 4);
}
