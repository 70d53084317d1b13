#pragma once

// The risk questionnaire: the brokerage's online-business site in a browser; once its
// questionnaire page has loaded, the counter's questions are built into the page through its
// functions, the page's answers go back to the counter and its rating is shown in a box. Only
// the questionnaire page of the configured https site is listened to. UI thread.
#include "Business/Sablet/RiskTest/RiskTestRules.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <string>
#include <vector>

class CTextTable;
class IWebBrowser;
class ITradeBusiWndManager;
struct TradeEventRecord;

class CViewCustomRiskTest final : public CWidgetWnd, public ITradeBusiWnd {
public:
    static constexpr int kFormId = 1061;
    static constexpr int kBrowserId = 1061;
    static constexpr const char* kPage = "fxcp.html";

    CViewCustomRiskTest();
    ~CViewCustomRiskTest() override;

    // ITradeBusiWnd, in its slot order
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewCustomRiskTest; }
    BOOL PreTranslateMessage(MSG*) override { return TRUE; }
    void Reserved7(void*, void*) override {}
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewCustomRiskTest; }

    // The site's root address: Settings/Sablet.ini, [WebSite] RiskTestRoot.
    [[nodiscard]] static std::string ConfiguredSiteRoot();

    [[nodiscard]] const std::string& SurveyNumber() const { return m_surveyNumber; }
    [[nodiscard]] const std::vector<SQuestionItem>& Questions() const { return m_questions; }
    [[nodiscard]] unsigned QuestionQueryId() const { return m_questionId; }
    [[nodiscard]] unsigned AnswerSubmitId() const { return m_submitId; }

private:
    void OnDocumentComplete(const std::string& url);
    void OnBeforeNavigate(const std::string& address, const std::string& document);
    void SendQuestionQuery();
    void SubmitAnswers(std::string_view payload);
    void OnTradeEvent(const TradeEventRecord* record);
    void OnAnswer(const TradeEventRecord& record);
    void BuildQuestionnaire();

    std::unique_ptr<IWebBrowser> m_browser;
    std::unique_ptr<CTextTable> m_questionTable;
    std::vector<SQuestionItem> m_questions;
    std::string m_surveyNumber;
    std::string m_siteRoot;
    unsigned m_questionId = 0;
    unsigned m_submitId = 0;
};
