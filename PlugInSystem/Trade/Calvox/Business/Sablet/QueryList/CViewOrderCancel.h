#pragma once

// The order-cancel list: today's orders that can still be cancelled, each with a check box.
// One confirmation cancels every checked order with a request each; one box reports the whole
// batch once every request is answered, and the list is asked again. The trading screen also
// drives it with item commands ("WM_CHANGEWND_ITEMDATA": cancel all, or one order by its
// number), which wait behind a download notice until the list has come once. UI thread.
#include "Business/Sablet/QueryList/CQueryListView.h"
#include "Business/Sablet/QueryList/SBatchSubmitItem.h"

#include <memory>
#include <vector>

class CInfoShowDlg;
class QAbstractButton;

class CViewOrderCancel final : public CQueryListMember<CViewOrderCancel> {
public:
    static const SQueryListForm kForm;
    static constexpr int kCancelButtonId = 1057;
    static constexpr int kCheckAllId = 1052;
    static constexpr int kCheckNoneId = 1053;
    static constexpr int kRefreshId = 1054;
    static constexpr int kExportId = 1055;
    static constexpr int kCountId = 1056;
    static constexpr const char* kNothingCheckedText =
        "请选择您要撤销的交易单！\r\n您可以在此页面双击记录进行撤单，也可以在当日委托查询界面\r\n双击记录进行撤单";
    static constexpr const char* kNotSentReason = "撤单请求未能发出";
    static constexpr const char* kTimeoutReason = "请求超时";
    // Item commands: the low four bits; the order number of a single cancel in bits 4 to 23.
    static constexpr LPARAM kCancelAllCommand = 2;
    static constexpr LPARAM kCancelOneCommand = 1;

    CViewOrderCancel();
    ~CViewOrderCancel() override;

    BOOL Create(IView* host) override;
    void Close() override;
    void Refresh() override;

    void CancelChecked();
    LRESULT OnChangeItemData(LPARAM command);
    void ShowBatchResult();

    [[nodiscard]] const std::vector<SBatchSubmitItem>& Batch() const { return m_batch; }
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    // The table rows of the checked list rows, in the order the list shows them.
    [[nodiscard]] std::vector<int> CheckedRows() const;

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    bool OnOwnEvent(const TradeEventRecord& record) override;
    void OnListFilled() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void SendCancels();
    void CheckAll(bool checked);
    void CancelBatchRequests();
    // Shows the result once every request of a finished send is answered.
    void FinishBatchWhenAnswered();
    [[nodiscard]] bool IsDataRow(int row) const;

    std::vector<SBatchSubmitItem> m_batch;
    bool m_busy = false;
    bool m_loaded = false;
    CInfoShowDlg* m_wait = nullptr;  // the download notice while it is up
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::vector<QAbstractButton*> m_buttons;  // cancel, check all, check none
};
