#pragma once

// What every bank window shares: it is a business window (ITradeBusiWnd) with its menu path,
// painting nothing of its own. It sends its requests itself, each behind a zero head; every
// buffer a request was built in is wiped once the manager has taken it, since the transfer
// and balance requests carry passwords (the request table wipes its own copies). Answers
// addressed to this window reach OnAnswer (2015), OnRefusal (2009) and OnTimeout. Labels paint
// no ground and use the plug-in's label font. UI thread.
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRequestTable;
class CTextTable;
class ITradeBusiWndManager;
class QLabel;
class QWidget;
class SAccountInfo;
struct TradeEventRecord;

class COstaviView : public CWidgetWnd, public ITradeBusiWnd {
public:
    static constexpr const char* kTimeoutCaption = "信息";

    explicit COstaviView(std::string menuPath);
    ~COstaviView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    // FALSE for a null host, a window that cannot be made or a missing manager.
    BOOL Create(IView* host) override;
    // Cancels every request still out, then the window goes (or the object without one).
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Reserved7(void*, void*) override {}

    // Create's work under a parent window.
    BOOL CreateUnder(CWnd* parent);
    [[nodiscard]] const std::string& MenuPath() const { return m_menuPath; }

    // The buffer the last request was built in (a test's look after the send: wiped).
    [[nodiscard]] std::shared_ptr<const std::vector<unsigned char>> LastRequestBuffer() const { return m_buffer; }

protected:
    [[nodiscard]] ITradeBusiWndManager* Manager() const;
    // Null without a manager.
    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    // The current account's fund account as the requests write it; empty without one.
    [[nodiscard]] std::string FundId() const;
    // Nothing is sent without the manager or a current account; false then.
    bool SendRequest(const CRequestTable& table, unsigned* id);
    // Cancels a pending request and clears its id.
    void CancelPending(unsigned* id);
    // Parses a text answer into table; true only when it parses and its function is function.
    bool ParseAnswer(const TradeEventRecord& record, CTextTable& table, std::string_view function) const;

    // A caption that paints no ground, in the label font; colour 0x00bbggrr.
    [[nodiscard]] QLabel* MakeLabel(const char* text, std::optional<unsigned> colour = std::nullopt);
    void MakeTransparent(QWidget* control) const;
    void ShowBox(const std::string& text, const char* caption, UINT type);

    // The controls, once the window exists.
    virtual void BuildForm() = 0;
    // Every request id that may be pending, for Close.
    [[nodiscard]] virtual std::vector<unsigned*> PendingIds() = 0;
    virtual void OnAnswer(const TradeEventRecord& record) = 0;
    virtual void OnRefusal(const TradeEventRecord& record) = 0;
    virtual void OnTimeout(const TradeEventRecord& record) = 0;

private:
    LRESULT OnTradeEvent(const TradeEventRecord* record);

    std::string m_menuPath;
    std::shared_ptr<std::vector<unsigned char>> m_buffer = std::make_shared<std::vector<unsigned char>>();
};
