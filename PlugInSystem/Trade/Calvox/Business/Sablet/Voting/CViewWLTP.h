#pragma once

// Online voting: the meeting list page shows the meetings open for voting; a meeting's motion
// page shows its motions and sends the investor's votes, one request per vote, summed up in one
// box once every vote is answered. Only our own pages of the voting folder are listened to, and
// a vote goes only for the motion page's stock with one of the fund account's shareholder
// accounts of that market. UI thread.
#include "Business/Sablet/QueryList/SBatchSubmitItem.h"
#include "Business/Sablet/WebPage/CWebPageView.h"
#include "Business/Sablet/WebPage/PageCall.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;
struct TradeEventRecord;

class CViewWLTP final : public CWebPageView {
public:
    static constexpr int kFormId = 1063;

    CViewWLTP();
    ~CViewWLTP() override;

    // ITradeBusiWnd
    BOOL Create(IView* host) override;
    void Close() override;
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewWLTP; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewWLTP; }

    // The folder of the voting pages, beside the program.
    [[nodiscard]] static std::string PageFolder();
    [[nodiscard]] const std::vector<SBatchSubmitItem>& VoteItems() const { return m_votes; }

private:
    void OnNavigateComplete(const std::string& url) override;
    void OnDocumentComplete(const std::string& url) override;
    void OnBeforeNavigate(const std::string& address, const std::string& document) override;
    void SendMeetingQuery();
    void SendMotionQuery(const std::string& meeting);
    void FillMeetingPage();
    void OpenMeeting(const std::string& link);
    void SubmitVotes(std::string_view payload);
    void ClearVoteItems();
    void CheckVotesDone();
    void OnTradeEvent(const TradeEventRecord* record) override;
    void OnAnswer(const TradeEventRecord& record);
    // The vote item waiting for id, or null.
    SBatchSubmitItem* VoteItem(unsigned id);
    [[nodiscard]] bool IsPage(const std::string& document, const char* page) const;

    std::unique_ptr<CTextTable> m_meetings;
    std::unique_ptr<CTextTable> m_motions;
    std::string m_folder;
    std::string m_title;
    std::string m_market;
    std::string m_stock;
    unsigned m_meetingId = 0;
    unsigned m_motionId = 0;
    // The motions are asked while their page still loads; an answer that comes before the page
    // can take it waits here for the page.
    bool m_motionPageLoaded = false;
    std::vector<SPageCall> m_motionCalls;
    std::vector<SBatchSubmitItem> m_votes;
};
