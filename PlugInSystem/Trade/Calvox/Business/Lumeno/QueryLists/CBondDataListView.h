#pragma once

// The two bond query lists (form 11007): "\债券\查询\未到期回购查询" lists the investor's
// unexpired repos (410545), "\债券\查询\标准券查询" the standard-bond holdings (410574). The path
// the prototype keeps chooses the query, how the status and the other coded cells read, the
// rows' text colour and the export's title. Both queries come in pages of 100 through the
// request part; the list fills once, when the last page is in. UI thread.
#include "Business/Lumeno/Display/CBondListWindow.h"

class QLabel;
class QPushButton;

class CBondDataListView final : public CBondListWindow {
public:
    static constexpr const char* kUnexpiredReposPath = "\\债券\\查询\\未到期回购查询";
    static constexpr const char* kStandardBondsPath = "\\债券\\查询\\标准券查询";
    enum ControlId : int {
        kRowCount = 1146,
        kRefresh = 1145,
        kOutput = 1138,
        kList = 11010,
    };

    explicit CBondDataListView(std::string menuPath);
    ~CBondDataListView() override;

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CBondDataListView(m_path); }
    // The prototype of one of the two paths (the unexpired repos for any other).
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char* menuPath, bool keepsPath);
    void ExportList() override;

    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] bool IsUnexpiredRepos() const;

protected:
    void BuildForm() override;
    void PlaceControls(int cx, int cy) override;
    [[nodiscard]] std::string FormatCell(int row, const SListColItem& column, const std::string& value) const override;
    void OnStandardBondsAnswer() override;
    void OnUnexpiredReposAnswer() override;

private:
    void FillFrom(CTextTable* table);

    const std::string m_path;
    QLabel* m_rowCount = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_output = nullptr;
};
