#pragma once

// The frame of the query plug-in's list windows: a business window that sends one query of
// the counter system, pages through the answer with the "poststr" cursor, 100 rows a page,
// keeps every row received in one answer table and shows the rows in a report list whose
// columns come from the central layout of its menu path. The list's model is that table
// itself (its rows by number); cells are formatted when they are drawn or exported. Each
// member says what it asks, which rows it shows, how it formats and colours them and, where
// it differs, how it pages. UI thread.
#include "Business/Sablet/QueryList/QueryListLayout.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SListColItem.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CMgListCtrlBase;
class CRequestTable;
class CTableRowsModel;
class CTextTable;
class ITradeBusiWndManager;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QAbstractButton;
struct TradeEventRecord;

// What a member is: its form, query, texts and the parts of the frame it has.
struct SQueryListForm {
    int formId;
    int listId;
    const char* function;  // the counter system's function number
    const char* menuPath;  // the stock path, the key of the column layout
    EQueryLayout layout;
    bool ownerDrawnButtons;
    bool datePickers;
    bool currencyBox;
    const char* queryText;  // "查询", or "刷新" in the summary
    int menuId;             // the context menu
    int exportCommand;
    int refreshCommand;
    const char* exportTitle;
    const char* timeoutText;  // box "信息"
    const char* errorPrefix;  // box "提示", before CR LF and the server's message
    // The controls' ids where the form numbers them otherwise.
    int queryButtonId = 1028;
    int outputButtonId = 1031;
    int countId = 1030;
};

// The dates of a query, yyyymmdd.
struct SQueryDates {
    int start = 0;
    int end = 0;
};

class CQueryListView : public CWidgetWnd, public ITradeBusiWnd {
public:
    static constexpr int kQueryButtonId = 1028;
    static constexpr int kOutputButtonId = 1031;
    static constexpr int kCountEditId = 1030;
    static constexpr int kStartDateId = 1017;
    static constexpr int kEndDateId = 1019;
    static constexpr int kCurrencyBoxId = 1046;
    static constexpr const char* kNoRowsText = "没有相应的查询信息！";

    explicit CQueryListView(const SQueryListForm& form);
    ~CQueryListView() override;

    // ITradeBusiWnd, in its slot order
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    // NewInstance is each member's.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    // The export's and the list's text of a cell: row 0 the column's title, a data row its
    // formatted value, empty for a row the member does not show.
    [[nodiscard]] std::string CellTextCallback(int row, int column) const;
    virtual void ExportRows();
    // The date pickers' range, or nothing after the box that says why it cannot be used.
    [[nodiscard]] std::optional<SQueryDates> ReadDateRange();

    [[nodiscard]] const SQueryListForm& Form() const { return m_form; }
    [[nodiscard]] unsigned OutstandingId() const { return m_requestId; }
    [[nodiscard]] const std::string& Cursor() const { return m_cursor; }
    [[nodiscard]] const CTextTable* Table() const { return m_table.get(); }
    // The column layout's records, widths at 96 dpi.
    [[nodiscard]] const std::vector<SListColItem>& Columns() const { return m_columns; }
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    // The list's rows as table rows (-1 for the placeholder row).
    [[nodiscard]] std::vector<int> ListedRows() const;

protected:
    // The request's fields in the member's order; dates only for the date members.
    virtual void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) = 0;
    [[nodiscard]] virtual bool IsListed(int row) const;
    // Whether a row's cells have text for the list and the export: the listed rows.
    [[nodiscard]] virtual bool ExportsRow(int row) const { return IsListed(row); }
    // A cell's text from its field's value (the value as received when the member has no
    // format for the field).
    [[nodiscard]] virtual std::string FormatCell(int row, const std::string& field, std::string_view value) const;
    // The text colour of a listed row: by default red for a buy, blue otherwise.
    [[nodiscard]] virtual COLORREF RowTextColour(int row) const;
    // A text-table answer to the outstanding request.
    virtual void OnQueryAnswer(const TradeEventRecord& record);
    // The window was shown.
    virtual void OnShown() {}
    // An event of the channel before the frame looks at it: true when the member took it
    // (answers to requests of its own).
    virtual bool OnOwnEvent(const TradeEventRecord&) { return false; }
    // The last page is listed.
    virtual void OnListFilled() {}

    // Sends the page that starts after the cursor; nothing without the central plug-in, an
    // account or (date members) a valid range.
    virtual void SendQueryPage();
    // Adds the fields of one request row in order and ends the row.
    static void AddFields(CRequestTable& request, std::initializer_list<std::pair<const char*, std::string>> fields);
    // "strdate", "enddate" and "fundid", as the dated requests begin.
    static void AddDateRangeFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId);
    // "qryflag" "1", "count" "100" and "poststr" the cursor, as the paged requests end.
    void AddPageFields(CRequestTable& request) const;
    // The cells of the trade lists: "matchtime" as hh:mm:ss, "bsflag" by its central name,
    // "remark" as the market's name; nothing for other fields.
    [[nodiscard]] std::optional<std::string> TradeCell(int row, const std::string& field, std::string_view value) const;
    // "moneytype" as the currency's name; nothing for other fields.
    [[nodiscard]] std::optional<std::string> CurrencyCell(const std::string& field, std::string_view value) const;
    [[nodiscard]] bool TableHasColumn(const char* name) const;
    // The rows of the table from row `from` on (1: a new answer) go into the list as they
    // arrive, with their colours and names, so a page costs what the page costs.
    void TakeRows(int from);
    // The last page has come: the placeholder when nothing is listed, the count, the sort.
    void ShowAnswer();
    void ClearList();
    // The whole table listed anew.
    void FillList();
    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    [[nodiscard]] std::string Text(int row, std::string_view field) const;
    [[nodiscard]] COLORREF BuyColour(int row) const;
    [[nodiscard]] std::optional<char> ChosenCurrency() const;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::unique_ptr<CTextTable> m_table;
    std::string m_cursor;
    unsigned m_requestId = 0;

private:
    void BuildForm();
    void BuildColumns();
    void SetFirstColumnWidth(int widthAt96);
    void WriteStockFullNames(const std::vector<int>& rows);
    [[nodiscard]] bool ShowsPlaceholder() const;
    void ShowContextMenu(const QPoint& point);
    void OnTradeEvent(const TradeEventRecord* record);
    void ShowError(const TradeEventRecord& record);
    [[nodiscard]] std::string DisplayText(int row, int column) const;

    const SQueryListForm& m_form;
    std::vector<SListColItem> m_columns;
    int m_nameColumn = -1;  // the "stkfullname" column; -1 without one
    std::map<int, std::string> m_names;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    QAbstractButton* m_query = nullptr;
    QAbstractButton* m_output = nullptr;
    QLineEdit* m_count = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QComboBox* m_currency = nullptr;
};

// The shared shape of a member's NewInstance.
template <typename View> class CQueryListMember : public CQueryListView {
public:
    using CQueryListView::CQueryListView;
    ITradeBusiWnd* NewInstance() override { return new View; }
    // The registration table's maker of the prototype.
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new View; }
};
