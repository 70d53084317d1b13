/*
 * Walks an unsigned customer through the flow agreement in three web exchanges, with the screen
 * steps between them. Both public checks test the settings and then call Run, which asks for the
 * signing record, prompts, fetches the page, writes it to PagePath(), shows it in the browser
 * dialog and sends the confirmation. Each exchange step returns an SStep: requestOk tells whether
 * the request went out, flag whether the service's answer was favourable, text the detail. The
 * page data GetFlowTip stores in m_pageData is what RiskCommit sends back, so the page must be
 * fetched before the confirmation.
 */
#include "Business/Corvana/CapitalFlow/CPolicyTrace.h"

#include "Business/Corvana/CapitalFlow/CCapitalFlowBrowserDlg.h"
#include "Business/Corvana/CapitalFlow/PolicyTraceRequests.h"
#include "Business/Corvana/Dialogs/CConfirmDlg.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Platform/FileIo.h"
#include "Services/Settings/SCapitalFlowInfo.h"

#include <QString>
#include <QUrl>

#include <utility>

namespace {

constexpr const char* kSigningQueryError = "客户协议签署流水查询错误";
constexpr const char* kAgreementTitle = "流水协议揭示书";
constexpr int kAgreementWidth = 1024;
constexpr int kAgreementHeight = 768;
constexpr int kBlackText = 0;
constexpr const char* kSendFailed = "发送请求失败！";

// A ticket travels in a header line and in the address: a line break in it would add lines
// of its own making to the request.
bool HasLineBreak(const std::string& ticket)
{
    return ticket.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

// m_plan is built from m_links, as links has already been moved from; this relies on m_links being
// declared before m_plan.
CPolicyTrace::CPolicyTrace(SPolicyTraceLinks links) : m_links(std::move(links)), m_plan(m_links.manager, m_links.appDir)
{
    // The default message box captures the dpi by value rather than this, so the stored function
    // does not depend on the address of the object.
    if (!m_links.showResult)
        m_links.showResult = [dpi = m_links.dpi](const std::string& text, const std::string& caption) {
            CConfirmDlg dialog(nullptr, dpi);
            dialog.SetParams(text, caption, kBlackText, "确定", true);
            (void)dialog.DoModal();
        };
}

BOOL CPolicyTrace::CheckAfterLogin()
{
    // Run and the three exchange steps dereference m_links.settings without a test, so every
    // caller has to rule out null first, as both checks do.
    if (m_links.settings == nullptr || !m_links.settings->functionSwitch)
        return TRUE;
    return Run(true) ? TRUE : FALSE;
}

BOOL CPolicyTrace::CheckBeforeConditionalOrders()
{
    // The result is dropped on purpose: the window this check precedes opens whether or not the
    // customer signs.
    if (m_links.settings != nullptr && m_links.settings->functionSwitch)
        (void)Run(false);
    return TRUE;
}

// Returns true only for a customer who had already signed or whose confirmation was accepted in
// this run. Every other way out gives false, and the messages at the end appear only once a
// confirmation was attempted.
bool CPolicyTrace::Run(bool schedule)
{
    Trace("CPolicyTrace::Run");
    // Page data left from an earlier run must not go out with this run's confirmation.
    m_pageData.clear();
    bool malformed = false;
    const SStep record = GetCapitalFlow(malformed);
    // A malformed answer says nothing about the signature: no prompt, and no "signed" either.
    if (!record.requestOk || malformed)
        return false;
    if (record.flag)
        return true;
    // ShouldPromptToday writes today's date as it answers, so the day counts as used even if the
    // investor then declines or the page cannot be fetched. With schedule false it is not called,
    // and the short check leaves the plan file unchanged.
    if (schedule && !m_plan.ShouldPromptToday())
        return false;

    ITradeBusiWndManager* manager = m_links.manager;
    if (manager == nullptr ||
        manager->ShowConfirmDialog(m_links.settings->riskTips.c_str(), "提示", kBlackText, "马上签署") != IDOK) {
        Trace("ConfirmDlg() 没有点击前往签署");
        return false;
    }

    // Up to the confirmation, a failure ends the run without a message; it shows in the trace
    // alone.
    const SStep page = GetFlowTip();
    if (!page.requestOk || !page.flag)
        return false;
    WritePage(page.text);
    // The page is shown from its file, which gives it neither other local files nor other
    // origins.
    const std::string address = QUrl::fromLocalFile(QString::fromStdString(PagePath())).toString().toStdString();
    CCapitalFlowBrowserDlg agreement(address, kAgreementTitle, RECT{0, 0, kAgreementWidth, kAgreementHeight},
                                     m_links.owner, m_links.dpi, m_links.mainWindow);
    if (agreement.DoModal() != IDOK)
        return false;

    // Reached only through the agree button, which the dialog enables after its countdown.
    const SStep commit = RiskCommit();
    auto show = [this](const std::string& text, const char* caption) {
        if (m_links.showResult)
            m_links.showResult(text, caption);
    };
    if (!commit.requestOk) {
        show(commit.text, "错误");
        return false;
    }
    // The service turned the confirmation down: the investor sees the configured tip, while the
    // service's own error text stays in the trace. A request that was not sent shows its transport
    // error instead.
    if (!commit.flag) {
        show(m_links.settings->riskCommitTipFalse, "错误");
        return false;
    }
    show(m_links.settings->riskCommitTipTrue, "提示");
    return true;
}

// Gives the customer number of the login's first record, or an empty text without an account or
// record. BuildSigningRecordBody refuses an empty number, so the signing query then fails before
// anything is sent.
std::string CPolicyTrace::CustomerNumber()
{
    const SAccountInfo* account = m_links.manager != nullptr ? m_links.manager->GetCurrentAccount() : nullptr;
    if (account == nullptr) {
        Trace("pAcc == NULL");
        return {};
    }
    if (account->RecordCount() < 1) {
        Trace("pAcc->nSecuNum == 0");
        return {};
    }
    return std::to_string(account->LoginRecord(0).customerId);
}

SWebAnswer CPolicyTrace::Exchange(const SWebRequest& request)
{
    // GetFlowTip's address can carry the ticket as a query value, so the address is redacted
    // before it is traced.
    Trace("cszURL = " + RedactForTrace(request.url));
    SWebAnswer answer;
    if (!m_links.exchange) {
        answer.error = "打开会话失败!";
    } else {
        answer = m_links.exchange(request);
    }
    // Bodies carry the customer's number and the service's signing values: the trace keeps
    // their sizes only.
    if (request.verb == "POST")
        Trace("SendRequest()  cszSendData bytes = " + std::to_string(request.body.size()) +
              "  bSuccess = " + (answer.sent ? "1" : "0"));
    else
        Trace(std::string("SendRequest()  bSuccess = ") + (answer.sent ? "1" : "0"));
    if (answer.sent)
        Trace("ReadString() strResponse bytes = " + std::to_string(answer.body.size()));
    return answer;
}

namespace {

// The ticket setting is a whole header line ("Name: value"); a bare value goes as "ticket".
std::pair<std::string, std::string> TicketHeader(const std::string& ticket)
{
    // "X-Key: abc" has its colon at 5 and its value from 7, giving {"X-Key", "abc"}. A colon in
    // first place leaves no name, so ":abc" goes whole as the value of "ticket".
    const std::size_t colon = ticket.find(':');
    if (colon == std::string::npos || colon == 0)
        return {"ticket", ticket};
    const std::size_t value = ticket.find_first_not_of(' ', colon + 1);
    return {ticket.substr(0, colon), value == std::string::npos ? std::string() : ticket.substr(value)};
}

SWebRequest JsonRequest(std::string verb, std::string url)
{
    SWebRequest request;
    request.verb = std::move(verb);
    request.url = std::move(url);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "*,*/*"}};
    return request;
}

}  // namespace

// Sets flag when a signing record exists. malformed is written only once an answer has arrived, so
// the caller must start it at false; a request that failed shows in requestOk instead.
CPolicyTrace::SStep CPolicyTrace::GetCapitalFlow(bool& malformed)
{
    Trace("CPolicyTrace::GetCapitalFlow");
    const SCapitalFlowInfo& s = *m_links.settings;
    // The test service is asked about the configured test customer, so this step then needs no
    // logged-in account.
    const std::string customer = s.useTestUrl ? s.testFundId : CustomerNumber();
    SStep step;
    const std::optional<std::string> body = BuildSigningRecordBody(customer, s.capitalFlowSignType);
    if (!body) {
        // A customer number or sign type that is no number would make the request another one.
        step.text = kSendFailed;
        Trace("SyncGetCapitalFlow false , response = " + step.text);
        return step;
    }
    SWebRequest request = JsonRequest("POST", s.useTestUrl ? kTestCapitalFlowUrl : s.urlGetCapitalFlow);
    request.body = *body;
    const SWebAnswer answer = Exchange(request);
    step.requestOk = answer.sent;
    if (!answer.sent) {
        step.text = answer.error;
        Trace("SyncGetCapitalFlow false , response = " + answer.error);
        return step;
    }
    // On a signed answer step.text receives the first record as JSON; on "not signed" it stays
    // empty.
    const ESigningRecord signing = ParseSigningRecordAnswer(answer.body, &step.text);
    malformed = signing == ESigningRecord::Failed;
    step.flag = signing == ESigningRecord::Signed;
    if (malformed) {
        step.text = kSigningQueryError;
        Trace(std::string("GetCapitalFlow false , response = ") + kSigningQueryError);
    }
    return step;
}

// Fetches the agreement: step.text gets the page for WritePage, and m_pageData the data that
// RiskCommit returns to the service. An answer that cannot be used leaves flag false and
// m_pageData as Run cleared it.
CPolicyTrace::SStep CPolicyTrace::GetFlowTip()
{
    Trace("CPolicyTrace::GetFlowTip");
    const SCapitalFlowInfo& s = *m_links.settings;
    SStep step;
    if (HasLineBreak(s.flowTipTicket)) {
        step.text = kSendFailed;
        Trace("SyncGetFlowTip false , response = " + step.text);
        return step;
    }
    const std::string url =
        s.useTestUrl ? std::string(kTestFlowTipUrl) : BuildFlowTipUrl(s.urlGetFlowTip, s, CustomerNumber());
    const SWebAnswer answer = Exchange(JsonRequest("GET", url));
    step.requestOk = answer.sent;
    if (!answer.sent) {
        step.text = answer.error;
        Trace("SyncGetFlowTip false , response = " + answer.error);
        return step;
    }
    const SFlowTipAnswer parsed = ParseFlowTipAnswer(answer.body);
    step.flag = parsed.ok;
    if (parsed.ok) {
        step.text = parsed.page;
        m_pageData = parsed.pageData;
        if (parsed.pageDataNotText)
            Trace("9007没有找到json");
    }
    return step;
}

CPolicyTrace::SStep CPolicyTrace::RiskCommit()
{
    Trace("SyncRiskCommit");
    const SCapitalFlowInfo& s = *m_links.settings;
    SStep step;
    // Tested before the request is built, because the ticket becomes a header below.
    if (HasLineBreak(s.commitTicket)) {
        step.text = kSendFailed;
        Trace("SyncRiskCommit false , response = " + step.text);
        return step;
    }
    SWebRequest request = JsonRequest("POST", s.useTestUrl ? kTestRiskCommitUrl : s.urlRiskCommit);
    // The ticket goes out twice: split into a header here, and as the "ticket" pair that
    // BuildRiskCommitBody adds from the same setting.
    if (!s.commitTicket.empty())
        request.headers.push_back(TicketHeader(s.commitTicket));
    request.body = BuildRiskCommitBody(s, CustomerNumber(), m_pageData);
    const SWebAnswer answer = Exchange(request);
    step.requestOk = answer.sent;
    if (!answer.sent) {
        step.text = answer.error;
        Trace("SyncRiskCommit false , response = " + answer.error);
        return step;
    }
    // The configured tip stands in when the answer carries no error text of its own.
    const SRiskCommitAnswer parsed = ParseRiskCommitAnswer(answer.body, s.riskCommitTipFalse);
    step.flag = parsed.ok;
    if (!parsed.ok) {
        step.text = parsed.error;
        Trace("RiskCommitRsp false , strErr = " + parsed.error);
    }
    return step;
}

void CPolicyTrace::WritePage(const std::string& page)
{
    if (page.empty())
        return;
    std::string error;
    if (!plat::WriteFileAtomic(PagePath(), AgreementPageBytes(page), &error))
        Trace("公告写入错误");
}

void CPolicyTrace::Trace(std::string_view text) const
{
    // Tracing is optional: without a trace function the texts are dropped.
    if (m_links.trace)
        m_links.trace(text);
}
