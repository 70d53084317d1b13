#pragma once

// The central plug-in as a business plug-in sees it in its tests: the request parts' scripted
// manager, and besides it the windows registered, column layouts per path and what an export
// was given (its title and its rows, a row without any text left out as the export dialog
// does), and the sum dialog ending with OK and the columns in sumTicks, kept per list path as
// the central plug-in keeps them.
#include "Common/Interfaces/IListColumnSums.h"
#include "Common/Interfaces/InterfaceIds.h"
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

    BOOL ShowColumnSumDialog(const char* path) override
    {
        m_sums.chosen[path] = sumTicks;
        return sumTicks.empty() ? FALSE : TRUE;
    }
    void* QueryInterface(int id) override
    {
        return id == InterfaceId::kListColumnSums ? static_cast<IListColumnSums*>(&m_sums)
                                                  : ScriptedManager::QueryInterface(id);
    }

    std::vector<SListColItem> sumTicks;
    std::vector<std::pair<std::string, ITradeBusiWnd*>> registered;
    std::map<std::string, SListColCfg> layouts;
    std::string exportName;
    std::vector<std::vector<std::string>> exported;

private:
    class KeptSums final : public IListColumnSums {
    public:
        void GetSumColumns(const char* path, std::vector<SListColItem>& out) const override
        {
            const auto found = chosen.find(path);
            out = found != chosen.end() ? found->second : std::vector<SListColItem>{};
        }
        std::map<std::string, std::vector<SListColItem>> chosen;
    };
    KeptSums m_sums;
};

}  // namespace reqdata_test
