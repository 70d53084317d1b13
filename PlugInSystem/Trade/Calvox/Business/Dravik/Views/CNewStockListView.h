#pragma once

// What the new-stock query windows share beyond the new-stock window: a report list over the
// last answer table, with the columns of the path's layout (widths and font scaled by the
// dpi), the red placeholder row "没有相应的查询信息！" when nothing is listed, the count "共 %d
// 条", the "刷新" and "输出" buttons, and one cell-text function that feeds both the list and
// the export. For the windows that need them it pages a query by the "poststr" cursor 100 rows
// at a time, asks the server's date (410232) once, holds the two date pickers and checks them
// before each request, and carries the red funds line. Each window says what it asks, which
// rows it lists, how it colours them and what its cells show. UI thread.
#include "Business/Dravik/Views/CNewStockView.h"
#include "Business/Dravik/Views/NewStockListRules.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/CellValue.h"

#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CColumnSumLine;
class CMgListCtrlBase;
class CTableRowsModel;
class QDateEdit;
class QLineEdit;
class QPushButton;

// Where a window's list begins.
enum class EListPlace {
    BelowCount,      // 3 pixels below the count field, 2 in from both edges
    BelowDateLabel,  // 8 pixels below the first date label, from its left edge
    BelowFundsLine,  // 5 pixels below the funds line, from its left edge
};

struct SNewStockListForm {
    int listId = 5013;
    EListPlace place = EListPlace::BelowCount;
    bool datePickers = false;
    bool fundsLine = false;
    bool resortOnFill = false;  // the list's sort applied again to each filling
    bool fillsNames = true;     // the name column from "stkfullname", else "stkname"
    bool toolbar = true;        // the "刷新" and "输出" buttons and the count field; without
                                // them the list stands 3 pixels below the window's anchor
};

class CNewStockListView : public CNewStockView {
public:
    enum ControlId : int {
        kFundsLine = 5004,
        kCount = 5005,
        kRefresh = 5006,
        kOutput = 5007,
        kStartDate = 5008,
        kEndDate = 5009,
        kDateLabel = 5010,
        kSumLine = 5011,  // the sums of the columns chosen in the sum dialog, under the list
    };
    static constexpr const char* kPlaceholderText = "没有相应的查询信息！";
    static constexpr const char* kBadDatesText = "日期输入不合法！";
    static constexpr const char* kSystemDateRefusal = "查询系统时间已提交，证券系统返回的原因：\r\n";
    static constexpr const char* kSystemDateTimeout = "请求系统时间超时！";

    CNewStockListView(std::string menuPath, const SNewStockListForm& form);
    ~CNewStockListView() override;

    // Tab moves the focus as the form's order says; nothing else is taken.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // Row 0 the columns' titles, a data row of the answer its cells' texts, any other row the
    // empty text. The list and the export both read it.
    [[nodiscard]] std::string CellTextCallback(int row, int column) const;
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const CTextTable& Table() const { return m_table; }
    [[nodiscard]] const std::string& Cursor() const { return m_cursor; }
    // The answer rows in the list, in the order they were listed (-1: the placeholder).
    [[nodiscard]] std::vector<int> ListedRows() const;
    [[nodiscard]] virtual const char* ExportTitle() const = 0;

protected:
    // The outcome of a page of a paged query.
    enum class EPage { Failed, More, Complete };

    void BuildForm() override;
    void Export() override;
    void OnSize(UINT type, int cx, int cy) override;
    // The sum dialog for the path, then the sum line.
    void RunColumnSums() override;

    // Which answer rows are listed (all by default).
    [[nodiscard]] virtual bool IsListed(int) const { return true; }
    // A cell's text from its field's value (the value itself by default).
    [[nodiscard]] virtual std::string FormatCell(int row, const std::string& field, const std::string& value) const;
    // The listed rows' background and text colours, 0x00bbggrr.
    [[nodiscard]] virtual std::pair<COLORREF, COLORREF> RowColours() const = 0;
    // The server's date arrived (yyyymmdd; a valid date).
    virtual void OnSystemDate(int) {}
    // The colours of a field's cells in the listed rows, over the row's; none: the row's.
    [[nodiscard]] virtual std::optional<std::pair<COLORREF, COLORREF>> FieldColours(const std::string&) const
    {
        return std::nullopt;
    }
    // The list was filled with listed rows (0: the placeholder); shows the count by default.
    virtual void OnFilled(std::size_t listed);
    // The control the list stands below in a window without the toolbar.
    void SetListAnchor(QWidget* anchor) { m_anchor = anchor; }
    // A control placed on the anchor's row that moves to a line of its own under the row, the list
    // below it, when the window cannot hold it whole where it was placed.
    void SetWrappingControl(QWidget* control);
    // The index of the column of a field in the path's layout; none without one.
    [[nodiscard]] std::optional<int> ColumnOf(const std::string& field) const;

    // The answer table listed anew: the listed rows (or the placeholder), their colours, the
    // count, the sort and the names.
    void FillList();
    // Takes an answer of function into the answer table, replacing it or (append) behind its
    // rows with the columns matched by name; an answer that does not parse, or names another
    // function, leaves the table as it was.
    bool TakeAnswer(const TradeEventRecord& record, std::string_view function, bool append);
    // Starts a paged query: an empty table and cursor.
    void BeginPages();
    // Takes a page of function into the table (appended behind the rows before when the cursor
    // is set) and moves the cursor on: More when the same query is to be sent again.
    EPage TakePage(const TradeEventRecord& record, std::string_view function);
    // "count" "100" and "poststr" the cursor, as the paged requests end.
    void AddPageFields(CRequestTable& request) const;
    // Asks the server's date once (the flag is set whether or not it could be sent).
    void QuerySystemDate();
    [[nodiscard]] bool SystemDateAsked() const { return m_systemDateAsked; }
    // Takes an answer to the system-date request; false when the record is none.
    bool TakeSystemDateAnswer(const TradeEventRecord& record);
    // The pickers' dates, or nothing after the box "日期输入不合法！" when the start lies after
    // the end.
    [[nodiscard]] std::optional<newstock_list::SDateWindow> CheckedDates();
    void SetPickers(const newstock_list::SDateWindow& window);
    void SetFundsLine(const std::string& text);
    // The answer's value of a field ("" for a missing column or row).
    [[nodiscard]] std::string Value(int row, const char* field) const { return CellValue(m_table, row, field); }
    // The market's name for the first character of a code (empty without a name).
    [[nodiscard]] std::string MarketName(const std::string& code) const;

    CTextTable m_table{10};
    std::string m_cursor;
    unsigned m_systemDateId = 0;

private:
    void InitList();
    void UpdateSumLine();
    // The sum line, while shown, takes the bottom of the list's place.
    void PlaceSumLine(int cy);
    void SetColumnsWithFirstWidth(std::optional<int> widthAt96);
    [[nodiscard]] std::string DisplayText(int row, int column) const;

    const SNewStockListForm m_form;
    int m_nameColumn = -1;
    bool m_systemDateAsked = false;
    bool m_placeholderColumns = false;  // the first column is the placeholder's
    std::map<int, std::string> m_names;
    std::vector<int> m_exportRows;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    std::unique_ptr<CColumnSumLine> m_sumLine;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_output = nullptr;
    QLineEdit* m_count = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QWidget* m_dateLabel = nullptr;
    QWidget* m_funds = nullptr;
    QWidget* m_anchor = nullptr;
    QWidget* m_wrapping = nullptr;
    QRect m_wrappingOnTheRow;
};
