#pragma once

// What the fund plug-in's list windows share: a business window with the fund request base and
// the fund cell texts, a report list whose columns come from the central layout of a path, the
// count "共%d条", the refresh and export buttons, the red line "没有相应的查询信息！" when
// nothing is listed, the context menu and the export. The list holds no answer values: its
// model names answer rows of the window's current table, and every cell, on the screen and in
// the export, is the fund cell text of that row (the names of a "stkfullname" column are kept
// beside it). Each window says what it asks, which table it shows and how it colours a row.
// UI thread.
#include "Business/Mirelle/FundList/IFundDataOutput.h"
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMgListCtrlBase;
class CTableRowsModel;
class QLabel;
class QPoint;
class QPushButton;
class QWidget;

struct SFundListControls {
    int list;
    int count;
    int refresh;
    int output;
};

class CFundListFrame : public CWidgetWnd, public ITradeBusiWnd, public CFundDataReq, public IFundDataOutput {
public:
    static constexpr const char* kNoRowsText = "没有相应的查询信息！";
    static constexpr int kExportCommand = 32771;
    static constexpr int kRefreshCommand = 32772;
    static constexpr int kPinCommand = 32778;

    CFundListFrame(std::string menuPath, const SFundListControls& controls);
    ~CFundListFrame() override;

    // ITradeBusiWnd, in its slot order (Refresh and NewInstance are each window's).
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    // IFundDataOutput (GetDataTable is each window's).
    [[nodiscard]] const std::vector<SListColItem>& GetColumnItems() const override { return m_columns; }
    [[nodiscard]] const char* GetMenuPath() const override { return m_menuPath.c_str(); }
    [[nodiscard]] std::string GetFundCompanyName(const char* code) const override;

    // A listed cell's text (tableRow -1: the red line), as the list and the export show it.
    [[nodiscard]] std::string CellText(int tableRow, int column) const;
    // Exports the title row and the listed rows (never the red line nor rows the list leaves out).
    void Export();
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    // The listed answer rows as they were listed (-1: the red line).
    [[nodiscard]] std::vector<int> ListedRows() const;
    [[nodiscard]] QWidget* RefreshButton() const;
    [[nodiscard]] QWidget* OutputButton() const;

protected:
    // The form's own controls beside the frame's, and the start once the list is ready.
    virtual void BuildOwnControls() {}
    virtual void OnCreated() = 0;
    [[nodiscard]] virtual const char* ColumnPath() const { return m_menuPath.c_str(); }
    // The list's columns as headed (the default: the central layout's records, which also key
    // the cells). A window with headers of its own keeps its cells keyed by the records; a
    // header beyond them shows empty cells.
    [[nodiscard]] virtual const std::vector<SListColItem>& HeaderColumns() const { return m_columns; }
    [[nodiscard]] virtual const char* ExportTitle() const = 0;
    [[nodiscard]] virtual COLORREF RowColour(int tableRow) const = 0;
    // A cell's text where the window has its own (the default: the fund cell text).
    [[nodiscard]] virtual std::string OwnCellText(int tableRow, int column) const;
    // An event of the channel for the window (the default hands it to the request base).
    virtual void OnChannelEvent(const TradeEventRecord& record);

    // Lists rows of the current table (the title row present or not, the count says how many);
    // none gives the red line and a disabled export.
    void ShowRows(const std::vector<int>& rows);
    void ClearRows();
    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    [[nodiscard]] bool HasDataRows() const;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Runs steps that wait in loops of their own (a dialog, a request). A Close meanwhile
    // destroys the window at once and leaves the object to be deleted when the outermost run
    // ends, so the steps can still ask Closed() and must end without touching the form.
    void RunKeptAlive(const std::function<void()>& steps);
    // The window was closed (during a run) or never made.
    [[nodiscard]] bool Closed() const;
    // Places the count, refresh and export with the list (each window's layout).
    virtual void Layout(int cx, int cy) = 0;
    // The ground the window paints (the default: the plain form).
    [[nodiscard]] virtual QWidget* MakeGround();

    [[nodiscard]] QLabel* CountLabel() const { return m_count; }
    [[nodiscard]] QPushButton* Refresher() const { return m_refresh; }
    [[nodiscard]] QPushButton* Outputter() const { return m_output; }

private:
    void BuildForm();
    void SetColumnsWithFirstWidth(int widthAt96);
    void ShowContextMenu(const QPoint& point);
    [[nodiscard]] std::string ExportCell(int row, int column) const;

    const std::string m_menuPath;
    const SFundListControls m_ids;
    std::vector<SListColItem> m_columns;
    int m_nameColumn = -1;
    std::map<int, std::string> m_names;
    std::vector<int> m_exportRows;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_output = nullptr;
    int m_runs = 0;               // runs of RunKeptAlive on the stack
    bool m_closePending = false;  // closed during a run: the outermost run deletes the object
};
