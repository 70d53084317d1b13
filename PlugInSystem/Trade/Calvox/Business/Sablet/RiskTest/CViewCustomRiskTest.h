#pragma once

// The risk questionnaire: the brokerage's online-business site in a browser; once its
// questionnaire page has loaded, the counter's questions are built into the page through its
// functions, the page's answers go back to the counter and its rating is shown in a box. Only
// the questionnaire page of the configured site (https, or http of this machine) is listened
// to; without such a site the investor is told the function is not offered. UI thread.
#include "Business/Sablet/RiskTest/RiskTestRules.h"
#include "Business/Sablet/WebPage/CWebPageView.h"

#include <memory>
#include <string>
#include <vector>

class CTextTable;
class ITradeBusiWndManager;
struct TradeEventRecord;

class CViewCustomRiskTest final : public CWebPageView {
public:
    static constexpr int kFormId = 1061;
    static constexpr const char* kPage = "fxcp.html";

    CViewCustomRiskTest();
    ~CViewCustomRiskTest() override;

    // ITradeBusiWnd
    BOOL Create(IView* host) override;
    void Close() override;
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewCustomRiskTest; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewCustomRiskTest; }

    // The site's root address: Settings/Sablet.ini, [WebSite] RiskTestRoot.
    [[nodiscard]] static std::string ConfiguredSiteRoot();

    [[nodiscard]] const std::string& SurveyNumber() const { return m_surveyNumber; }
    [[nodiscard]] const std::vector<SQuestionItem>& Questions() const { return m_questions; }
    [[nodiscard]] unsigned QuestionQueryId() const { return m_questionId; }
    [[nodiscard]] unsigned AnswerSubmitId() const { return m_submitId; }

private:
    void OnDocumentComplete(const std::string& url) override;
    void OnBeforeNavigate(const std::string& address, const std::string& document) override;
    void SendQuestionQuery();
    void SubmitAnswers(std::string_view payload);
    void OnTradeEvent(const TradeEventRecord* record) override;
    void OnAnswer(const TradeEventRecord& record);
    void BuildQuestionnaire();

    std::unique_ptr<CTextTable> m_questionTable;
    std::vector<SQuestionItem> m_questions;
    std::string m_surveyNumber;
    std::string m_siteRoot;
    unsigned m_questionId = 0;
    unsigned m_submitId = 0;
};
