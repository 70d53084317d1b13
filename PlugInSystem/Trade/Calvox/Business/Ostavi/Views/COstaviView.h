#pragma once

// What every bank window shares: a business form view (CBusinessFormView) painting nothing of
// its own. It sends its requests itself, each behind a zero head; every
// buffer a request was built in is wiped once the manager has taken it, since the transfer
// and balance requests carry passwords (the request table wipes its own copies). Answers
// addressed to this window reach OnAnswer (2015), OnRefusal (2009) and OnTimeout. Labels paint
// no ground and use the plug-in's label font. UI thread.
#include "Common/Controls/Plugin/CBusinessFormView.h"

#include <memory>
#include <string>
#include <vector>

class CRequestTable;

class COstaviView : public CBusinessFormView {
public:
    static constexpr const char* kTimeoutCaption = "信息";

    explicit COstaviView(std::string menuPath);
    ~COstaviView() override;

    // Cancels every request still out, then the window goes (or the object without one).
    void Close() override;

    // FALSE for a window that cannot be made or a missing manager.
    BOOL CreateUnder(CWnd* parent) override;

    // The buffer the last request was built in (a test's look after the send: wiped).
    [[nodiscard]] std::shared_ptr<const std::vector<unsigned char>> LastRequestBuffer() const { return m_buffer; }

protected:
    // The current account's fund account as the requests write it; empty without one.
    [[nodiscard]] std::string FundId() const;
    // Nothing is sent without the manager or a current account; false then.
    bool SendRequest(const CRequestTable& table, unsigned* id);
    // Cancels a pending request and clears its id.
    void CancelPending(unsigned* id);

    // The controls, once the window exists.
    virtual void BuildForm() = 0;
    // Every request id that may be pending, for Close.
    [[nodiscard]] virtual std::vector<unsigned*> PendingIds() = 0;
    virtual void OnAnswer(const TradeEventRecord& record) = 0;
    virtual void OnRefusal(const TradeEventRecord& record) = 0;
    virtual void OnTimeout(const TradeEventRecord& record) = 0;

private:
    LRESULT OnTradeEvent(const TradeEventRecord* record) override;

    std::shared_ptr<std::vector<unsigned char>> m_buffer = std::make_shared<std::vector<unsigned char>>();
};
