#pragma once

// The central plug-in as a business plug-in sees it in its tests: the request parts' scripted
// manager, and besides it the windows registered, column layouts per path and what an export
// was given (its title and its rows, a row without any text left out as the export dialog
// does).
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/ReqData/SentRequestText.h"
#include "Services/Settings/SListColCfg.h"
#include "support/RecordedExport.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace reqdata_test {

class PluginTestManager : public ScriptedManager {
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
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override
    {
        RecordedExport record;
        (void)record.Record(name, rowCount, columnCount, cellText, context);
        exportName = std::move(record.name);
        exported = std::move(record.rows);
        return 1;
    }

    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    std::map<std::string, SListColCfg> layouts;
    std::string exportName;
    std::vector<std::vector<std::string>> exported;
};

}  // namespace reqdata_test
