/*
 * Checks that a code table record's market follows from the tag at byte 4, compared
 * case-sensitively: SHHQ gives '1', SZHQ '0', the other tags tried '\0'.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellEditorData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SellEditorData, MarketOfACodeTableRecordByItsTag)
{
    struct Case {
        const char* tag;
        char market;
    };
    const Case cases[] = {{"SHHQ", '1'}, {"SZHQ", '0'}, {"BJHQ", '\0'}, {"shhq", '\0'}, {"", '\0'}};
    for (const Case& c : cases) {
        CodeTableRecord record{};
        std::memcpy(record.data() + 4, c.tag, std::strlen(c.tag));
        EXPECT_EQ(CodeTableMarket(record), c.market) << c.tag;
    }
}

}  // namespace
