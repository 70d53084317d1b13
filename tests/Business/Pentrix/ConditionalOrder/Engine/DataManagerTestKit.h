/*
 * Runs a CRichesDataManagerEx against a fake peer. A request reaches DataPeer, which gives it an
 * id, stores it in sent and passes it to onSend; the fixture's Respond picks an answer by the
 * request's kind and queues it in m_later, and when the queue runs, the manager's progress window
 * gets it as WM_KYVERN_EVENT. A test steers this through override_, holdingsRows and todayRows,
 * and can look at sent, cancelled and opened afterwards. SetUp must run before a request can be
 * answered, since it connects onSend.
 */
#pragma once

// What the data manager tests share: a counter and server that record every request and
// answer them the way the peer does (later, through the progress window), a shown host main
// window, and the server clock on Tuesday 15 December 2026 at 10:00.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Utility/LittleEndian.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data_manager_test {

struct SentData {
    std::string what;  // the kind, or the function of a text request
    unsigned id = 0;
    std::vector<BYTE> body;
    std::string cursor;  // of a holdings page
    std::string text;    // of a text request, as UTF-8
    HWND reply{};
    int timeoutSeconds = 0;  // 0: the default send
};

// The request text's one row as a table ("FUN=<n>&TBL_IN=<names>;<values>;").
inline std::string RequestField(const std::string& text, const char* name)
{
    // Row 0 holds the names and row 1 the values. A missing table, a missing field and an empty
    // value all come back as an empty string, which Respond takes for a request without a cursor.
    const std::size_t at = text.find("&TBL_IN=");
    CTextTable table;
    if (at == std::string::npos || !table.Parse(plat::Utf8ToGbk(text.substr(at + 8))))
        return {};
    const char* value = table.GetRowCount() > 1 ? table.GetValue(1, name) : nullptr;
    return value != nullptr ? value : "";
}

class DataPeer final : public StubTradeBusiWndManager {
public:
    DataPeer()
    {
        m_account = std::make_unique<SAccountInfo>(1);
        SKyvernAccountRecord record;
        record.marketCode = "1";
        record.fundAccount = 880001;
        record.customerId = 12345;
        record.branchCode = "0102";
        m_account->SetLoginRecord(0, record);
    }

    std::vector<SentData> sent;
    std::vector<unsigned> cancelled;
    std::vector<std::string> opened;  // business functions opened
    std::function<void(const SentData&)> onSend;
    bool noAccount = false;  // no account is logged in

    SAccountInfo* GetCurrentAccount() override { return noAccount ? nullptr : m_account.get(); }
    BOOL SendRequestDefault(unsigned* slot, int code, const void* buffer, unsigned length, HWND reply) override
    {
        return SendRequest(slot, code, buffer, length, reply, 0);
    }
    BOOL SendRequest(unsigned* slot, int code, const void* buffer, unsigned length, HWND reply, int timeout) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        SentData request{std::to_string(code), 0, {bytes, bytes + length}, {}, {}, reply, timeout};
        if (code == RequestKindTextTable && length > kBizRequestTextOffset) {
            request.text = plat::GbkToUtf8(reinterpret_cast<const char*>(bytes + kBizRequestTextOffset));
            // In "FUN=410512&TBL_IN=..." the & is at index 10, so six characters from index 4 give
            // 410512, which replaces the numeric code as the kind.
            request.what = request.text.substr(4, request.text.find('&') - 4);
        }
        Record(slot, std::move(request));
        return TRUE;
    }
    // Fund and position queries have calls of their own; recording them under these kinds lets
    // Respond handle them like other requests.
    void SendFundQuery(unsigned* slot, HWND) override { Record(slot, {"410502", 0, {}, {}, {}, {}, 0}); }
    void SendPositionQuery(unsigned* slot, HWND, const char* cursor) override
    {
        Record(slot, {"410503", 0, {}, cursor != nullptr ? cursor : "", {}, {}, 0});
    }
    // The slot keeps its id, and a null slot is noted as 0.
    void CancelRequest(unsigned* slot) override { cancelled.push_back(slot != nullptr ? *slot : 0); }
    // The packets handed to the market-data client; the central plug-in frees them.
    BOOL SendToZeltClient(void* packet) override
    {
        // The length at offset 4 counts from the packet's first byte. The copy must come before
        // the free, and the packet must come from malloc or its kin, as std::free releases it.
        const auto* bytes = static_cast<const BYTE*>(packet);
        toClient.emplace_back(bytes, bytes + le::Get32(bytes + 4));
        std::free(packet);
        return TRUE;
    }
    std::vector<std::vector<BYTE>> toClient;
    BOOL OpenBusinessFunction(const char* menuPath, int) override
    {
        opened.emplace_back(menuPath);
        return TRUE;
    }
    void FillRequestHeader(char* buffer, const void*) override
    {
        // The writes reach byte 454 and add no terminators, so the buffer needs at least 455
        // bytes.
        std::memcpy(buffer + 13, "secret", 6);
        std::memcpy(buffer + 451, "QORB", 4);
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        const std::string text(static_cast<const char*>(body) + kTextAnswerTextOffset);
        // "FUN=410502&TBL_OUT=" splits at 10, which makes 410502 the function; the rows start 9
        // characters later, after the marker. Text that lacks either part returns FALSE and leaves
        // both outputs alone.
        const std::size_t split = text.find("&TBL_OUT=");
        if (!text.starts_with("FUN=") || split == std::string::npos)
            return FALSE;
        *function = text.substr(4, split - 4);
        const std::string rows = text.substr(split + 9);
        return (append ? table->ParseAppend(rows) : table->Parse(rows)) ? TRUE : FALSE;
    }

    [[nodiscard]] std::vector<std::string> Whats() const
    {
        std::vector<std::string> whats;
        for (const SentData& s : sent)
            whats.push_back(s.what);
        return whats;
    }

private:
    void Record(unsigned* slot, SentData request)
    {
        // Ids start at 701. The slot gets its id before onSend runs, so an answer made inside the
        // callback already matches it. Unlike in CancelRequest, slot must not be null.
        request.id = ++m_next;
        *slot = request.id;
        // onSend receives a reference into this vector, which another request may invalidate by
        // growing it, so a callback must take what it needs before causing one.
        sent.push_back(request);
        if (onSend)
            onSend(sent.back());
    }

    std::unique_ptr<SAccountInfo> m_account;
    unsigned m_next = 700;
};

// Rows of a trading-counter table: "stkcode,lastprice,stkavl,poststr;" and n rows.
inline std::string Rows(int n, const std::string& prefix = "r")
{
    // Rows(2) gives the names and then 600001,10.5,100,r1;600002,10.5,100,r2; while Rows(0) gives
    // the names alone and serves as an empty page.
    std::string table = "stkcode,lastprice,stkavl,poststr;";
    for (int i = 1; i <= n; ++i)
        table += std::to_string(600000 + i) + ",10.5,100," + prefix + std::to_string(i) + ";";
    return table;
}

class DataManagerFixture : public ::testing::Test {
protected:
    LaterQueue m_later;

    void SetUp() override
    {
        // The calendar is built on this clock, so the server time is set before the trade date is
        // updated.
        ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
        calendar.UpdateTradeDate();
        host.CreateMainWindow();
        SetPentrixHost(&host);
        // The manager already exists here, being a member, so a request sent from its constructor
        // would be recorded but not answered.
        peer.onSend = [this](const SentData& request) { Respond(request); };
    }
    void TearDown() override
    {
        // The manager goes first, while the host and its window still exist. Deliveries still
        // queued then find data null and do nothing.
        data.reset();
        SetPentrixHost(nullptr);
        host.mainWindow.DestroyWindow();
    }

    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }
    // Delivers an event through the progress window, as the channel does.
    void Deliver(std::shared_ptr<reqdata_test::Event> event)
    {
        // The checks run at delivery, as the manager or its window may be gone by then. The event
        // is shared because std::function needs a copyable capture.
        Later([this, event] {
            if (data != nullptr && data->ProgressWindow() != nullptr)
                (void)data->ProgressWindow()->SendMessage(::WM_KYVERN_EVENT, event->Param());
        });
    }
    void Answer(const SentData& request, WORD code, std::vector<BYTE> bytes)
    {
        // The reply window is read when the answer is queued, so data must still exist at this
        // point.
        Deliver(std::make_shared<reqdata_test::Event>(KyvernEventAnswer, request.id, data->ReplyWindow(), code,
                                                      std::move(bytes)));
    }
    void AnswerText(const SentData& request, const std::string& function, const std::string& table)
    {
        Deliver(std::shared_ptr<reqdata_test::Event>(
            reqdata_test::TextAnswer(request.id, data->ReplyWindow(), function, table).release()));
    }
    // A right-query answer (15001): the body's length, the error code and the text.
    void AnswerRight(const SentData& request, DWORD errorCode, const std::string& text)
    {
        // The length counts GBK bytes, so the text is converted before it is measured. Bytes 4 to
        // 19 of the 24-byte head stay zero.
        const std::string gbk = plat::Utf8ToGbk(text);
        std::vector<BYTE> body(24, 0);
        le::Put32(body.data(), static_cast<DWORD>(gbk.size()));
        le::Put32(body.data() + 20, errorCode);
        body.insert(body.end(), gbk.begin(), gbk.end());
        Answer(request, 15001, body);
    }
    void TimeOut(const SentData& request)
    {
        // Carries the text-table kind and an empty body whatever the request was; the id is what
        // ties it to the request.
        Deliver(std::make_shared<reqdata_test::Event>(KyvernEventTimeout, request.id, data->ReplyWindow(),
                                                      RequestKindTextTable, std::vector<BYTE>{}));
    }

    // The peer's answers; a test's override_ answers first, true when it took the request.
    void Respond(const SentData& request)
    {
        if (override_ && override_(request))
            return;
        // A kind without a branch below gets no answer and stays open until the test answers it or
        // calls TimeOut.
        const std::string& w = request.what;
        if (w == "6105") {
            Answer(request, 6105, {1, 0, 2, 0, 3, 0, 4, 0});
        } else if (w == "6152") {
            std::vector<BYTE> body(8);
            le::Put32(body.data(), kTue);
            le::Put32(body.data() + 4, 100000);
            Answer(request, 6152, body);
        } else if (w == "410502") {
            AnswerText(request, "410502", "fundid,fundbal;880001,1000;");
        } else if (w == "410503") {
            // A request without a cursor gets the rows, and one with a cursor gets an empty page.
            // The branches that look at poststr work the same way.
            AnswerText(request, "410503", request.cursor.empty() ? Rows(holdingsRows) : Rows(0));
        } else if (w == "6151") {
            std::vector<BYTE> body(24);
            le::Put32(body.data() + 16, 1);
            le::Put32(body.data() + 20, 20270101);
            Answer(request, 6151, body);
        } else if (w == "503") {
            std::vector<BYTE> body(45);
            // Echoes the start of the request, whose body must have at least six bytes.
            std::copy_n(request.body.begin(), 6, body.begin());
            Answer(request, 503, body);
        } else if (w == "410512") {
            AnswerText(request, "410512",
                       RequestField(request.text, "poststr").empty() ? Rows(todayRows, "t") : Rows(0));
        } else if (w == "411513" || w == "411520") {
            AnswerText(request, w, RequestField(request.text, "poststr").empty() ? Rows(1, "h") : Rows(0));
        } else if (w == "6131") {
            std::vector<BYTE> body(21);
            body[4] = 1;
            Answer(request, 6131, body);
        }
    }

    // Members are built in the order they stand: the clock before the calendar made from it, and
    // the peer, clock, calendar and settings before data, whose constructor takes them. Moving
    // data up would hand it objects that do not exist yet.
    FakeClockScope fake;
    ScriptedPresenter presenter;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    PentrixTestHost host;
    DataPeer peer;
    std::unique_ptr<CRichesDataManagerEx> data =
        std::make_unique<CRichesDataManagerEx>(&peer, clock, calendar, settings, nullptr);
    int holdingsRows = 1;
    int todayRows = 1;
    std::function<bool(const SentData&)> override_;
};

}  // namespace data_manager_test
