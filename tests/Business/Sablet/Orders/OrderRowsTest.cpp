// The rules of the order lists without a window: which orders can be cancelled, which rows
// are tender offers, and how order cells read.
#include "Business/Sablet/QueryList/OrderRows.h"
#include "Business/Sablet/SabletTestManager.h"

#include <gtest/gtest.h>

namespace {

// Goes through all twenty pairs of status and flag. An order is ruled out by the statuses 5, 6, 8
// and 9 or by the flag T, whichever holds.
TEST(OrderRows, AnOrderCanBeCancelledUnlessFinishedOrItselfACancel)
{
    for (char status = '0'; status <= '9'; ++status) {
        for (const char* flag : {"F", "T"}) {
            SCOPED_TRACE(std::string(1, status) + flag);
            const bool finished = status == '5' || status == '6' || status == '8' || status == '9';
            const bool cancel = std::string(flag) == "T";
            // The "x" after the digit shows that only the first character of the status counts.
            EXPECT_EQ(IsCancellableOrder(std::string(1, status) + "x", flag), !finished && !cancel);
        }
    }
    // Empty texts rule nothing out, so an order without status and flag counts as one that can be
    // cancelled.
    EXPECT_TRUE(IsCancellableOrder("", ""));
}

TEST(OrderRows, TenderOffersAreDeclarationsAndReleasesWithOrWithoutTheLeadingZero)
{
    const std::pair<const char*, bool> cases[] = {{"0Y", true}, {"0E", true},  {"Y", true},
                                                  {"E", true},  {"0B", false}, {"0S", false},
                                                  {"y", false}, {"", false},   {"00Y", false}};
    // One leading zero is accepted but not two, the letter must be a capital, and an empty flag is
    // no tender offer.
    for (const auto& [flag, tender] : cases)
        EXPECT_EQ(IsTenderOfferFlag(flag), tender) << flag;
}

TEST(OrderRows, CellsReadAsTheInvestorSeesThem)
{
    SabletTestManager manager;
    struct Case {
        const char* field;
        const char* value;
        SOrderCellStyle style;
        // No value means the function has no special text for the cell, as for stkcode, or for
        // cancelflag when the style turns its text off.
        std::optional<std::string> text;
    };
    const SOrderCellStyle today{};
    const SOrderCellStyle history{.cancelFlagText = false, .eightDigitTime = true};
    // Short times are filled with zeros on the left: 93015 becomes 093015 and reads 09:30:15. With
    // eight digits the last two are dropped, so 9301500 becomes 09301500 and reads the same.
    const Case cases[] = {
        {"opertime", "93015", today, "09:30:15"},
        {"opertime", "145959", today, "14:59:59"},
        {"opertime", "14050123", history, "14:05:01"},
        {"opertime", "9301500", history, "09:30:15"},
        {"bsflag", "0S", today, "卖出"},
        {"orderstatus", "6x", today, "状态6"},
        {"orderstatus", "", today, ""},
        {"cancelflag", "F", today, "正常"},
        {"cancelflag", "T", today, "撤单"},
        {"cancelflag", "1", today, "1"},
        {"cancelflag", "T", history, std::nullopt},
        {"stkcode", "600000", today, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderCell(&manager, c.field, c.value, c.style), c.text) << c.field << " " << c.value;
}

}  // namespace
