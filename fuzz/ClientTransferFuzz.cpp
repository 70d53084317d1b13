// The market-data client's packets to the conditional-order side: each is queued with an
// account as the link hands it over and taken back, then served by the data service (runs,
// requests of every kind, local records) for the logged-in account or another one; forwarded
// requests are answered, refused or left to time out as the input chooses.
//
// Input: repeated until it runs out: one byte (bit 0: the packet names another account) and a
// length-prefixed piece, the packet. Every request the service forwards takes its scripted answer
// (FuzzScriptedAnswers.h). A ticking fake clock ends every wait that nothing answers.
//
// Checked: the queue gives back exactly the packet's own bytes; only read-only queries leave
// the program, a text query only with a text naming its function; every packet for the client
// is an acknowledgement or an answer whose sizes agree with its head.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CTransDataManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzScriptedAnswers.h"
#include "support/FakeClockScope.h"
#include "support/StubTradeBusiWndManager.h"

#include <QTimer>

#include <cstdlib>
#include <string>

namespace {

constexpr std::int64_t kAccount = 880001;

CTransDataManager* g_service = nullptr;
unsigned g_generation = 0;

class CScriptedCounter final : public StubTradeBusiWndManager {
public:
    CScriptedCounter()
    {
        SKyvernAccountRecord record;
        record.marketCode = "1";
        record.shareholderAccount = "A123456789";
        record.fundAccount = kAccount;
        m_account.SetLoginRecord(0, record);
    }

    CFuzzInput* script = nullptr;

    SAccountInfo* GetCurrentAccount() override { return &m_account; }
    BOOL SendRequest(unsigned* slot, int code, const void* body, unsigned length, HWND, int) override
    {
        const auto* bytes = static_cast<const BYTE*>(body);
        if (code == RequestKindTextTable) {
            const std::string_view text = RequestTextOf({bytes, length});
            CALVOX_FUZZ_CHECK(text.starts_with("FUN="));
            CALVOX_FUZZ_CHECK(CTransDataManager::IsAllowedRequest(std::strtoul(text.data() + 4, nullptr, 10)));
        } else {
            CALVOX_FUZZ_CHECK(CTransDataManager::IsAllowedRequest(static_cast<DWORD>(code)));
        }
        return Answer(slot, static_cast<WORD>(code));
    }
    BOOL SendToZeltClient(void* packet) override
    {
        const auto* bytes = static_cast<const BYTE*>(packet);
        const DWORD kind = le::Get32(bytes);
        const DWORD size = le::Get32(bytes + 4);
        if (kind == 8201) {
            CALVOX_FUZZ_CHECK(size >= kTransferAnswerHeadSize);
            if (le::Get32(bytes + 9) == 1)
                CALVOX_FUZZ_CHECK(le::Get32(bytes + 114) + kTransferAnswerHeadSize == size);
            else
                CALVOX_FUZZ_CHECK(size == kTransferAnswerHeadSize && bytes[113] == 0);
        } else {
            CALVOX_FUZZ_CHECK((kind == 8200 || kind == 8202) && size == kTransferAckSize);
        }
        std::free(packet);
        return TRUE;
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }

private:
    BOOL Answer(unsigned* slot, WORD code)
    {
        return PostScriptedAnswer(*script, slot, m_nextId, code, [generation = g_generation] {
            return generation == g_generation && g_service != nullptr ? g_service->GetProgressWnd() : kNullHwnd;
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
    (void)clock.SetServerTime(20261215, 100000);
    CScriptedCounter counter;
    counter.script = &in;
    ++g_generation;
    {
        CTransDataManager service(&counter, &clock,
                                  {[](DWORD) {
                                       return std::vector<std::int32_t>{1, 2};
                                   },
                                   [] {
                                       return SGroupSettingsValues{5, 1, 3.5f};
                                   }});
        g_service = &service;
        CClientRequestQueue queue;
        while (!in.Empty()) {
            const bool other = (in.Byte() & 1) != 0;
            const auto packet = in.Chunk(4096);
            if (queue.Post(1, 0, packet)) {
                const auto item = queue.TakeOldest();
                CALVOX_FUZZ_CHECK(item != nullptr && item->AccountLow() == 1 && item->Packet().size() >= 8 &&
                                  item->Packet().size() <= packet.size() &&
                                  std::equal(item->Packet().begin(), item->Packet().end(), packet.begin()));
            }
            std::string error;
            (void)service.RequestDataFromCalvox(packet, other ? kAccount + 1 : kAccount, &error);
        }
        g_service = nullptr;
    }
    ticker.stop();
    g_harness->host.mainWindow.EnableWindow(true);
    return 0;
}
