#pragma once

// The votes cast: the result page asks for a date range and shows the votes of that range.
// Only our own result page is listened to. UI thread.
#include "Business/Sablet/WebPage/CWebPageView.h"

#include <memory>
#include <string>

class CTextTable;
struct TradeEventRecord;

class CViewWLTPCX final : public CWebPageView {
public:
    static constexpr int kFormId = 1064;

    CViewWLTPCX();
    ~CViewWLTPCX() override;

    // ITradeBusiWnd
    BOOL Create(IView* host) override;
    void Close() override;
    // Asks the page for its range and gives it the account choice.
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewWLTPCX; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewWLTPCX; }

private:
    void OnDocumentComplete(const std::string& url) override;
    void OnBeforeNavigate(const std::string& address, const std::string& document) override;
    void SendResultQuery(unsigned begin, unsigned end);
    void FillResultPage();
    void OnTradeEvent(const TradeEventRecord* record) override;
    void OnAnswer(const TradeEventRecord& record);

    std::unique_ptr<CTextTable> m_results;
    std::string m_folder;
    unsigned m_resultId = 0;
};
