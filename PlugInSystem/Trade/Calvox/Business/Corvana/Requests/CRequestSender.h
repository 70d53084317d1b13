#pragma once

// Every request of every plug-in goes out here: the size check, the vetting of orders, the
// ordered-quantity count, the head filled from the current account, then the channel of the
// current fund account. A cancel goes to the channel the request was sent on. Nothing waits:
// answers come to the reply window. UI thread.
#include "Business/Corvana/Requests/CSentRequests.h"
#include "Business/Corvana/Requests/CodeTableLookup.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

class CAccountList;
class CChannelBinding;
class CTerminalRecord;
class IKyvernHelper;
class ITradeViewLink;

class CRequestSender {
public:
    // The largest buffer a request may have.
    static constexpr unsigned kMaxRequestBytes = 204'800;
    static constexpr int kDefaultTimeoutSeconds = 30;

    CRequestSender(CAccountList& accounts, CChannelBinding& channels, CTerminalRecord& terminal,
                   std::function<ITradeViewLink*()> tradeView);

    void SetCodeTableLookup(CodeTableLookup lookup) { m_hasCode = std::move(lookup); }

    // True when the request was handed to a channel (its id written through requestId).
    BOOL Send(unsigned* requestId, int functionCode, const void* buffer, unsigned length, HWND replyWnd,
              int timeoutSeconds);
    void Cancel(const unsigned* requestId);
    // A text request (function code 2015 unless another is given): the buffer is made around
    // text (code-page bytes) and sent with the default time-out.
    BOOL SendText(unsigned* requestId, HWND replyWnd, std::string_view text, int functionCode = RequestKindTextTable);
    // The text of a request with one row of fields, in their order.
    [[nodiscard]] static std::string
    OneRowText(const char* function, std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

    void SendFundQuery(unsigned* requestId, HWND replyWnd);
    void SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr);
    void SendQuery410504(unsigned* requestId, HWND replyWnd);

    // Fills bytes 0-706 of buffer from the current account, loginRecord (a 782-byte login
    // record) and the terminal record; nothing without either.
    void FillRequestHeader(char* buffer, const void* loginRecord);

    // Requests sent on a channel that goes can no longer be cancelled there.
    void ForgetChannel(const IKyvernHelper* channel) { m_sent.ForgetChannel(channel); }

    // The quantity of orders placed in this session, never below 0.
    [[nodiscard]] int OpenOrderQuantity() const { return m_openOrderQuantity; }
    void AdjustOpenOrderQuantity(int delta);

    [[nodiscard]] IKyvernHelper* CurrentChannel() const;

private:
    [[nodiscard]] bool CheckRequest(int code16, const void* buffer, unsigned length);

    CAccountList& m_accounts;
    CChannelBinding& m_channels;
    CTerminalRecord& m_terminal;
    std::function<ITradeViewLink*()> m_tradeView;
    CodeTableLookup m_hasCode;
    CSentRequests m_sent;
    int m_openOrderQuantity = 0;
};
