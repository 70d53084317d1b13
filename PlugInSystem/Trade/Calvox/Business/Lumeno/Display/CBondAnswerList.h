#pragma once

// The report list the bond windows show an answer table in (today's convertible-bond issues,
// the unexpired repos, the standard bonds): the columns of the window's layout path (widths and
// font scaled by the dpi, the header's sort marks), one row per listed answer row keyed by that
// row, the names of the name column, the red placeholder row "没有相应的查询信息！" when
// nothing is listed, the pop-up menu ("输出" greyed without rows, "刷新") and the export of
// what the list shows. The window says which rows it lists, in which colours, and how a field's
// value reads. Nothing of the answer is copied. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Records/SListColItem.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMgListCtrlBase;
class CTableRowsModel;
class CTextTable;
class CWidgetWnd;
class ITradeBusiWndManager;
class QPoint;

class CBondAnswerList {
public:
    static constexpr const char* kPlaceholderText = "没有相应的查询信息！";
    // The pop-up menu's commands (the windows also take them as WM_COMMAND).
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandRefresh = 32772;
    static constexpr int kCommandPinWatched = 32773;  // shown, not handled by these windows

    // (answer row, column record, the row's value or the column's default text) -> cell text.
    using FormatCell = std::function<std::string(int row, const SListColItem& column, const std::string& value)>;

    CBondAnswerList(CWidgetWnd& window, FormatCell format);
    ~CBondAnswerList();
    CBondAnswerList(const CBondAnswerList&) = delete;
    CBondAnswerList& operator=(const CBondAnswerList&) = delete;

    // Makes the list under the window with the columns of the layout path; typed cells stand
    // over the window's text until the next filling when keepsTypedTexts.
    CMgListCtrlBase* Create(int listId, const std::string& layoutPath, bool keepsTypedTexts);

    // The table the rows come from (not owned; null: none, the list emptied).
    void SetTable(const CTextTable* table);
    // Lists the rows the test passes (every data row without one) in the row colours, or the
    // placeholder; the sort and the names follow. The number of listed rows.
    std::size_t Fill(const std::function<bool(int row)>& listed, COLORREF background, COLORREF text);
    // No row at all (a query afresh).
    void Clear();

    // Row 0 the column's title, a data row of the table its cell text, anything else empty.
    // The list and the export both read it.
    [[nodiscard]] std::string CellText(int row, int column) const;
    // The export under title: the titles, then the listed rows as the list shows them.
    void Export(const char* title);
    // The pop-up menu at a point of the list; export and refresh are the window's.
    void ShowMenu(const QPoint& point, const std::function<void()>& exportRows, const std::function<void()>& refresh);
    // The menu's entries as (command, text, enabled); 0 is the separator.
    struct SMenuEntry {
        int command;
        const char* text;
        bool enabled;
    };
    [[nodiscard]] std::vector<SMenuEntry> MenuEntries() const;

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const std::vector<SListColItem>& Columns() const { return m_columns; }
    [[nodiscard]] const CTextTable* Table() const { return m_table; }
    // The column of a field (compared case-insensitively when asked); none without one.
    [[nodiscard]] std::optional<int> ColumnOf(std::string_view key, bool ignoreCase = false) const;
    // The answer rows in the list, in list order (-1: the placeholder).
    [[nodiscard]] std::vector<int> ListedRows() const;
    [[nodiscard]] bool HasDataRows() const;

private:
    [[nodiscard]] std::string DisplayText(int row, int column) const;
    void SetColumnsWithFirstWidth(std::optional<int> widthAt96);

    CWidgetWnd& m_window;
    FormatCell m_format;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    std::vector<SListColItem> m_columns;
    const CTextTable* m_table = nullptr;
    int m_nameColumn = -1;
    bool m_placeholderColumns = false;
    bool m_showsPlaceholder = false;
    std::vector<int> m_listed;  // the rows of the last filling
    std::map<int, std::string> m_names;
};
