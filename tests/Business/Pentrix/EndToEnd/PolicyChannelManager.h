/*
 * Lets engine code written against the business-window manager send its requests through a real
 * channel helper. Binary requests go straight to the helper. The table queries are first built as
 * a one-row text request, then take the same path with the default timeout. The caller's slot ties
 * a request to its later cancel, and answers are parsed by the shared body parser.
 */
#pragma once

// The part of the business-window manager the conditional-order engine uses, over the channel
// rig's logged-in channel: binary and text requests, the counter's funds and holdings queries
// (410503 and 410504), and the answer parser of the central plug-in.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "support/StubTradeBusiWndManager.h"

#include <string>
#include <utility>
#include <vector>

class CPolicyChannelManager : public StubTradeBusiWndManager {
public:
    // The tests own it through this class: deleted as one, a client-link manager too.
    virtual ~CPolicyChannelManager() = default;
    // The helper is held by reference, so it must outlive this manager.
    explicit CPolicyChannelManager(CKyvernHelper& helper) : m_helper(helper), m_account(2)
    {
        for (int i = 0; i < 2; ++i) {
            SKyvernAccountRecord record;
            // Record 0 is market "1" with account A100200300 and record 1 is market "0" with
            // 0100200300; both share one fund account, which also serves as customer id.
            record.marketCode = i == 0 ? "1" : "0";
            record.shareholderAccount = i == 0 ? "A100200300" : "0100200300";
            record.fundAccount = kyvern_test::kFundAccount;
            record.customerId = kyvern_test::kFundAccount;
            m_account.SetLoginRecord(i, record);
        }
    }
    // The pointer is to a member, so it is valid only while this manager lives.
    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    BOOL SendRequestDefault(unsigned* slot, int code, const void* body, unsigned length, HWND reply) override
    {
        return SendRequest(slot, code, body, length, reply, 30);
    }
    BOOL SendRequest(unsigned* slot, int code, const void* body, unsigned length, HWND reply, int timeout) override
    {
        m_helper.SendRequest(slot, code, body, length, reply, timeout);
        // Success is read from the slot after the helper's call, nonzero meaning sent, so slot
        // must not be null here.
        return *slot != 0 ? TRUE : FALSE;
    }
    void CancelRequest(unsigned* slot) override
    {
        // A null slot or one holding zero has no request to cancel and is passed over.
        if (slot != nullptr && *slot != 0)
            m_helper.CancelRequest(*slot);
    }
    void SendFundQuery(unsigned* slot, HWND reply) override
    {
        SendTable(slot, reply, "410502", {{"fundid", ""}, {"moneytype", ""}, {"remark", ""}});
    }
    void SendPositionQuery(unsigned* slot, HWND reply, const char* poststr) override
    {
        // A null poststr is sent as an empty field, since a std::string cannot be built from a
        // null pointer.
        SendTable(slot, reply, "410503",
                  {{"market", ""},
                   {"fundid", ""},
                   {"secuid", ""},
                   {"stkcode", ""},
                   {"qryflag", "1"},
                   {"count", "100"},
                   {"poststr", poststr != nullptr ? poststr : ""}});
    }
    void SendQuery410504(unsigned* slot, HWND reply) override
    {
        SendTable(slot, reply, "410504", {{"market", ""}, {"secuid", ""}, {"stkcode", ""}, {"fundid", ""}});
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }

private:
    // The send result is dropped, so callers learn of a failure only from their slot.
    void SendTable(unsigned* slot, HWND reply, const char* function,
                   const std::vector<std::pair<const char*, std::string>>& fields)
    {
        CRequestTable table(function);
        table.BeginRow();
        for (const auto& [name, value] : fields)
            table.AddField(name, value);
        table.EndRow();
        const std::vector<BYTE> buffer = MakeTextRequestBuffer(table.BuildRequestText());
        (void)SendRequestDefault(slot, RequestKindTextTable, buffer.data(), static_cast<unsigned>(buffer.size()),
                                 reply);
    }

    CKyvernHelper& m_helper;
    SAccountInfo m_account;
};
