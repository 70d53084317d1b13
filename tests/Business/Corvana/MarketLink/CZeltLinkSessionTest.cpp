#include "Business/Corvana/MarketLink/CZeltLinkSession.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/MarketLink/CZeltClientThread.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Wait.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The session the link's worker reads is a copy of the central object's state, and its
// notices travel back to the UI thread before they reach the central object.
class ZeltLinkSession : public central_test::CentralWithHost {};

TEST_F(ZeltLinkSession, CopiesLoginLockAndBridgeAndSendsNoticesFromTheUiThread)
{
    CZeltLinkSession session(*object);
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_FALSE(session.IsLocked());
    EXPECT_EQ(session.Bridge(), object->StockBridge());

    AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", 100200300)});
    view.lockState = 1;
    EXPECT_FALSE(session.IsLoggedIn());  // not before the next refresh
    session.Refresh();
    EXPECT_TRUE(session.IsLoggedIn());
    EXPECT_TRUE(session.IsLocked());

    view.fundIds.clear();
    std::thread worker([&] { session.NotifyText(CZeltClientThread::kNoticeLocked); });
    worker.join();
    EXPECT_TRUE(view.zeltPackets.empty());  // nothing happens on the worker itself
    ASSERT_EQ(plat::PumpUntil([&] { return !view.zeltPackets.empty(); }, 10'000), plat::WaitOutcome::Done);
    ASSERT_EQ(view.zeltPackets.size(), 1u);
    EXPECT_EQ(le::Get32(view.zeltPackets[0].data()), 8010u);
    EXPECT_EQ(view.fundIds, (std::vector<std::pair<DWORD, DWORD>>{{0, 0}}));
}

}  // namespace
