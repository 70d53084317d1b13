// The conditional-order server's answers as the order manager gathers them: group and status
// list pages (6160, 6161), history pages (5400, with their give-up 5401), server orders (6131),
// group info (6111), policies in effect (6110), holidays (6151), error answers and rejections.
//
// Input: one byte (bits 0-2 the kind of the first request; bit 3 its answer comes as a
// rejection, bit 4 as an error answer), then length-prefixed pieces: the first is the answer to
// that request, every further piece answers the next request the manager sends of its
// own (the next page); once the pieces run out a request is answered with an error answer.
// Every answer is delivered inside the send, followed by the channel's time-out when it left
// its request outstanding, so each wait ends at once. The history held never
// exceeds the bytes the pages brought, and every box is answered.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "FuzzAnsweringPresenter.h"
#include "FuzzInput.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/StubTradeBusiWndManager.h"

#include <QApplication>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kDate = 20261215;

// Answers every request from the script, inside the send.
class CScriptedServer final : public StubTradeBusiWndManager {
public:
    CRichesOrderManagerEx* client = nullptr;
    HWND window{};
    CFuzzInput* script = nullptr;
    std::size_t pageBytes = 0;
    WORD firstCode = 0;  // 0: the request's own code

    BOOL SendRequestDefault(unsigned* slot, int code, const void*, unsigned, HWND) override
    {
        return Answer(slot, code);
    }
    BOOL SendRequest(unsigned* slot, int code, const void*, unsigned, HWND, int) override { return Answer(slot, code); }

private:
    BOOL Answer(unsigned* slot, int code)
    {
        *slot = ++m_nextId;
        std::vector<BYTE> body;
        WORD answerCode = static_cast<WORD>(code);
        if (script->Empty()) {
            body.assign(12, 0);  // an error answer with an empty text ends what is left
            answerCode = policy_request::kErrorAnswer;
        } else {
            const auto piece = script->Chunk();
            body.assign(piece.begin(), piece.end());
            pageBytes += body.size();
            if (firstCode != 0)
                answerCode = firstCode;
            firstCode = 0;
        }
        TradeEventRecord record;
        record.event = KyvernEventAnswer;
        record.requestId = *slot;
        record.window = window;
        record.functionCode = answerCode;
        record.data = body.empty() ? nullptr : body.data();
        record.dataLength = static_cast<std::int32_t>(body.size());
        (void)client->OnTradeEvent(reinterpret_cast<WPARAM>(&record), 0);
        // An answer that did not settle its request is followed by the channel's time-out, so
        // that no wait runs into its real 30 seconds.
        if (*slot == record.requestId) {
            TradeEventRecord timeout;
            timeout.event = KyvernEventTimeout;
            timeout.requestId = record.requestId;
            timeout.window = window;
            (void)client->OnTradeEvent(reinterpret_cast<WPARAM>(&timeout), 0);
        }
        return TRUE;
    }

    unsigned m_nextId = 0;
};

struct SHarness {
    std::unique_ptr<QApplication> app;
    CAnsweringPresenter presenter;
    CWidgetWnd window;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
};
SHarness* g_harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_harness = new SHarness;
    g_harness->app = std::make_unique<QApplication>(*argc, *argv);
    plat::SetPresenter(&g_harness->presenter);
    (void)g_harness->window.CreateWidgetWindow(new QWidget);
    (void)g_harness->clock.SetServerTime(kDate, 100000);
    g_harness->calendar.UpdateTradeDate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput in(data, size);
    const std::uint8_t switches = in.Byte();
    CScriptedServer server;
    server.firstCode = (switches & 8) != 0    ? policy_request::kRejected
                       : (switches & 16) != 0 ? policy_request::kErrorAnswer
                                              : 0;
    CRichesOrderManagerEx client;
    client.Init(&g_harness->window, &server);
    client.SetDataManager(&g_harness->calendar);
    server.client = &client;
    server.window = g_harness->window.GetSafeHwnd();
    server.script = &in;
    std::string text;
    switch (switches & 7) {
    case 0: (void)client.RequestPolicyGroupList(kDate, 0, kGroupListPageSize, 0, text); break;
    case 1: (void)client.RequestPolicyStatusList(kDate, 0, kGroupListPageSize, 0, text); break;
    case 2: (void)client.RequestExecGateOrders(true); break;
    case 3: (void)client.RequestPolicyGroupInfo(kDate, 1001, text); break;
    case 4: (void)client.RequestPolicyInfo(kDate, text); break;
    case 5: (void)client.RequestHolidayList(); break;
    case 6: (void)client.RequestHistoryPolicies(kDate - 1, text, 0); break;
    default: (void)client.RestartPolicyGroup(kDate, 1001, text); break;
    }
    CALVOX_FUZZ_CHECK(client.HistoryData().size() <= server.pageBytes);
    std::vector<const STavroPolicyItem*> policies;
    (void)client.GetServerPolicyItems(1001, policies);
    for (const STavroPolicyItem* policy : policies)
        CALVOX_FUZZ_CHECK(policy->options.size() <= kMaxPolicyOptionBytes);
    return 0;
}
