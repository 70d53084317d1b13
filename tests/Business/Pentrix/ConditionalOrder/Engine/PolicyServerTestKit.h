/*
 * Lets a test play the server for a conditional-order client without a network.
 * PolicyServerFixture wires the client to a RecordingManager, which gives each accepted send an id
 * and keeps a copy of it; the test passes that id to Answer, TimeOut or AnswerLater, which hand
 * the client an event as if it had arrived. LoggingOrderManager turns the resulting callbacks into
 * strings that can be compared in order. The byte builders produce the answer bodies, with group
 * and policy counts taken from the lists passed in.
 */
#pragma once

// What the conditional-order client tests share: a manager that records every request and
// lets a test answer from inside a send, a client that logs its answer operations, a shown
// owner window whose "WM_KYVERN_EVENT" goes to the client, a store and calendar on Tuesday
// 15 December 2026 at 10:00, and builders of the server's answers.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"
#include "support/StubTradeBusiWndManager.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace policy_server_test {

using ::kMon;
using ::kThu;
using ::kTue;
using ::kWed;

// One send as the client made it. The body is a copy, while slot still points at the caller's own
// variable.
struct SentRequest {
    unsigned* slot = nullptr;
    unsigned id = 0;
    int code = 0;
    std::vector<BYTE> body;
    HWND reply{};
    int timeoutSeconds = 0;  // 0: the default send
};

class RecordingManager final : public StubTradeBusiWndManager {
public:
    RecordingManager()
    {
        // Two login records, one per market. The first, A123456789 in market "1", matches the
        // default orders of SubmittableBuyGroup.
        m_account = std::make_unique<SAccountInfo>(2);
        for (int i = 0; i < 2; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = i == 0 ? "1" : "0";
            record.shareholderAccount = i == 0 ? "A123456789" : "0123456789";
            record.fundAccount = 880001;
            record.branchCode = "0102";
            m_account->SetLoginRecord(i, record);
        }
    }
    ~RecordingManager() = default;

    std::vector<SentRequest> sent;
    std::vector<unsigned> cancelled;
    BOOL sendResult = TRUE;
    bool hasAccount = true;
    // Runs after every send that went out (a test answers from here, inside a wait).
    std::function<void(const SentRequest&)> onSend;

    // The manager keeps ownership of the account; clearing hasAccount acts out having no current
    // one.
    SAccountInfo* GetCurrentAccount() override { return hasAccount ? m_account.get() : nullptr; }
    BOOL SendRequestDefault(unsigned* slot, int code, const void* buffer, unsigned length, HWND reply) override
    {
        return Record(slot, code, buffer, length, reply, 0);
    }
    BOOL SendRequest(unsigned* slot, int code, const void* buffer, unsigned length, HWND reply, int timeout) override
    {
        return Record(slot, code, buffer, length, reply, timeout);
    }
    // Notes the id the slot holds at the time of the call, or 0 for a null slot, and leaves the
    // slot as it was.
    void CancelRequest(unsigned* slot) override { cancelled.push_back(slot != nullptr ? *slot : 0); }

    [[nodiscard]] std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const SentRequest& r : sent)
            codes.push_back(r.code);
        return codes;
    }

private:
    // Both kinds of send end here. The id is in the caller's slot and the request in sent before
    // onSend runs, so an answer given from there meets a client that can already recognise the id.
    BOOL Record(unsigned* slot, int code, const void* buffer, unsigned length, HWND reply, int timeout)
    {
        // A refused send uses up no id, writes no slot and is not listed.
        if (!sendResult)
            return FALSE;
        const auto* bytes = static_cast<const BYTE*>(buffer);
        // The counter is raised before use, so the first id is 501.
        SentRequest request{slot, ++m_nextId, code, {bytes, bytes + length}, reply, timeout};
        *slot = request.id;
        sent.push_back(request);
        if (onSend)
            onSend(sent.back());
        return TRUE;
    }

    std::unique_ptr<SAccountInfo> m_account;
    unsigned m_nextId = 500;
};

// The overrides log instead of calling the base class, so its own answer handling does not run.
// Dates and byte counts are appended in decimal: a stop answer of 8 bytes reads "stop:8". Server
// messages go to their own list and leave no mark in calls.
class LoggingOrderManager : public CRichesOrderManagerEx {
public:
    std::vector<std::string> calls;
    std::vector<std::string> messages;

    using CRichesOrderManagerEx::m_addPoliciesId;
    using CRichesOrderManagerEx::m_cancelPolicyId;
    using CRichesOrderManagerEx::m_groupListId;
    using CRichesOrderManagerEx::m_historyCancelId;
    using CRichesOrderManagerEx::m_historyId;
    using CRichesOrderManagerEx::m_holidaysId;

protected:
    void OnPolicyInfoReply(DWORD date) override { calls.push_back("info:" + std::to_string(date)); }
    void OnPolicyGroupListReply(DWORD date) override { calls.push_back("groupList:" + std::to_string(date)); }
    void OnHistoryPoliciesReply(DWORD date) override { calls.push_back("history:" + std::to_string(date)); }
    void OnAddPolicyGroupReply(std::span<const BYTE> a) override { calls.push_back(Sized("addGroup", a)); }
    void OnStopPolicyGroupReply(std::span<const BYTE> a) override { calls.push_back(Sized("stop", a)); }
    void OnPolicyGroupStatusReply(std::span<const BYTE> a) override { calls.push_back(Sized("groupStatus", a)); }
    void OnPolicyStatusListReply(DWORD date) override { calls.push_back("statusList:" + std::to_string(date)); }
    void OnAddPoliciesReply(std::span<const BYTE> a) override { calls.push_back(Sized("addPolicies", a)); }
    void OnCancelPolicyReply(std::span<const BYTE> a) override { calls.push_back(Sized("cancel", a)); }
    void OnExecGateOrdersReply() override { calls.push_back("orders"); }
    void OnHolidayListReply() override { calls.push_back("holidays"); }
    void OnPolicyGroupInfoReply(std::span<const BYTE> a) override { calls.push_back(Sized("groupInfo", a)); }
    void OnRestartPolicyGroupReply(std::span<const BYTE> a) override { calls.push_back(Sized("restart", a)); }
    void OnServerMessage(const std::string& text) override { messages.push_back(text); }

private:
    static std::string Sized(const char* name, std::span<const BYTE> a)
    {
        // The inner parentheses are needed: name + ":" would add two character pointers, which
        // does not compile.
        return name + (":" + std::to_string(a.size()));
    }
};

using reqdata_test::Event;

// Little-endian bytes put together field by field.
class CBytes {
public:
    CBytes& U8(BYTE v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    // Low byte first: 50005 (0xC355) becomes 55 C3. U32 does the same with words, low word first.
    CBytes& U16(WORD v) { return U8(static_cast<BYTE>(v)).U8(static_cast<BYTE>(v >> 8)); }
    CBytes& U32(DWORD v) { return U16(static_cast<WORD>(v)).U16(static_cast<WORD>(v >> 16)); }
    CBytes& Zero(std::size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    CBytes& Raw(std::span<const BYTE> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    CBytes& Text(std::string_view text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Moves the bytes out, so it belongs at the end of a chain; do not count on the builder's
    // content afterwards.
    [[nodiscard]] std::vector<BYTE> Take() { return std::move(m_bytes); }
    [[nodiscard]] std::size_t Size() const { return m_bytes.size(); }

private:
    std::vector<BYTE> m_bytes;
};

// A buy group of n orders of 600000 (the i-th for 100 x i shares) that passes the checks before
// a submission on Tuesday.
inline SPolicyGroup SubmittableBuyGroup(std::size_t n, const char* secuid = "A123456789")
{
    SPolicyGroup group = Group(0, 93003099, kTue, {});
    std::vector<STradeSignalItem> items;
    for (std::size_t i = 0; i < n; ++i) {
        STradeSignalItem item = BuyItem("600000", 100000, static_cast<std::int64_t>(100 * (i + 1)));
        using namespace signal_item_field;
        // Id, date and times repeat the group's own values, so a test that changes one side must
        // change the other to keep them equal.
        item.Set(kGroupId, 93003099);
        item.Set(kTradeDate, kTue);
        // Numbers start at 1: with n = 3 the orders are 1, 2 and 3, for 100, 200 and 300 shares.
        item.Set(kItemNo, static_cast<DWORD>(i + 1));
        item.Set(kTimeBegin, DWORD{93000});
        item.Set(kTimeEnd, DWORD{150000});
        item.SetText(kSecuid, secuid);
        item.SetText(kMarket, "1");
        item.Set(buy_field::kPreClose, std::int64_t{101234});
        items.push_back(item);
    }
    (void)group.SetItems(std::move(items));
    group.Set(policy_group_field::kOccupiedFunds, 1.0e6);
    group.Set(policy_group_field::kTimeBegin, DWORD{93000});
    group.Set(policy_group_field::kTimeEnd, DWORD{150000});
    return group;
}

// A policy record of the group with one position block.
inline std::vector<BYTE> PolicyRecord(std::int32_t groupId, WORD policyId, DWORD date = kTue)
{
    STavroPolicyItem policy;
    policy.tradeDate = date;
    policy.groupId = groupId;
    policy.policyId = policyId;
    policy.isBuy = 1;
    policy.qty = 100;
    // Must agree with options, which holds a single block of 15 bytes (2 + 2 + 3 + 8).
    policy.blockCount = 1;
    policy.options = CBytes().U16(50005).U16(9).U8(0).U8(0).U8(1).Zero(8).Take();
    std::vector<BYTE> bytes;
    // A failed append is reported as a test failure, but the helper still returns what it has.
    EXPECT_TRUE(AppendTavroPolicyItem(policy, bytes));
    return bytes;
}

inline std::vector<BYTE> StatusElement(std::int32_t groupId, WORD policyId, BYTE marker = 0)
{
    // 198 bytes in all: date at 0, group id at 4, policy id at 8, marker at 10, zeros from 11 on.
    return CBytes().U32(kTue).U32(static_cast<DWORD>(groupId)).U16(policyId).U8(marker).Zero(187).Take();
}

// One group of a page. An empty policyIds gives a count of 0 with no policy data behind it.
struct SPageGroup {
    std::int32_t groupId;
    std::vector<WORD> policyIds;
};

// The 37-byte head of a 6160 or 6161 page.
inline CBytes PageHead(DWORD date, DWORD groups, bool last, DWORD pageNo, DWORD cursor, DWORD next)
{
    CBytes page;
    // Date at 0, group count at 4, last flag at 8, page number at 9, cursor at 13, next at 17;
    // these 21 bytes and 16 zeros make 37.
    page.U32(date).U32(groups).U8(last ? 1 : 0).U32(pageNo).U32(cursor).U32(next).Zero(16);
    return page;
}

// A 6160 page: per group its list record (status byte at 125 carries the group id's low byte),
// then per policy the record and its status element.
inline std::vector<BYTE> GroupListPage(DWORD date, bool last, DWORD pageNo, DWORD cursor, DWORD next,
                                       const std::vector<SPageGroup>& groups)
{
    CBytes page = PageHead(date, static_cast<DWORD>(groups.size()), last, pageNo, cursor, next);
    for (const SPageGroup& g : groups) {
        // The list record takes 300 bytes, with the date at 8 and the group id at 12; 16 are
        // written before the final padding.
        page.Zero(8).U32(date).U32(static_cast<DWORD>(g.groupId)).Zero(300 - 16);
        // The policy count and 8 zeros follow the record, so the first policy starts 312 bytes
        // into the group.
        page.U32(static_cast<DWORD>(g.policyIds.size())).Zero(8);
        for (WORD id : g.policyIds)
            page.Raw(PolicyRecord(g.groupId, id, date)).Raw(StatusElement(g.groupId, id));
    }
    return page.Take();
}

// A 6161 page: per group a 175-byte status record whose status byte is marker, then elements.
inline std::vector<BYTE> StatusListPage(DWORD date, bool last, DWORD pageNo, DWORD cursor, DWORD next,
                                        const std::vector<SPageGroup>& groups, BYTE marker)
{
    CBytes page = PageHead(date, static_cast<DWORD>(groups.size()), last, pageNo, cursor, next);
    for (const SPageGroup& g : groups) {
        // The marker sits at byte 8 of the record. A page with one group of two policies has 37 +
        // 175 + 12 + 2 x 198 = 620 bytes.
        page.U32(date).U32(static_cast<DWORD>(g.groupId)).U8(marker).Zero(175 - 9);
        page.U32(static_cast<DWORD>(g.policyIds.size())).Zero(8);
        for (WORD id : g.policyIds)
            page.Raw(StatusElement(g.groupId, id, marker));
    }
    return page.Take();
}

// A 5400 page of the history data.
inline std::vector<BYTE> HistoryPage(DWORD date, DWORD total, DWORD offset, std::span<const BYTE> data)
{
    // The head is 49 bytes. Only the data size at byte 12 is worked out here; total and offset are
    // written as given, so a test can split one history over several pages.
    return CBytes().U32(date).U32(total).U32(offset).U32(static_cast<DWORD>(data.size())).Zero(33).Raw(data).Take();
}

// A client on a shown owner window, with calendar and store, on Tuesday at 10:00.
class PolicyServerFixture : public ::testing::Test, protected PolicyStoreParts {
protected:
    PolicyServerFixture()
    {
        // The order matters: the clock is set before the store opens, and the window is created
        // before its widget is shown and before the client is given it.
        At(kTue, 100000);
        Open();
        (void)window.CreateWidgetWindow(nullptr);
        window.GetWidget()->show();
        client.Init(&window, &manager);
        client.SetDataManager(&calendar);
        client.SetGroupStore(&store);
        // Events sent to the window reach the same OnTradeEvent that Answer and TimeOut call
        // directly.
        window.OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) { return client.OnTradeEvent(w, l); });
    }

    [[nodiscard]] HWND Hwnd() const { return window.GetSafeHwnd(); }
    // Delivers an answer now, as the channel does.
    void Answer(unsigned id, WORD code, std::vector<BYTE> data, HWND to = kNullHwnd)
    {
        // The event lives only for this call. Passing another handle as to makes an answer
        // addressed to a different window.
        const Event event(KyvernEventAnswer, id, to != kNullHwnd ? to : Hwnd(), code, std::move(data));
        (void)client.OnTradeEvent(event.Param(), 0);
    }
    void TimeOut(unsigned id)
    {
        const Event event(KyvernEventTimeout, id, Hwnd(), 0, {});
        (void)client.OnTradeEvent(event.Param(), 0);
    }
    // Delivers an answer once the current wait runs.
    void AnswerLater(unsigned id, WORD code, std::vector<BYTE> data)
    {
        // Shared ownership keeps the event alive until the queue runs the work; a local event
        // would be gone by then.
        auto event = std::make_shared<Event>(KyvernEventAnswer, id, Hwnd(), code, std::move(data));
        Later([this, event] { (void)client.OnTradeEvent(event->Param(), 0); });
    }
    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }
    LaterQueue m_later;
    // Needs at least one recorded send, because back() on an empty vector is undefined.
    [[nodiscard]] const SentRequest& Last() const { return manager.sent.back(); }

    // Members are destroyed in reverse order, so the client goes before the window and the manager
    // it was given pointers to.
    RecordingManager manager;
    CWidgetWnd window;
    LoggingOrderManager client;
    ScriptedPresenter presenter;
    // A non-empty start value lets a test tell a string left alone from one that was cleared.
    std::string text = "untouched";
};

}  // namespace policy_server_test
