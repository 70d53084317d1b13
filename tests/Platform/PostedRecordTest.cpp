/*
 * Follows the ownership of a record posted with a window message in three cases: handled, dropped
 * with its window, and refused for a stale handle. Each time the test moves its only shared_ptr
 * into the call and watches through a weak_ptr, so expiry proves that the last owner let go.
 */
#include "Platform/PostedRecord.h"

#include "Platform/CWnd.h"
#include "Platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kRecordMessage = WM_USER + 1;

TEST(PostMessageWithRecord, TheRecordLivesUntilHandledOrDropped)
{
    CWnd window;
    ASSERT_TRUE(window.CreateMessageWindow());
    int seen = 0;
    window.OnMessage(kRecordMessage, [&](WPARAM, LPARAM l) -> LRESULT {
        // Copies the value out, because the record is released once the message is handled.
        seen = *reinterpret_cast<const int*>(l);
        return 0;
    });
    auto record = std::make_shared<const int>(42);
    const std::weak_ptr<const int> delivered = record;
    ASSERT_TRUE(plat::PostMessageWithRecord(window.GetSafeHwnd(), kRecordMessage, 0, std::move(record)));
    EXPECT_FALSE(delivered.expired());
    plat::ProcessPendingMessages();
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(delivered.expired());

    // The window goes before the message arrives: the record goes with the message.
    record = std::make_shared<const int>(7);
    const std::weak_ptr<const int> dropped = record;
    ASSERT_TRUE(plat::PostMessageWithRecord(window.GetSafeHwnd(), kRecordMessage, 0, std::move(record)));
    window.DestroyWindow();
    plat::ProcessPendingMessages();
    // Still 42 and not 7: the handler did not run for the dropped message.
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(dropped.expired());

    // A stale handle refuses at once and frees the record.
    record = std::make_shared<const int>(8);
    const std::weak_ptr<const int> refused = record;
    EXPECT_FALSE(plat::PostMessageWithRecord(window.GetSafeHwnd(), kRecordMessage, 0, std::move(record)));
    EXPECT_TRUE(refused.expired());
}

}  // namespace
