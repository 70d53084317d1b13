// The trading-server peer's paging of the query lists' answers: the rows after the request's
// cursor, at most its count, always with the titles.
#include "peers/TradingServer/TradingPeerServices.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::AnswerPage;

constexpr const char* kAnswer = "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;3,c;4,d;5,e;";

std::string Request(const std::string& count, const std::string& cursor)
{
    return "FUN=410512&TBL_IN=fundid,count,poststr;," + count + "," + cursor + ";";
}

TEST(TradingPeerAnswerPages, HandsOutTheRowsAfterTheCursor)
{
    const std::pair<std::string, std::string> cases[] = {
        {Request("2", ""), "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;"},
        {Request("2", "b"), "FUN=410512&TBL_OUT=stkcode,poststr;3,c;4,d;"},
        {Request("2", "d"), "FUN=410512&TBL_OUT=stkcode,poststr;5,e;"},
        {Request("2", "e"), "FUN=410512&TBL_OUT=stkcode,poststr;"},
        {Request("100", ""), "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;3,c;4,d;5,e;"},
    };
    for (const auto& [request, page] : cases)
        EXPECT_EQ(AnswerPage(kAnswer, request), page) << request;
}

TEST(TradingPeerAnswerPages, LeavesAnswersWithoutCountOrCursorWhole)
{
    // The summary asks without a count; an answer without a cursor column has no pages.
    EXPECT_EQ(AnswerPage(kAnswer, "FUN=410516&TBL_IN=market,fundid;,;"), kAnswer);
    const std::string noCursor = "FUN=410512&TBL_OUT=stkcode;1;2;3;";
    EXPECT_EQ(AnswerPage(noCursor, Request("2", "")), noCursor);
}

}  // namespace
