/*
 * Shows the votes of a date range on a local page. When the page has loaded, Refresh runs its
 * query script, and the chosen dates come back as a javascript: address that OnBeforeNavigate
 * checks before SendResultQuery asks for the data. The answer is matched by m_resultId, parsed
 * into m_results and written to the page row by row. A zero m_resultId means no query is waiting.
 */
#include "Business/Sablet/Voting/CViewWLTPCX.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Business/Sablet/Voting/VotingRules.h"
#include "Business/Sablet/WebPage/CWebPage.h"
#include "Business/Sablet/WebPage/PageMessages.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QUrl>

#include <filesystem>

namespace {

constexpr int kQueryTableBlock = 10;
constexpr const char* kPage = "tpcx.html";
constexpr const char* kQueryTipCaption = "提示";
constexpr const char* kQueryErrorCaption = "错误提示";
// Twelve columns, in the order in which FillResultPage joins its values; the two must be changed
// together.
constexpr const char* kResultHeader =
    "大会编码&产品代码&赞成数量&反对数量&弃权数量&议案编号&议案名称&议案类型&股东代码&交易所名称&客户号&信息说明";

}  // namespace

CViewWLTPCX::CViewWLTPCX() : m_results(std::make_unique<CTextTable>(kQueryTableBlock)) {}

CViewWLTPCX::~CViewWLTPCX() = default;

// No query is sent here, because the dates come from the page. The first one can start only after
// OnDocumentComplete.
BOOL CViewWLTPCX::Create(IView* host)
{
    if (!CreateBrowserWindow(host))
        return FALSE;
    m_folder = CViewWLTP::PageFolder();
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    Browser()->Navigate(PageMessages::LocalPageAddress(m_folder, kPage));
    return TRUE;
}

void CViewWLTPCX::Close()
{
    CloseView({&m_resultId});
}

void CViewWLTPCX::Refresh()
{
    // The script call does not depend on an account; without one, SendResultQuery drops the query
    // later. The account choice puts the account of market "1" first.
    CallPageScript(Browser(), "tpcxQuery", {});
    ITradeBusiWndManager* manager = PluginManager();
    if (manager != nullptr && manager->GetCurrentAccount() != nullptr)
        CallPageScript(Browser(), "addGddm", {AccountChoiceOf(*manager, "1")});
}

void CViewWLTPCX::OnDocumentComplete(const std::string& url)
{
    if (PageMessages::IsLocalPage(url, m_folder, kPage))
        Refresh();
}

// Navigation from other documents, and addresses without the query prefix, are left alone.
void CViewWLTPCX::OnBeforeNavigate(const std::string& address, const std::string& document)
{
    if (!PageMessages::IsLocalPage(document, m_folder, kPage))
        return;
    const std::optional<std::string> payload = PageMessages::Payload(address, "javascript:tpcxQuery();");
    if (!payload)
        return;
    SVoteDates dates;
    // Missing dates end the query silently, while unreadable or reversed ones are reported. Only
    // the Valid case sends a request.
    switch (ParseVoteDates(*payload, dates)) {
    case EVoteDates::Missing: return;
    case EVoteDates::Invalid:
        (void)plat::MessageBox(GetSafeHwnd(), "日期输入不合法！", kQueryErrorCaption, MB_OK | MB_ICONHAND);
        return;
    case EVoteDates::Reversed:
        (void)plat::MessageBox(GetSafeHwnd(), "开始日期不能大于结束日期", kQueryErrorCaption, MB_OK | MB_ICONHAND);
        return;
    case EVoteDates::Valid: SendResultQuery(dates.begin, dates.end); return;
    }
}

void CViewWLTPCX::SendResultQuery(unsigned begin, unsigned end)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || manager->GetCurrentAccount() == nullptr)
        return;
    const SYSTEMTIME now = plat::Clock().LocalTime();
    // Written as year, month and day digits, so that comparing numbers compares dates: 5 March
    // 2024 gives 20240000 + 300 + 5 = 20240305, the same form as begin and end.
    const unsigned today = now.wYear * 10000u + now.wMonth * 100u + now.wDay;
    CRequestTable request("440003");
    // The start date alone decides the flag. A range from yesterday to today is sent with "H"; one
    // that starts today or later is sent with "R".
    request.AddField("queryflag", begin < today ? "H" : "R");
    request.AddField("begindate", std::to_string(begin));
    request.AddField("enddate", std::to_string(end));
    for (const char* name : {"tpmarket", "meetingseq", "vid", "market", "votecode"})
        request.AddField(name, "");
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_resultId, GetSafeHwnd());
}

void CViewWLTPCX::FillResultPage()
{
    ITradeBusiWndManager* manager = PluginManager();
    CallPageScript(Browser(), "addTableHeader", {kResultHeader});
    for (int row = 1; row < m_results->GetRowCount(); ++row) {
        const auto value = [&](const char* name) { return Cell(*m_results, row, name); };
        // The codes P and L are replaced by readable names; another code is shown as it came.
        std::string type = value("vtype");
        if (plat::EqualsNoCase(type, "P"))
            type = "普通议案";
        else if (plat::EqualsNoCase(type, "L"))
            type = "累积投票议案";
        std::string text;
        for (const char* name : {"meetingseq", "votecode", "voteagree", "voteagainst", "votecancel", "vid", "vinfo"})
            text += value(name) + "&";
        // The closing "&" leaves the twelfth column, the remark, empty.
        text +=
            type + "&" + value("secuid") + "&" + MarketNameOf(manager, value("market")) + "&" + value("custid") + "&";
        CallPageScript(Browser(), "addTableRow", {text});
    }
}

// A timeout counts only for the query still waiting. Clearing the id makes a late answer to it
// fail the match in OnAnswer.
void CViewWLTPCX::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr)
        return;
    if (record->event == KyvernEventAnswer) {
        OnAnswer(*record);
    } else if (record->event == KyvernEventTimeout && record->requestId != 0 && record->requestId == m_resultId) {
        m_resultId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), "网络投票结果查询", "信息", MB_OK);
    }
}

void CViewWLTPCX::OnAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (record.window != GetSafeHwnd() || manager == nullptr)
        return;
    // An error text addressed to this window is shown even when its id is not the waiting one.
    // Only the waiting query's error gets the introductory line and ends the wait.
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        std::string text;
        if (record.requestId != 0 && record.requestId == m_resultId) {
            text = "请求网络投票结果信息已提交，证券系统返回的原因：\r\n";
            m_resultId = 0;
        }
        (void)plat::MessageBox(GetSafeHwnd(), text + ErrorReasonText(record), kQueryTipCaption,
                               MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The zero test is needed because m_resultId is itself zero when nothing is waiting, and an
    // answer without an id would then match.
    if (record.functionCode != RequestKindTextTable || record.requestId == 0 || record.requestId != m_resultId)
        return;
    // Cleared before parsing, so an unusable answer also ends the query.
    m_resultId = 0;
    std::string function;
    if (!manager->ParseAnswer(record.data, &function, m_results.get(), FALSE) ||
        !plat::EqualsNoCase(function, "440003"))
        return;
    // Row 0 holds no vote, so a single row already means an empty result.
    if (m_results->GetRowCount() <= 1)
        (void)plat::MessageBox(GetSafeHwnd(), "当前时间区间内还没有投票委托。", kQueryTipCaption,
                               MB_OK | MB_ICONEXCLAMATION);
    else
        FillResultPage();
}
