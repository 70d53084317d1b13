/*
 * Checks how a text block from outside becomes an action: which kind of command it is, which item
 * data a cancel command yields and how the raw bytes turn into text. Two tables drive the first
 * two parts; each row becomes a test of its own and states the input beside the expected result.
 * The last test feeds bytes in the code page, the step that comes before the text can be sorted.
 * The rows share no state, so they can be added or reordered freely.
 */
#include "Business/Corvana/TradeView/CopyDataCommand.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// The test reads detail just for endpoints and selections; the rows of the other kinds leave it
// empty and are checked by kind alone.
struct ClassifyCase {
    const char* name;
    const char* text;
    CopyDataKind kind;
    const char* detail;  // "host:port" of an endpoint, the menu path of a selection
};

// The rows also fix the precedence and the matching: a text that looks like an endpoint is not
// tried as anything else, and letter case counts, so "buy,600000,105000" is a command while
// "Buy,600000" is ignored.
const ClassifyCase kClassifyCases[] = {
    {"endpointOfOurBroker", "BROKERID:10;IP:127.0.0.1;PORT:8080", CopyDataKind::LinkEndpoint, "127.0.0.1:8080"},
    {"endpointOfAnotherBrokerIgnoredWhole", "BROKERID:12;IP:127.0.0.1;PORT:8080", CopyDataKind::Ignored, ""},
    {"endpointWithoutBroker", "IP:127.0.0.1 PORT:8080", CopyDataKind::LinkEndpoint, "127.0.0.1:8080"},
    {"portAtTheStartIsNoEndpointAndNothingElse", "PORT:8080 IP:127.0.0.1", CopyDataKind::Ignored, ""},
    // Looks like an endpoint, so never a selection, even though it holds one.
    {"endpointLookNeverASelection", "IP:x;PORT:/selwnd=\\股票\\买入", CopyDataKind::Ignored, ""},
    {"buy", "buy,600000,105000", CopyDataKind::FlashCommand, ""},
    {"anyTextStartingWithACommandWord", "buyer", CopyDataKind::FlashCommand, ""},
    {"sellBack", "SellBack,110030", CopyDataKind::FlashCommand, ""},
    {"convertToStock", "ConvertToStock,110030,10", CopyDataKind::FlashCommand, ""},
    {"capitalBuyIsNoCommand", "Buy,600000", CopyDataKind::Ignored, ""},
    {"cancelOne", "cancelorder,600000", CopyDataKind::CancelCommand, ""},
    {"cancelAll", "cancelallorder,000001", CopyDataKind::CancelCommand, ""},
    {"selectionWithPage", "/selwnd=\\股票\\查询\\当日委托 /pageidx=2", CopyDataKind::WindowSelection,
     "\\股票\\查询\\当日委托"},
    {"selectionAnywhereInTheText", "x/selwnd=\\股票\\买入", CopyDataKind::WindowSelection, "\\股票\\买入"},
    // The separator is cut, not the character before it, wherever the selection stands.
    {"pageRightAfterAMultiByteCharacter", "abcdefghij/selwnd=\\股票\\买入/pageidx=1", CopyDataKind::WindowSelection,
     "\\股票\\买入"},
    {"pageBeforeTheSelectionIsNoCut", "/pageidx=1;/selwnd=\\股票\\卖出", CopyDataKind::WindowSelection, "\\股票\\卖出"},
    {"nothingKnown", "hello", CopyDataKind::Ignored, ""},
};

class ClassifyCopyDataText : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyCopyDataText, FollowsTheTable)
{
    const ClassifyCase& c = GetParam();
    const SCopyDataCommand command = ClassifyCopyData(c.text);
    EXPECT_EQ(command.kind, c.kind);
    if (c.kind == CopyDataKind::LinkEndpoint) {
        EXPECT_EQ(command.address.host + ":" + std::to_string(command.address.port), c.detail);
    }
    if (c.kind == CopyDataKind::WindowSelection) {
        EXPECT_EQ(command.menuPath, c.detail);
    }
}

INSTANTIATE_TEST_SUITE_P(CopyDataCommand, ClassifyCopyDataText, ::testing::ValuesIn(kClassifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    const char* text;
    int itemData;  // -1: nothing opens
};

// Item data is the code times 16 plus the mode, 1 for one order and 2 for all. So 600000 with mode
// 1 gives 9600001, and 000001 with mode 2 gives 18, its leading zeros lost. A code that is not
// exactly six digits opens nothing.
const CancelCase kCancelCases[] = {
    {"cancelOne", "cancelorder,600000", 600000 * 16 + 1},
    {"cancelAll", "cancelallorder,000001", 1 * 16 + 2},
    {"fieldsTrimmed", "cancelorder, 600000 ,x", 600000 * 16 + 1},
    {"fiveDigits", "cancelorder,60000", -1},
    {"sevenDigits", "cancelorder,6000000", -1},
    {"notAllDigits", "cancelorder,60000A", -1},
    {"noCode", "cancelorder", -1},
    // A word that only begins like the command cancels all, as the mode has two values.
    {"longerWordCancelsAll", "cancelorders,600000", 600000 * 16 + 2},
};

class CancelCommandItemData : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelCommandItemData, FollowsTheTable)
{
    const CancelCase& c = GetParam();
    // -1 can stand for "no value" because a code times 16 plus a mode of 1 or 2 is at least 1.
    EXPECT_EQ(CancelItemData(c.text).value_or(-1), c.itemData);
}

INSTANTIATE_TEST_SUITE_P(CopyDataCommand, CancelCommandItemData, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyDataCommand, BlockTextEndsAtTheFirstNulAndComesFromTheCodePage)
{
    const std::string gbk = plat::Utf8ToGbk("/selwnd=\\股票\\买入");
    // The explicit length 5 keeps the leading NUL in the string; without it the constructor would
    // stop there and append nothing, and the cut would go untested.
    EXPECT_EQ(CopyDataText(gbk + std::string("\0junk", 5)), "/selwnd=\\股票\\买入");
    EXPECT_EQ(CopyDataText("buy,600000"), "buy,600000");
}

}  // namespace
