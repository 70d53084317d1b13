// The conditional-order data manager's answers: the full download (user registration, server
// clock, funds, holdings pages, holidays, the market static data of both exchanges), the refresh
// download (trades of today and of 250 days in windows, delivery slips, execution records) and
// the right query, with every answer, error answer, rejection and time-out the input chooses.
//
// Input: for every request the manager sends, in order, its scripted answer (FuzzScriptedAnswers.h).
// Answers come through the progress window after the send, as the channel delivers them; a
// ticking fake clock ends every wait that nothing answers.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CalendarDate.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "FuzzScriptedAnswers.h"
#include "support/FakeClockScope.h"
#include "support/StubTradeBusiWndManager.h"

#include <QTimer>

#include <cstring>
#include <string>

namespace {

constexpr DWORD kDate = 20261215;

// The manager the answers of the current input go to; answers left over from an earlier input
// find another generation and are dropped.
CRichesDataManagerEx* g_data = nullptr;
unsigned g_generation = 0;

CRichesDataManagerEx* CurrentData(unsigned generation)
{
    return generation == g_generation ? g_data : nullptr;
}

// Answers every request from the script, after the send.
class CScriptedCounter final : public StubTradeBusiWndManager {
public:
    CScriptedCounter()
    {
        SKyvernAccountRecord record;
        record.marketCode = "1";
        record.fundAccount = 880001;
        record.customerId = 880001;
        m_account.SetLoginRecord(0, record);
    }

    CFuzzInput* script = nullptr;

    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    BOOL SendRequestDefault(unsigned* slot, int code, const void*, unsigned, HWND) override
    {
        return Answer(slot, static_cast<WORD>(code));
    }
    BOOL SendRequest(unsigned* slot, int code, const void*, unsigned, HWND, int) override
    {
        return Answer(slot, static_cast<WORD>(code));
    }
    void SendFundQuery(unsigned* slot, HWND) override { (void)Answer(slot, RequestKindTextTable); }
    void SendPositionQuery(unsigned* slot, HWND, const char*) override { (void)Answer(slot, RequestKindTextTable); }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }

private:
    BOOL Answer(unsigned* slot, WORD code)
    {
        return PostScriptedAnswer(*script, slot, m_nextId, code, [generation = g_generation] {
            CRichesDataManagerEx* data = CurrentData(generation);
            return data != nullptr ? data->ReplyWindow() : kNullHwnd;
        });
    }

    SAccountInfo m_account{1};
    unsigned m_nextId = 0;
};

SFuzzPluginHarness* g_harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_harness = StartPluginHarness(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    CFuzzInput in(bytes, size);
    FakeClockScope fake;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&fake] { fake.Advance(1000); });
    ticker.start(0);
    CPolicyClock clock;
    (void)clock.SetServerTime(kDate, 100000);
    CTradeCalendar calendar(clock);
    calendar.UpdateTradeDate();
    CRichesManagerSetting settings;
    settings.SetTransferInfo(AddDays(kDate, -250), 0);
    CScriptedCounter counter;
    counter.script = &in;
    ++g_generation;
    {
        CRichesDataManagerEx data(&counter, clock, calendar, settings, nullptr);
        g_data = &data;
        (void)data.RequestAllDataNeeded();
        std::string error;
        (void)data.RequestPolicyData(&error);
        (void)data.QueryPolicyRight(&error);
        for (const char* code : {"600000", "000001", "204001"}) {
            (void)data.StaticData().IsCodeAllowed(code, true);
            (void)data.GetPreClosePrice(code, kDate);
        }
        g_data = nullptr;
    }
    ticker.stop();
    g_harness->host.mainWindow.EnableWindow(true);
    // The windows the input closed went to deleteLater, and with no event loop of Qt's around
    // the target nothing deletes them unless asked: each input left about 110 KB behind, and
    // libFuzzer, seeing more allocations than frees, ran its leak check over the growing heap
    // after every input. Each input leaves the heap as it found it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
