#pragma once

// What the manager dialog and view tests share: a pane that records what the dialog asks of
// it, and the process's data manager installed on a fixture's clock and calendar.
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <string>
#include <vector>

namespace order_manager_test {

struct PaneLog {
    std::vector<std::string> calls;
};

class FakePane final : public IOrderManagerPane {
public:
    FakePane(std::string name, std::shared_ptr<PaneLog> log, CWnd* parent) : m_name(std::move(name)), m_log(log)
    {
        (void)m_window.CreateWidgetWindow(nullptr, parent);
    }
    CWnd* Window() override { return &m_window; }
    void ClearList() override { Log("clear"); }
    void Reload() override { Log("reload"); }
    int RowCount() const override { return rows; }
    void LocateGroup(DWORD date, std::int32_t id) override
    {
        Log("locate:" + std::to_string(date) + ":" + std::to_string(id));
    }
    void DeleteOnline(DWORD date, std::int32_t id) override
    {
        Log("delete:" + std::to_string(date) + ":" + std::to_string(id));
    }
    void OpenSellGroupForCode(const std::string& code) override { Log("sell:" + code); }
    void UpdateOneKeyButtons() override {}

    int rows = 0;

private:
    void Log(const std::string& what) { m_log->calls.push_back(m_name + ":" + what); }

    std::string m_name;
    std::shared_ptr<PaneLog> m_log;
    CWidgetWnd m_window;
};

// Installs the data manager for the test's lifetime.
class DataManagerScope {
public:
    explicit DataManagerScope(CRichesDataManagerEx* data) { SetPolicyDataManager(data); }
    ~DataManagerScope() { SetPolicyDataManager(nullptr); }
    DataManagerScope(const DataManagerScope&) = delete;
    DataManagerScope& operator=(const DataManagerScope&) = delete;
};

}  // namespace order_manager_test
