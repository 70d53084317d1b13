#pragma once

// The tender-offer list: today's orders (with their column layout) cut down to the
// declarations and releases of a tender offer. It asks as soon as it is made, has no buttons
// and no count, and exports its rows in the order the list shows them.
#include "Business/Sablet/QueryList/CQueryListView.h"

#include <string>

class CDataListView final : public CQueryListView {
public:
    static const SQueryListForm kForm;
    static constexpr const char* kMenuPath = "\\股票\\预受要约\\要约查询";
    explicit CDataListView(std::string menuPath = kMenuPath);

    BOOL Create(IView* host) override;
    ITradeBusiWnd* NewInstance() override { return new CDataListView(m_menuPath); }
    static ITradeBusiWnd* MakePrototype(const char* path, bool) { return new CDataListView(path); }
    [[nodiscard]] const std::string& MenuPath() const { return m_menuPath; }
    void ExportRows() override;

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    [[nodiscard]] COLORREF RowTextColour(int row) const override;
    void SendQueryPage() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    static std::string ExportCell(void* context, int row, int column);

    std::string m_menuPath;
};
