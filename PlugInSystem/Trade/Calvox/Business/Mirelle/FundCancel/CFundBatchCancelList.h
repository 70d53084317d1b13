#pragma once

// A fund list whose rows the investor cancels in one batch: check boxes while it lists rows,
// "撤单" (or the window's word), "全选中" and "全不选" beside the count, refresh and export, and
// a double-click that checks only its row and cancels it. One confirmation, then one request
// per checked row, tracked until every one has answered or timed out; then one summary box.
// The cancel button stays disabled while a batch is in flight, so a summary always counts its
// whole batch. Rows are followed by their answer row, so a sorted list cancels what was
// checked. UI thread.
#include "Business/Mirelle/FundCancel/COrderResultBatch.h"
#include "Business/Mirelle/FundList/CFundListFrame.h"

#include <string>
#include <vector>

class CRequestTable;
class QPushButton;

class CFundBatchCancelList : public CFundListFrame {
public:
    static constexpr int kCancelId = 11022;
    static constexpr int kCheckAllId = 11023;
    static constexpr int kCheckNoneId = 11024;

    void Close() override;

    // The button: the checked rows confirmed and cancelled.
    void CancelChecked();
    // The double-click: only that listed item checked, then cancelled.
    void CancelItem(int item);
    // The answer rows of the checked items in the order the list shows them.
    [[nodiscard]] std::vector<int> CheckedRows() const;
    [[nodiscard]] const COrderResultBatch& Batch() const { return m_batch; }

protected:
    struct SCancelTexts {
        const char* cancelCaption;   // the cancel button
        const char* nothingChecked;  // the reminder when nothing is checked
    };
    CFundBatchCancelList(std::string menuPath, const SFundListControls& controls, const SCancelTexts& texts);

    void BuildOwnControls() override;
    void OnChannelEvent(const TradeEventRecord& record) override;
    // Lists rows with check boxes (none without a row), all unchecked.
    void ShowCheckableRows(const std::vector<int>& rows);
    // The controls in one row, each the export button's size and a margin apart, the last a
    // margin from the right edge; the list below them. Controls may be null (left out).
    void LayoutRow(const std::vector<QWidget*>& row, int cx, int cy);
    // Runs a step that may wait in a loop (a confirmation, a dialog, a query): false when the
    // window was closed meanwhile (it is then gone, and nothing more may be touched).
    template <typename Step> bool RunStep(Step step);
    // The window was closed while a step waited: the step touches nothing more.
    [[nodiscard]] bool Closing() const { return m_closePending; }

    // The confirmation of one row's cancel.
    [[nodiscard]] virtual std::string OneCancelText(int tableRow) const = 0;
    // What the investor sees when the confirmation is answered with "cancel".
    virtual void OnCancelDeclined() {}
    // The cancel request of one answer row.
    virtual void FillCancelRequest(CRequestTable& request, int tableRow) const = 0;
    [[nodiscard]] virtual const char* CancelFunction() const = 0;

private:
    void SendCancels();
    void ShowSummaryWhenSettled();
    [[nodiscard]] bool IsDataRow(int tableRow) const;

    const SCancelTexts m_texts;
    COrderResultBatch m_batch;
    QPushButton* m_cancel = nullptr;
    int m_busy = 0;               // steps under way that may wait
    bool m_sending = false;       // a batch's confirmation and sends are under way
    bool m_checkable = false;     // rows are listed (not the red line)
    bool m_closePending = false;  // closed during a step: the step deletes the window
};

template <typename Step> bool CFundBatchCancelList::RunStep(Step step)
{
    ++m_busy;
    step();
    --m_busy;
    if (m_closePending) {
        if (m_busy == 0)
            delete this;
        return false;
    }
    return true;
}
