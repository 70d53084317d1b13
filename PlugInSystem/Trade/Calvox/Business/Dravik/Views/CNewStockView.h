#pragma once

// What every new-stock window shares: a business form view (CBusinessFormView) on the order
// forms' gradient, with the column layout stored for its menu path. It sends its
// requests itself: queries behind a zero head, orders behind a head the manager fills from the
// chosen shareholder record, each under one request id per kind. Its answer routine shows a
// refusal (2009) under "提示" after the prefix of the request it refuses, and a time-out under
// "信息" with the text of that request; both clear the id, so the request can go again. Text
// answers go to the window's own OnAnswer. The list's pop-up menu offers export, sum and
// refresh (the sum dialog where the window has a sum line); labels and option buttons paint no ground and use the
// plug-in font. UI thread.
#include "Common/Controls/COrderPressHold.h"
#include "Common/Controls/Plugin/CBusinessFormView.h"
#include "Common/Records/SListColItem.h"
#include "Common/TradeHelpers/OrderRow.h"

#include <string>
#include <vector>

class CMultiRequestList;
class CRequestTable;
class QPoint;

class CNewStockView : public CBusinessFormView {
public:
    // The list's pop-up menu: export, sum, refresh.
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandSum = 32772;
    static constexpr int kCommandRefresh = 32773;
    static constexpr const char* kTimeoutCaption = "信息";
    static constexpr const char* kRefusalCaption = "提示";

    explicit CNewStockView(std::string menuPath);
    ~CNewStockView() override;

    // Cancels every request still out, then the window goes (or the object without one).
    void Close() override;

    // FALSE for a window that cannot be made or a missing central service.
    BOOL CreateUnder(CWnd* parent) override;
    [[nodiscard]] const std::vector<SListColItem>& Columns() const { return m_columns; }

    // Whether a request of the window still waits for its answer.
    [[nodiscard]] bool RequestsOut() const;
    // The list's pop-up menu at a point of the screen; the chosen command runs.
    void ShowListMenu(const QPoint& global);
    // 32771 exports, 32772 sums (RunColumnSums), 32773 refreshes; FALSE for other commands.
    BOOL RunListCommand(int command);

protected:
    // A kind of request: its id, the time-out text (null: no box) and the refusal's prefix
    // (null: the reason alone). Registered once, in the order time-outs are matched.
    struct SRequestKind {
        unsigned* id;
        const char* timeoutText;
        const char* refusalPrefix;
    };
    void AddRequestKind(unsigned* id, const char* timeoutText, const char* refusalPrefix);

    // Nothing is sent without the manager or a current account; false then.
    bool SendQuery(const CRequestTable& table, unsigned* id);
    bool SendFundsQuery(unsigned* id);
    // The order behind the head filled from the account's shareholder record.
    bool SendOrder(const std::string& function, int record, const order_rules::SOrderFields& fields, unsigned* id);
    // Settles a request of a batch the window sent (answer, refusal or time-out) and, once the
    // last one is settled, shows the batch's summary under "提示"; false for an event of no
    // request of the batch.
    bool SettleBatchRequest(CMultiRequestList& batch, const TradeEventRecord& record);
    // Cancels the batch's requests still out and forgets the batch.
    void CancelBatch(CMultiRequestList& batch);

    // The controls and the list; after the column layout was read.
    virtual void BuildForm() = 0;
    // A text answer (2015) addressed to this window.
    virtual void OnAnswer(const TradeEventRecord& record) = 0;
    // Sees every answer, refusal and time-out addressed to the window first; true when it took
    // the event (a request of a batch the window tracks), which then goes no further.
    virtual bool TakeTrackedEvent(const TradeEventRecord&) { return false; }
    virtual void Export() {}
    // The sum command: a window with a sum line runs the sum dialog for its path; others do
    // nothing.
    virtual void RunColumnSums() {}

    // One order per press: the order window's submit, held from its press until the channel
    // names the order it sent; every event addressed to the window is shown to it.
    COrderPressHold m_orderHold;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnTradeEvent(const TradeEventRecord* record) override;
    void OnRefusal(const TradeEventRecord& record);
    void OnTimeout(const TradeEventRecord& record);

    std::vector<SListColItem> m_columns;
    std::vector<SRequestKind> m_kinds;
};
