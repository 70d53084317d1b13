/*
 * Runs the two voting pages in an embedded browser: page events start table requests, and the
 * answers return through OnTradeEvent and reach the page as script calls. A request is matched to
 * its answer by the id kept in m_meetingId, m_motionId or a vote item, and a zero id means nothing
 * is awaited there. The motion page's address supplies the market and stock against which
 * SubmitVotes later checks the page's payload. Votes go out as separate requests, and
 * CheckVotesDone shows the summary when no vote item has an id left.
 */
#include "Business/Sablet/Voting/CViewWLTP.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Business/Sablet/Voting/VotingRules.h"
#include "Business/Sablet/WebPage/CWebPage.h"
#include "Business/Sablet/WebPage/PageMessages.h"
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
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QUrl>
#include <QUrlQuery>

#include <filesystem>
#include <utility>

namespace {

constexpr int kVotingTableBlock = 10;
constexpr const char* kListPage = "tpsy.html";
constexpr const char* kMotionPage = "tpya.html";
constexpr const char* kVotingTipCaption = "提示";
constexpr const char* kNotSentReason = "投票请求未能发出";
constexpr const char* kNoVotesText = "当前时间区间内还没有投票委托。";
// Twelve columns, in the order in which FillMeetingPage joins its row text. Both must change
// together, or values appear under the wrong heading.
constexpr const char* kMeetingHeader = "开始日期&终止日期&产品公司代码&产品公司名称&股东大会名称&大会编码&证券代码&"
                                       "证券名称&股权登记日&交易所名称&信息说明&操作";

// Values travel in the link escaped, so a "&" in a meeting's name stays in its field.
QString Escaped(const std::string& value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(value)));
}

}  // namespace

CViewWLTP::CViewWLTP()
    : m_meetings(std::make_unique<CTextTable>(kVotingTableBlock)),
      m_motions(std::make_unique<CTextTable>(kVotingTableBlock))
{
}

CViewWLTP::~CViewWLTP() = default;

// The result ends in "/", so callers append a page name directly.
std::string CViewWLTP::PageFolder()
{
    std::string folder = plat::ProgramFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "Plugins/jspage/jycx/wltp/";
}

BOOL CViewWLTP::Create(IView* host)
{
    if (!CreateBrowserWindow(host))
        return FALSE;
    // Must be set before the first navigation, because the page checks in the event handlers
    // compare addresses with this folder.
    m_folder = PageFolder();
    std::error_code error;
    // The error_code overload keeps a failed creation from throwing; navigation is tried in either
    // case.
    std::filesystem::create_directories(m_folder, error);
    Browser()->Navigate(PageMessages::LocalPageAddress(m_folder, kListPage));
    Refresh();
    return TRUE;
}

// CloseView is given the two query ids only, so votes still waiting are cancelled first through
// their own items.
void CViewWLTP::Close()
{
    ClearVoteItems();
    CloseView({&m_meetingId, &m_motionId});
}

bool CViewWLTP::IsPage(const std::string& document, const char* page) const
{
    return PageMessages::IsLocalPage(document, m_folder, page);
}

// Also called by OnDocumentComplete when the list page has loaded. Going back from the motion page
// therefore ends in a second call, which finds the list page as the location and takes the query
// branch.
void CViewWLTP::Refresh()
{
    if (Browser() == nullptr)
        return;
    // From the motion page back to the meeting list, which asks again as it loads.
    if (IsPage(Browser()->Location(), kMotionPage))
        Browser()->GoBack();
    else
        SendMeetingQuery();
}

// Without a plug-in manager or a current account nothing is sent and no message appears. The
// answer is recognised in OnAnswer by m_meetingId and must name function 440001.
void CViewWLTP::SendMeetingQuery()
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || manager->GetCurrentAccount() == nullptr)
        return;
    CRequestTable request("440001");
    request.AddField("market", "");
    request.AddField("companycode", "");
    request.AddField("votecode", "");
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_meetingId, GetSafeHwnd());
}

// Asks for the motions of one meeting; only its number is filled in. The answer is recognised by
// m_motionId and must name function 440002.
void CViewWLTP::SendMotionQuery(const std::string& meeting)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (manager == nullptr || manager->GetCurrentAccount() == nullptr)
        return;
    CRequestTable request("440002");
    request.AddField("tpmarket", "");
    request.AddField("meetingseq", meeting);
    request.AddField("vid", "");
    request.AddField("votecode", "");
    request.EndRow();
    (void)SendTextTableRequest(*manager, request, &m_motionId, GetSafeHwnd());
}

void CViewWLTP::OnNavigateComplete(const std::string& url)
{
    // The motion page's meeting is known from its address: its motions are asked while the
    // page still loads.
    if (!IsPage(url, kMotionPage))
        return;
    // Reset before the new query goes out: an answer for this meeting has to wait for the new
    // document, and calls still queued for an earlier meeting must not be written into it.
    m_motionPageLoaded = false;
    m_motionCalls.clear();
    const QUrlQuery query(QUrl(QString::fromStdString(url)));
    const auto item = [&](const char* key) {
        // Full decoding undoes the work of Escaped, so a title sent as "A%26B" is "A&B" again.
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
    };
    m_title = item("title");
    // The market and stock are kept beyond the page's heading: SubmitVotes refuses a payload that
    // does not fit them.
    m_market = item("market");
    m_stock = item("code");
    if (const std::string meeting = item("id"); !meeting.empty())
        SendMotionQuery(meeting);
}

// A loaded list page only triggers the meeting query. A loaded motion page first gets its heading
// and account choice, and then the motion rows that arrived before it was ready.
void CViewWLTP::OnDocumentComplete(const std::string& url)
{
    if (IsPage(url, kListPage)) {
        Refresh();
        return;
    }
    if (!IsPage(url, kMotionPage))
        return;
    ITradeBusiWndManager* manager = PluginManager();
    CallPageScript(Browser(), "addStockCode", {m_stock + " " + MarketNameOf(manager, m_market)});
    CallPageScript(Browser(), "setTitle", {m_title});
    if (manager != nullptr && manager->GetCurrentAccount() != nullptr)
        CallPageScript(Browser(), "addGddm", {AccountChoiceOf(*manager, m_market)});
    // From here on OnAnswer writes motion rows directly instead of queueing them.
    m_motionPageLoaded = true;
    // The exchange empties the member before the first script runs, so a queued call is not left
    // behind to be written again.
    for (const SPageCall& call : std::exchange(m_motionCalls, {}))
        CallPageScript(Browser(), call.function, call.args);
}

void CViewWLTP::FillMeetingPage()
{
    ITradeBusiWndManager* manager = PluginManager();
    CallPageScript(Browser(), "addTableHeader", {kMeetingHeader});
    for (int row = 1; row < m_meetings->GetRowCount(); ++row) {
        const auto value = [&](const char* name) { return Cell(*m_meetings, row, name); };
        const std::string marketName = MarketNameOf(manager, value("market"));
        // The arg() overload with several texts fills the placeholders in one pass. Chained calls
        // would search the inserted values again and could take an escape such as "%26" for a
        // placeholder.
        const QString link =
            QStringLiteral("%1?id=%2&title=%3&market=%4&time=%5&flag=1&code=%6")
                .arg(QString::fromLatin1(kMotionPage), Escaped(value("meetingseq")), Escaped(value("meetingdesc")),
                     Escaped(value("market")), Escaped(value("meetingdateend")), Escaped(value("votecode")));
        // Nine table values, the market name, an empty remark and the action word make the twelve
        // fields of kMeetingHeader. The link travels as a separate argument, so its own "&" signs
        // do not split the row.
        std::string text;
        for (const char* name : {"meetingdatebegin", "meetingdateend", "companycode", "companyinfo", "meetingdesc",
                                 "meetingseq", "votecode", "sabbr", "regdate"})
            text += value(name) + "&";
        text += marketName + "&&投票\r\n";
        CallPageScript(Browser(), "addTableRow", {text, "4", "11", link.toStdString()});
    }
}

// The pages send messages by navigating to javascript: addresses: address carries the message and
// document names the page it came from. The page is checked before the message is read. Votes are
// taken from the motion page only, while meeting links and message boxes are accepted from both
// pages.
void CViewWLTP::OnBeforeNavigate(const std::string& address, const std::string& document)
{
    const bool motionPage = IsPage(document, kMotionPage);
    if (!motionPage && !IsPage(document, kListPage))
        return;
    if (const std::optional<std::string> votes = PageMessages::Payload(address, "javascript:tpSubmit();")) {
        if (motionPage)
            SubmitVotes(*votes);
    } else if (const std::optional<std::string> link = PageMessages::Payload(address, "javascript:openMeeting();")) {
        OpenMeeting(*link);
    } else if (const std::optional<std::string> text = PageMessages::Payload(address, "javascript:MsgBox();")) {
        (void)plat::MessageBox(GetSafeHwnd(), *text, kVotingTipCaption, MB_OK);
    }
}

void CViewWLTP::OpenMeeting(const std::string& link)
{
    // Pages may not lead the browser to local files: the view opens the motion page itself, and
    // only that page of our folder, with the meeting's fields as the list gave them.
    const std::string prefix = std::string(kMotionPage) + "?";
    // A link shorter than "tpya.html?" compares unequal too and is dropped. Only the part after
    // the question mark is used further; the path is built from m_folder.
    if (link.compare(0, prefix.size(), prefix) != 0)
        return;
    QUrl page = QUrl::fromLocalFile(QString::fromStdString(m_folder + kMotionPage));
    // Strict parsing leaves the URL invalid when the query is malformed, and the check below then
    // drops it.
    page.setQuery(QString::fromStdString(link.substr(prefix.size())), QUrl::StrictMode);
    if (page.isValid() && page.hasQuery())
        Browser()->Navigate(page.toString(QUrl::FullyEncoded).toStdString());
}

// Checks come first, in order: unvoted motions, a current account, a chosen stock and account, and
// ownership of that account. Only then is the previous round cleared and the new one sent. Apart
// from the refusal text, a failed check ends the submission without a message.
void CViewWLTP::SubmitVotes(std::string_view payload)
{
    if (const std::string refusal = VoteRefusal(*m_motions, payload); !refusal.empty()) {
        (void)plat::MessageBox(GetSafeHwnd(), refusal, kVotingTipCaption, MB_OK);
        return;
    }
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    const SVotePayload votes = ParseVotePayload(payload);
    if (votes.stock.empty() || votes.account.empty())
        return;
    // The page may only vote the stock of its meeting with an account of the fund account in
    // that market.
    bool ownAccount = false;
    // The login records decide, not the list shown on the page: one record must match both the
    // meeting's market and the chosen shareholder account.
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        ownAccount = ownAccount || (plat::EqualsNoCase(record.marketCode, m_market) &&
                                    plat::EqualsNoCase(record.shareholderAccount, votes.account));
    }
    // An empty m_market is refused explicitly, because a record with an empty market code would
    // otherwise match it.
    if (!ownAccount || m_market.empty() || votes.stock != m_stock)
        return;
    const std::string fund = std::to_string(account->FundAccount(0));
    // Cancels what is left of the previous round, so late answers to it find no item and the
    // summary counts this round only.
    ClearVoteItems();
    const auto send = [&](const SVote& vote, bool cumulative) {
        int row = 1;
        // Finds the motion's row in the answered table, because tpmarket and meetingseq are taken
        // from there and not from the payload. A vote for a motion outside the table is dropped
        // and does not appear in the summary.
        while (row < m_motions->GetRowCount() && !plat::EqualsNoCase(Cell(*m_motions, row, "vid"), vote.motion))
            ++row;
        if (row >= m_motions->GetRowCount())
            return;
        CRequestTable request("440101");
        // The two kinds of vote use different fields. An ordinary vote with value 2 goes out with
        // qty "0" and result "2"; a cumulative vote of 500 goes out with qty "500" and result "1".
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"fundid", fund},
                                          {"market", m_market},
                                          {"secuid", votes.account},
                                          {"stkcode", votes.stock},
                                          {"tpmarket", Cell(*m_motions, row, "tpmarket")},
                                          {"meetingseq", Cell(*m_motions, row, "meetingseq")},
                                          {"vid", vote.motion},
                                          {"qty", cumulative ? vote.value : "0"},
                                          {"result", cumulative ? "1" : vote.value},
                                          {"ordergroup", ""}})
            request.AddField(name, value);
        request.EndRow();
        // The item must exist before the request is sent, since the request writes its id into it.
        m_votes.push_back({0, 0, {}, vote.motion});
        // The id goes straight into the record, so an answer that comes at once finds it; a
        // vote the channel would not send is over at once, with its reason in the summary.
        if (!SendTextTableRequest(*manager, request, &m_votes.back().requestId, GetSafeHwnd()) ||
            m_votes.back().requestId == 0) {
            m_votes.back().requestId = 0;
            m_votes.back().reason = kNotSentReason;
        }
    };
    // Slots of sent requests must not move while their answers are outstanding.
    m_votes.reserve(votes.ordinary.size() + votes.cumulative.size());
    // The lambda adds at most one item per vote, so the capacity reserved above suffices and
    // push_back does not reallocate.
    for (const SVote& vote : votes.ordinary)
        send(vote, false);
    for (const SVote& vote : votes.cumulative)
        send(vote, true);
    // Covers the case that no vote is waiting after the loops, for example when none could be
    // sent: no later event would then bring up the summary.
    CheckVotesDone();
}

// Items with a zero id are already over and need no cancelling. Without a manager the items are
// simply dropped.
void CViewWLTP::ClearVoteItems()
{
    if (ITradeBusiWndManager* manager = PluginManager())
        for (SBatchSubmitItem& item : m_votes)
            if (item.requestId != 0)
                manager->CancelRequest(&item.requestId);
    m_votes.clear();
}

SBatchSubmitItem* CViewWLTP::VoteItem(unsigned id)
{
    // Finished items have id 0, so a zero id must not be looked up: it would match the first of
    // them.
    for (SBatchSubmitItem& item : m_votes)
        if (id != 0 && item.requestId == id)
            return &item;
    return nullptr;
}

// Called whenever a vote ends. With three votes and one still waiting it returns silently; the
// event that ends the last one shows the box. The items stay in m_votes afterwards, until the next
// round or Close clears them.
void CViewWLTP::CheckVotesDone()
{
    if (m_votes.empty())
        return;
    for (const SBatchSubmitItem& item : m_votes)
        if (item.requestId != 0)
            return;
    std::string text = "共有" + std::to_string(m_votes.size()) + "笔议案进行投票申请，申请结果如下：\r\n";
    for (const SBatchSubmitItem& item : m_votes)
        text += "议案号：" + item.key + ":" + item.reason + "\r\n";
    text += "所有投票请求仅以第一次投票为准！\r\n";
    (void)plat::MessageBox(GetSafeHwnd(), text, kVotingTipCaption, MB_OK | MB_ICONINFORMATION);
}

// Answers go to OnAnswer; a timeout is handled here. Either way the waiting id becomes zero, so
// something arriving later under the old id matches nothing. A vote that timed out keeps its key
// and counts as finished, with the timeout as its reason.
void CViewWLTP::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr)
        return;
    if (record->event == KyvernEventAnswer) {
        OnAnswer(*record);
        return;
    }
    if (record->event != KyvernEventTimeout || record->requestId == 0)
        return;
    if (record->requestId == m_meetingId) {
        m_meetingId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), "网络投票股东大会信息", "信息", MB_OK);
    } else if (record->requestId == m_motionId) {
        m_motionId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), "网络投票议案信息", "信息", MB_OK);
    } else if (SBatchSubmitItem* item = VoteItem(record->requestId)) {
        *item = {0, 0, "请求超时", item->key};
        CheckVotesDone();
    }
}

// Takes only answers addressed to this window, then finds the owner of the id: the meeting query,
// the motion query or a vote. An unknown id is ignored.
void CViewWLTP::OnAnswer(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = PluginManager();
    if (record.window != GetSafeHwnd() || manager == nullptr || record.requestId == 0)
        return;
    if (record.functionCode == RequestKindErrorText) {
        if (record.data == nullptr)
            return;
        // Stays null for a vote: its error goes into the item and appears in the summary, while a
        // failed query gets its own box at once.
        const char* prefix = nullptr;
        if (record.requestId == m_meetingId) {
            prefix = "请求网络投票股东大会信息已提交，证券系统返回的原因：\r\n";
            m_meetingId = 0;
        } else if (record.requestId == m_motionId) {
            prefix = "请求网络投票议案信息已提交，证券系统返回的原因：\r\n";
            m_motionId = 0;
        } else if (SBatchSubmitItem* item = VoteItem(record.requestId)) {
            *item = {0, 0, ErrorReasonText(record, SBatchSubmitItem::kMaxReasonBytes), item->key};
            CheckVotesDone();
        }
        if (prefix != nullptr)
            (void)plat::MessageBox(GetSafeHwnd(), prefix + ErrorReasonText(record), kVotingTipCaption,
                                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (record.functionCode != RequestKindTextTable)
        return;
    std::string function;
    if (record.requestId == m_meetingId) {
        // Cleared before parsing, so the query counts as over even when the answer cannot be used.
        m_meetingId = 0;
        if (!manager->ParseAnswer(record.data, &function, m_meetings.get(), FALSE) ||
            !plat::EqualsNoCase(function, "440001"))
            return;
        // Row 0 is not a meeting; the loops over this table start at 1. One row or none therefore
        // means an empty list.
        if (m_meetings->GetRowCount() <= 1)
            (void)plat::MessageBox(GetSafeHwnd(), kNoVotesText, kVotingTipCaption, MB_OK | MB_ICONEXCLAMATION);
        else
            FillMeetingPage();
    } else if (record.requestId == m_motionId) {
        m_motionId = 0;
        if (manager->ParseAnswer(record.data, &function, m_motions.get(), FALSE) &&
            plat::EqualsNoCase(function, "440002") && m_motions->GetRowCount() > 1) {
            std::vector<SPageCall> calls = MotionPageCalls(*m_motions);
            // The answer has overtaken the page. The finished calls wait in m_motionCalls until
            // OnDocumentComplete runs them.
            if (!m_motionPageLoaded) {
                m_motionCalls = std::move(calls);
                return;
            }
            for (const SPageCall& call : calls)
                CallPageScript(Browser(), call.function, call.args);
        }
    } else if (SBatchSubmitItem* item = VoteItem(record.requestId)) {
        *item = {0, 1, "投票已提交", item->key};
        // A text table in reply to a vote marks it as submitted without being parsed; if it was
        // the last one waiting, the summary appears now.
        CheckVotesDone();
    }
}
