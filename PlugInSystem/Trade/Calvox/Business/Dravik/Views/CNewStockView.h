#pragma once

// What every new-stock window shares: it is a business window (ITradeBusiWnd) on the order
// forms' gradient, with its menu path and the column layout stored for that path. It sends its
// requests itself: queries behind a zero head, orders behind a head the manager fills from the
// chosen shareholder record, each under one request id per kind. Its answer routine shows a
// refusal (2009) under "提示" after the prefix of the request it refuses, and a time-out under
// "信息" with the text of that request; both clear the id, so the request can go again. Text
// answers go to the window's own OnAnswer. The list's pop-up menu offers export, sum and
// refresh; labels and option buttons paint no ground and use the plug-in font. UI thread.
#include "Common/Controls/COrderPressHold.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SListColItem.h"
#include "Common/TradeHelpers/OrderRow.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMultiRequestList;
class CRequestTable;
class CTextTable;
class ITradeBusiWndManager;
class QLabel;
class QPoint;
class QWidget;
class SAccountInfo;
struct TradeEventRecord;

class CNewStockView : public CWidgetWnd, public ITradeBusiWnd {
public:
    // The list's pop-up menu: export, sum (does nothing), refresh.
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandSum = 32772;
    static constexpr int kCommandRefresh = 32773;
    static constexpr const char* kTimeoutCaption = "信息";
    static constexpr const char* kRefusalCaption = "提示";

    explicit CNewStockView(std::string menuPath);
    ~CNewStockView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    // FALSE for a null host, a window that cannot be made or a missing central service.
    BOOL Create(IView* host) override;
    // Cancels every request still out, then the window goes (or the object without one).
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Reserved7(void*, void*) override {}

    // Create's work under a parent window.
    BOOL CreateUnder(CWnd* parent);
    [[nodiscard]] const std::string& MenuPath() const { return m_menuPath; }
    [[nodiscard]] const std::vector<SListColItem>& Columns() const { return m_columns; }

    // Whether a request of the window still waits for its answer.
    [[nodiscard]] bool RequestsOut() const;
    // The list's pop-up menu at a point of the screen; the chosen command runs.
    void ShowListMenu(const QPoint& global);
    // 32771 exports, 32772 does nothing, 32773 refreshes; FALSE for other commands.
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
    // A window that serves two paths takes its path before Create reads the path's layout.
    void SetMenuPath(std::string path) { m_menuPath = std::move(path); }

    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    // Null without a manager.
    [[nodiscard]] SAccountInfo* CurrentAccount() const;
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
    // Parses a text answer into table; true only when it parses and its function is one of
    // functions (letter case ignored).
    bool ParseAnswer(const TradeEventRecord& record, CTextTable& table,
                     std::initializer_list<std::string_view> functions, bool append = false) const;

    // A caption that paints no ground, in the plug-in font; colour 0x00bbggrr.
    [[nodiscard]] QLabel* MakeLabel(const char* text, std::optional<COLORREF> colour = std::nullopt);
    // Gives a control the plug-in font and no ground of its own (labels, option buttons).
    void MakeTransparent(QWidget* control) const;
    void ShowBox(const std::string& text, const char* caption, UINT type);

    // The controls and the list; after the column layout was read.
    virtual void BuildForm() = 0;
    // A text answer (2015) addressed to this window.
    virtual void OnAnswer(const TradeEventRecord& record) = 0;
    // Sees every answer, refusal and time-out addressed to the window first; true when it took
    // the event (a request of a batch the window tracks), which then goes no further.
    virtual bool TakeTrackedEvent(const TradeEventRecord&) { return false; }
    virtual void Export() {}

    // One order per press: the order window's submit, held from its press until the channel
    // names the order it sent; every event addressed to the window is shown to it.
    COrderPressHold m_orderHold;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnTradeEvent(const TradeEventRecord* record);
    void OnRefusal(const TradeEventRecord& record);
    void OnTimeout(const TradeEventRecord& record);

    std::string m_menuPath;
    std::vector<SListColItem> m_columns;
    std::vector<SRequestKind> m_kinds;
};

// The answer's value, the empty text for a missing column or row (an answer that lacks a column
// the window reads is read as empty, never as null).
[[nodiscard]] std::string CellValue(const CTextTable& table, int row, const char* column);
