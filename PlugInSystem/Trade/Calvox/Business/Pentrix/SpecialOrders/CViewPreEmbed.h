#pragma once

// The pre-placed order book window ("\股票\预埋单", form 1016): the account's book in a list
// with check boxes, a filter by security code, add, copy, modify and delete, and the batch
// submit of the checked orders with a summary of their answers. The book is shared by every
// window of the account (CPreEmbedBook); the window sends the batch itself and tracks each
// order by its record, not its row; the batch submit is held from its press until the batch's
// summary. UI thread.
#include "Business/Pentrix/SpecialOrders/CPreEmbedBatch.h"
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"
#include "Common/Controls/COrderPressHold.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialog;
class CMgListCtrlBase;
class ITradeBusiWndManager;
class CTableRowsModel;
class QComboBox;
class QPushButton;
struct TradeEventRecord;

class CViewPreEmbed final : public CWidgetWnd, public ITradeBusiWnd {
public:
    enum ControlId : int {
        kList = 1000,
        kAdd = 1130,
        kCopy = 1131,
        kModify = 1132,
        kDelete = 1133,
        kSelectAll = 1134,
        kSelectNone = 1135,
        kSubmit = 1136,
        kFilter = 1137,
    };
    static constexpr const char* kPath = "\\股票\\预埋单";
    // Edits a record (modify false for a new order); true on OK. The order dialog unless replaced.
    using Editor = std::function<bool(SPreEmbedRecord& record, bool modify)>;

    CViewPreEmbed();
    ~CViewPreEmbed() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override {}
    ITradeBusiWnd* NewInstance() override { return new CViewPreEmbed; }
    // Tab walks the window's controls and never leaves it.
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    BOOL CreateUnder(CWnd* parent);
    void SetEditor(Editor editor) { m_editor = std::move(editor); }
    void OpenBook();
    void OnAdd();
    void OnCopy();
    void OnModify();
    void OnModifyRow(int row);
    void OnDelete();
    void SubmitPreEmbedOrders();

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const std::shared_ptr<CPreEmbedBook>& Book() const { return m_book; }
    [[nodiscard]] const CPreEmbedBatch& Batch() const { return m_batch; }
    // The cell of the list's row (a row of its model) as shown.
    [[nodiscard]] std::string ShownCell(int row, int column) const;
    // Row 0 the titles, then every record in book order (the export's cells).
    [[nodiscard]] std::string GetCellText(int row, int column) const;

private:
    void MakeControls();
    void RefreshList();
    void ShowRows(const std::string& filter);
    // Saves the book; true when something was told (a failure, or what the book had to say).
    bool SaveBook(CPreEmbedBook& book);
    // Makes the change and saves the book; a failed save is told and the change taken back.
    void ChangeBook(CPreEmbedBook& book, const std::function<void()>& change);
    // Tells a failed save, with what the book has to say (a file not read whole, where it was
    // kept) in the same box; true when a box was shown.
    bool TellSaveResult(CPreEmbedBook& book, CPreEmbedBook::SaveResult result, const plat::SWriteFailure& failure);
    void CheckAll(bool checked);
    [[nodiscard]] std::vector<int> CheckedRows() const;
    [[nodiscard]] const CPreEmbedBook::Entry* EntryOfRow(int row) const;
    [[nodiscard]] int RowOfRecord(std::uint64_t id) const;
    [[nodiscard]] std::string PriceFormat(const SPreEmbedRecord& record) const;
    [[nodiscard]] std::string RecordCell(std::uint64_t id, int column) const;
    void EditRow(int row, bool keepChecks);
    void RemoveRecords(const std::set<std::uint64_t>& ids);
    LRESULT OnBatchEvent(const TradeEventRecord& record);
    void ShowSubmitSummary();
    void ShowBox(const std::string& text, const char* caption, UINT type);

    ITradeBusiWndManager* m_manager = nullptr;
    std::shared_ptr<CPreEmbedBook> m_book;
    int m_bookToken = 0;
    CPreEmbedBatch m_batch;
    COrderPressHold m_orderHold;
    std::shared_ptr<CPreEmbedBook> m_batchBook;  // the book the running batch was sent from
    Editor m_editor;
    CDialog* m_openDialog = nullptr;
    std::string m_filter;
    std::vector<std::uint64_t> m_shown;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    QComboBox* m_filterBox = nullptr;
};
