/*
 * Takes requests from windows, completes them and passes them to the channel of the account that
 * is current at that moment. The query methods build a one-row text with OneRowText, SendText
 * wraps it in a buffer, and all of them end in Send. Send tests everything that can stop a request
 * before it changes the ordered quantity or the caller's buffer. The id a channel gives back is
 * stored in m_sent, where Cancel later looks it up.
 */
#include "Business/Corvana/Requests/CRequestSender.h"

#include "Business/Corvana/Accounts/CAccountList.h"
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Channel/CChannelBinding.h"
#include "Business/Corvana/Requests/CTerminalRecord.h"
#include "Business/Corvana/Requests/RequestVetting.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

// The three objects are held by reference and must outlive the sender. The view is fetched through
// a function at each use, so it may appear or go away between requests.
CRequestSender::CRequestSender(CAccountList& accounts, CChannelBinding& channels, CTerminalRecord& terminal,
                               std::function<ITradeViewLink*()> tradeView)
    : m_accounts(accounts), m_channels(channels), m_terminal(terminal), m_tradeView(std::move(tradeView))
{
}

IKyvernHelper* CRequestSender::CurrentChannel() const
{
    const SAccountInfo* account = m_accounts.Current();
    if (account == nullptr || account->RecordCount() < 1)
        return nullptr;
    // Record 0 picks the channel here, and Send fills the head from login record 0 too, so both
    // follow the same record.
    return m_channels.Find(account->FundAccount(0));
}

BOOL CRequestSender::Send(unsigned* requestId, int functionCode, const void* buffer, unsigned length, HWND replyWnd,
                          int timeoutSeconds)
{
    // Exactly 204,800 bytes still pass. The test comes before anything reads the buffer.
    if (length > kMaxRequestBytes) {
        (void)plat::MessageBox(replyWnd, "请求数据包太长！", "错误", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The channel gets the whole code; every test here looks at its low 16 bits.
    const int code16 = functionCode & 0xFFFF;
    if (!CheckRequest(code16, buffer, length))
        return FALSE;
    // The channel is found before the count and the head are touched, so a request without a
    // channel leaves both as they were.
    IKyvernHelper* channel = CurrentChannel();
    if (channel == nullptr || m_tradeView() == nullptr)
        return FALSE;

    // With 2015 as the text-table kind, a code of 0x107DF also enters here, because its low 16
    // bits are 0x7DF = 2015.
    if (code16 == RequestKindTextTable) {
        // The caller's own buffer: the head is filled in place, as callers that fill it
        // themselves expect, and from login record 0 whatever they filled before.
        const std::span<const BYTE> bytes(static_cast<const BYTE*>(buffer), length);
        // A text that is not a countable order yields 0 and leaves the count unchanged.
        AdjustOpenOrderQuantity(OrderedQuantity(bytes));
        const SAccountInfo* account = m_accounts.Current();
        // FillRequestHeader gets no length, so the size of the head fields has to be tested here;
        // a shorter buffer goes out with its head as the caller left it.
        if (account != nullptr && account->RecordCount() > 0 && length >= kBizHeadFieldsSize)
            FillRequestHeader(static_cast<char*>(const_cast<void*>(buffer)), account->LoginRecordBytes(0).data());
    }

    unsigned id = 0;
    channel->SendRequest(&id, functionCode, buffer, length, replyWnd, timeoutSeconds);
    // An id of 0 stands for no request: nothing is remembered and the caller's variable keeps its
    // old value.
    if (id != 0) {
        m_sent.Remember(id, channel);
        if (requestId != nullptr)
            *requestId = id;
    }
    return TRUE;
}

// A null buffer or a missing view stops every kind of request; the text itself is vetted for text
// tables only. A plain refusal is silent, and only an unknown code brings up a box.
bool CRequestSender::CheckRequest(int code16, const void* buffer, unsigned length)
{
    if (buffer == nullptr)
        return false;
    ITradeViewLink* view = m_tradeView();
    if (view == nullptr)
        return false;
    if (code16 != RequestKindTextTable)
        return true;
    const SVetting vetting = VetTextRequest(std::span(static_cast<const BYTE*>(buffer), length), m_hasCode);
    if (vetting.outcome == VettingOutcome::UnknownCode)
        (void)plat::MessageBox(view->GetHwnd(), vetting.boxText, "提示", MB_OK | MB_ICONWARNING);
    return vetting.outcome == VettingOutcome::Accepted;
}

void CRequestSender::Cancel(const unsigned* requestId)
{
    if (requestId == nullptr)
        return;
    // Take removes the entry, so a second cancel of the same id, or one of an unknown id, does
    // nothing.
    if (IKyvernHelper* channel = m_sent.Take(*requestId))
        channel->CancelRequest(*requestId);
}

std::string CRequestSender::OneRowText(const char* function,
                                       std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    CRequestTable table(function);
    table.BeginRow();
    for (const auto& [name, value] : fields)
        table.AddField(name, value);
    table.EndRow();
    return table.BuildRequestText();
}

BOOL CRequestSender::SendText(unsigned* requestId, HWND replyWnd, std::string_view text, int functionCode)
{
    // This buffer lives only until the function returns, so the pointer passed on to the channel
    // is good for the length of the call and no longer.
    const std::vector<BYTE> buffer = MakeTextRequestBuffer(text);
    return Send(requestId, functionCode, buffer.data(), static_cast<unsigned>(buffer.size()), replyWnd,
                kDefaultTimeoutSeconds);
}

void CRequestSender::SendFundQuery(unsigned* requestId, HWND replyWnd)
{
    (void)SendText(requestId, replyWnd, OneRowText("410502", {{"fundid", ""}, {"moneytype", ""}, {"remark", ""}}));
}

// A null poststr is sent as an empty field.
void CRequestSender::SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr)
{
    // Always the next 100 rows from poststr.
    SendText(requestId, replyWnd,
             OneRowText("410503", {{"market", ""},
                                   {"fundid", ""},
                                   {"secuid", ""},
                                   {"stkcode", ""},
                                   {"qryflag", "1"},
                                   {"count", "100"},
                                   {"poststr", poststr != nullptr ? poststr : ""}}));
}

void CRequestSender::SendQuery410504(unsigned* requestId, HWND replyWnd)
{
    SendText(requestId, replyWnd,
             OneRowText("410504", {{"market", ""}, {"secuid", ""}, {"stkcode", ""}, {"fundid", ""}}));
}

// Needs kBizHeadFieldsSize writable bytes at buffer and kLoginRecordSize readable ones at
// loginRecord. The password comes from the current account whichever login record is passed.
void CRequestSender::FillRequestHeader(char* buffer, const void* loginRecord)
{
    const SAccountInfo* account = m_accounts.Current();
    if (account == nullptr || loginRecord == nullptr || buffer == nullptr)
        return;
    SKyvernAccountRecord record;
    (void)ReadAccountFields(kLoginRecordLayout, std::span(static_cast<const BYTE*>(loginRecord), kLoginRecordSize),
                            record);
    // Has to come before BuildTerminalText below, which reads the fund account back out of the
    // terminal record.
    m_terminal.SetFundAccount(record.fundAccount);

    SBizRequestHead head;
    head.customerId = record.customerId;
    head.branchCode = record.branchCode;
    head.password = account->Password();
    head.internetAddress = m_terminal.Text(terminal_field::kInternetAddress);
    head.customerCert = record.customerCert;
    head.terminalText = BuildTerminalText(&m_terminal, plat::GetLocalTime());
    WriteBizRequestHead(head, std::span<BYTE, kBizHeadFieldsSize>(reinterpret_cast<BYTE*>(buffer), kBizHeadFieldsSize));
}

void CRequestSender::AdjustOpenOrderQuantity(int delta)
{
    // Summed in 64 bits, since INT_MAX plus 1 would overflow an int before the clamp could act. A
    // count of 300 with a delta of -500 ends at 0.
    const std::int64_t sum = static_cast<std::int64_t>(m_openOrderQuantity) + delta;
    m_openOrderQuantity = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}
