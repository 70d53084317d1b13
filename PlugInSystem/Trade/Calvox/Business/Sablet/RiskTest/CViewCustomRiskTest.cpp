/*
 * Carries a questionnaire between the trading server and a web page. Refresh opens the site; when
 * the page has loaded, OnDocumentComplete sends the question query, and its answer reaches
 * BuildQuestionnaire through OnTradeEvent and OnAnswer. The page replies by navigating to a
 * "javascript:" address, which OnBeforeNavigate picks up and SubmitAnswers forwards, and the
 * rating comes back through OnAnswer. m_questionId and m_submitId tell the two requests apart,
 * with 0 meaning that none is pending.
 */
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/WebPage/CWebPage.h"
#include "Business/Sablet/WebPage/PageMessages.h"
#include "Common/Controls/OfferedPage.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Folders.h"
#include "Platform/Presenter.h"
#include "Platform/ProfileFile.h"
#include "Platform/Widgets/WebBrowser.h"

namespace {

constexpr int kTableBlock = 10;
constexpr const char* kQuestionFunction = "99000100";
constexpr const char* kSubmitFunction = "99000394";
// The page signals the program by navigating to an address that starts with one of these; the rest
// of the address is the payload. They must match what the page's script sends.
constexpr const char* kSubmitPrefix = "javascript:submit();";
constexpr const char* kMsgBoxPrefix = "javascript:MsgBox();";
constexpr const char* kTipCaption = "提示";

}  // namespace

CViewCustomRiskTest::CViewCustomRiskTest() : m_questionTable(std::make_unique<CTextTable>(kTableBlock)) {}

CViewCustomRiskTest::~CViewCustomRiskTest() = default;

std::string CViewCustomRiskTest::ConfiguredSiteRoot()
{
    std::string folder = plat::ProgramFolder();
    // The settings path is appended directly, so the folder needs its closing slash. An empty
    // folder is left alone, which makes the path relative.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // A missing entry gives an empty root, the case in which Refresh reports that the function is
    // not offered.
    return plat::GetProfileString(folder + "Settings/Sablet.ini", "WebSite", "RiskTestRoot", "");
}

BOOL CViewCustomRiskTest::Create(IView* host)
{
    if (!CreateBrowserWindow(host))
        return FALSE;
    // The root must be read before Refresh, which checks it and navigates to it. It is read once
    // per Create, so a changed setting does not reach a window already open.
    m_siteRoot = ConfiguredSiteRoot();
    Refresh();
    return TRUE;
}

void CViewCustomRiskTest::Close()
{
    m_questions.clear();
    // Both request ids are handed over, since either request may still be unanswered when the
    // window closes.
    CloseView({&m_questionId, &m_submitId});
}

void CViewCustomRiskTest::Refresh()
{
    if (Browser() == nullptr)
        return;
    // No site, or one that could be anyone's (plain http to another machine): the investor is
    // told the function is not offered, and the page stays empty.
    if (!PageMessages::IsSecureSiteRoot(m_siteRoot)) {
        SayNotOffered(GetSafeHwnd());
        return;
    }
    Browser()->Navigate(m_siteRoot);
}

void CViewCustomRiskTest::OnDocumentComplete(const std::string& url)
{
    // Other pages of the site load without a query. Each completed load of the questionnaire page
    // asks for the questions again.
    if (PageMessages::IsSitePage(url, m_siteRoot, kPage))
        SendQuestionQuery();
}

void CViewCustomRiskTest::OnBeforeNavigate(const std::string& address, const std::string& document)
{
    // The test is on the document that is navigating, not on the target address, so a submit or
    // message address coming from another page is ignored.
    if (!PageMessages::IsSitePage(document, m_siteRoot, kPage))
        return;
    if (const std::optional<std::string> payload = PageMessages::Payload(address, kSubmitPrefix))
        SubmitAnswers(*payload);
    else if (const std::optional<std::string> text = PageMessages::Payload(address, kMsgBoxPrefix))
        (void)plat::MessageBox(GetSafeHwnd(), *text, kTipCaption, MB_OK);
}

void CViewCustomRiskTest::SendQuestionQuery()
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || manager->GetCurrentAccount() == nullptr)
        return;
    CRequestTable request(kQuestionFunction);
    request.AddField("SURVEY_CLS", "");
    request.AddField("USER_TYPE", "0");
    request.AddField("SURVEY_TYPES", "");
    request.AddField("SURVEY_SN", "");
    request.AddField("VERSION", "");
    request.EndRow();
    // Dropped before the new query goes out, so an earlier survey's number cannot linger;
    // BuildQuestionnaire sets the next one.
    m_surveyNumber.clear();
    (void)SendTextTableRequest(*manager, request, &m_questionId, GetSafeHwnd());
}

void CViewCustomRiskTest::SubmitAnswers(std::string_view payload)
{
    const SSurveyAnswers answers = ParseSurveyPayload(payload);
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    // Columns and cells are both needed: if either is empty, nothing is sent and no message
    // appears.
    if (answers.columns.empty() || answers.cells.empty() || account == nullptr)
        return;
    CRequestTable request(kSubmitFunction);
    request.AddField("USER_CODE", std::to_string(account->LoginRecord(0).customerId));
    // This number comes from the question table, not from the page's payload, so the answers are
    // filed under the survey last built.
    request.AddField("SURVEY_SN", m_surveyNumber);
    request.AddField("ANS_STATUS", "1");
    request.AddField("SURVEY_COLS", answers.columns);
    request.AddField("SURVEY_CELLS", answers.cells);
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_submitId, GetSafeHwnd());
}

void CViewCustomRiskTest::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr)
        return;
    if (record->event == KyvernEventAnswer) {
        OnAnswer(*record);
        return;
    }
    // An idle id is 0, so a record with id 0 would otherwise match a request that was never sent.
    if (record->event != KyvernEventTimeout || record->requestId == 0)
        return;
    const char* text = nullptr;
    if (record->requestId == m_questionId) {
        text = "风险评测试题查询";
        // Cleared before the message box opens, so an event arriving while the box is up no longer
        // matches this request.
        m_questionId = 0;
    } else if (record->requestId == m_submitId) {
        text = "风险评测试题答案提交";
        m_submitId = 0;
    }
    // A timeout that belongs to neither request leaves text null and passes silently.
    if (text != nullptr)
        (void)plat::MessageBox(GetSafeHwnd(), text, "信息", MB_OK);
}

void CViewCustomRiskTest::OnAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = PluginManager();
    // Only answers addressed to this very window are handled.
    if (record.window != GetSafeHwnd() || manager == nullptr)
        return;
    // Errors are dealt with before the ordinary answers, and a refused request gives up its id
    // here as it would on success.
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        // Another request's error is shown with the server's text alone.
        std::string text;
        if (record.requestId != 0 && record.requestId == m_questionId) {
            text = "请求风险评测试题信息已提交，证券系统返回的原因：\r\n";
            m_questionId = 0;
        } else if (record.requestId != 0 && record.requestId == m_submitId) {
            text = "提交风险评测试题答案，证券系统返回的原因：\r\n";
            m_submitId = 0;
        }
        (void)plat::MessageBox(GetSafeHwnd(), text + ErrorReasonText(record), kTipCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (record.functionCode != RequestKindTextTable || record.requestId == 0)
        return;
    std::string function;
    if (record.requestId == m_questionId) {
        m_questionId = 0;
        // Row 1 is the first one read, so a table with a single row holds no questions and the
        // page is left as it is.
        if (manager->ParseAnswer(record.data, &function, m_questionTable.get(), FALSE) &&
            plat::EqualsNoCase(function, kQuestionFunction) && m_questionTable->GetRowCount() > 1)
            BuildQuestionnaire();
    } else if (record.requestId == m_submitId) {
        m_submitId = 0;
        // The rating gets a table of its own, which leaves the questions in m_questionTable
        // untouched.
        CTextTable rating(kTableBlock);
        if (!manager->ParseAnswer(record.data, &function, &rating, FALSE) ||
            !plat::EqualsNoCase(function, kSubmitFunction) || rating.GetRowCount() <= 1)
            return;
        const std::string text = "测试分数：" + Cell(rating, 1, "SURVEY_SCORE") + "\r\n 风险等级：" +
                                 Cell(rating, 1, "RATING_LVL") + "\r\n 等级名称：" +
                                 Cell(rating, 1, "RATING_LVL_NAME") + "\r\n 答题日期：" +
                                 Cell(rating, 1, "RATING_DATE") + "\r\n";
        (void)plat::MessageBox(GetSafeHwnd(), text, kTipCaption, MB_OK);
    }
}

// Relies on the caller having checked that row 1 exists. The survey number is kept for
// SubmitAnswers, and the questions are turned into script calls, made in the order
// QuestionnaireCalls returns them.
void CViewCustomRiskTest::BuildQuestionnaire()
{
    m_surveyNumber = Cell(*m_questionTable, 1, "SURVEY_SN");
    m_questions = BuildQuestions(*m_questionTable);
    for (const SPageCall& call : QuestionnaireCalls(m_questions))
        CallPageScript(Browser(), call.function, call.args);
}
