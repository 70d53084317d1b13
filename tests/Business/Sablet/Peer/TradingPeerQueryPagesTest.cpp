// The trading-server peer's paging of the query lists' answers: the rows after the request's
// cursor, at most its count, always with the titles.
#include "peers/TradingServer/TradingPeerQueryPages.h"

#include <gtest/gtest.h>

namespace {

using peers::trading::QueryPage;

constexpr const char* kAnswer = "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;3,c;4,d;5,e;";

std::string Request(const std::string& count, const std::string& cursor)
{
    return "FUN=410512&TBL_IN=fundid,count,poststr;," + count + "," + cursor + ";";
}

TEST(TradingPeerQueryPages, HandsOutTheRowsAfterTheCursor)
{
    const std::pair<std::string, std::string> cases[] = {
        {Request("2", ""), "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;"},
        {Request("2", "b"), "FUN=410512&TBL_OUT=stkcode,poststr;3,c;4,d;"},
        {Request("2", "d"), "FUN=410512&TBL_OUT=stkcode,poststr;5,e;"},
        {Request("2", "e"), "FUN=410512&TBL_OUT=stkcode,poststr;"},
        {Request("2", "zz"), "FUN=410512&TBL_OUT=stkcode,poststr;"},
        {Request("100", ""), "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;3,c;4,d;5,e;"},
    };
    for (const auto& [request, page] : cases)
        EXPECT_EQ(QueryPage("410512", request, kAnswer), page) << request;
}

TEST(TradingPeerQueryPages, LeavesOtherAnswersWhole)
{
    // The summary is not paged, a request without a count asks for everything, an answer
    // without a cursor column has no pages.
    EXPECT_EQ(QueryPage("410516", Request("2", ""), kAnswer), std::nullopt);
    EXPECT_EQ(QueryPage("410512", "FUN=410512&TBL_IN=fundid;1;", kAnswer), std::nullopt);
    EXPECT_EQ(QueryPage("410512", Request("2", ""), "FUN=410512&TBL_OUT=stkcode;1;2;3;"), std::nullopt);
}

}  // namespace
