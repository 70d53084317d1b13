// The trading-server peer's paging of the query lists' answers: the rows after the request's
// cursor, at most its count, always with the titles.
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using peers::trading::AnswerPage;
using peers::trading::CQueryAnswers;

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

// A long answer (a query list's fixture) is read once and its pages cut from what was read: every
// page is the one the text read afresh gives, also for a cursor that is missing or repeated, a
// row whose cursor cell is empty, a dated request, after the text changes, and for a text without
// a cursor column (handed out whole).
TEST(TradingPeerAnswerPages, ALongAnswerReadOnceGivesTheSamePages)
{
    std::string answer = "FUN=410512&TBL_OUT=stkcode,bizdate,poststr;";
    for (int row = 0; row < 2'000; ++row)
        answer += std::to_string(600000 + row) + "," + std::to_string(20261201 + row % 20) + "," +
                  (row == 7 ? std::string() : "c" + std::to_string(row % 1'500)) + ";";
    answer += "\r\n";
    ASSERT_GE(answer.size(), peers::trading::CParsedAnswers::kLongText);
    const std::string dated = "FUN=410512&TBL_IN=count,poststr,strdate,enddate;50,c3,20261205,20261206;";
    const std::vector<std::string> requests = {
        Request("100", ""),      Request("100", "c99"), Request("7", "c1499"), Request("100", "c1"),
        Request("3", "nowhere"), Request("100", "c6"),  Request("5000", "c0"), dated};
    std::string noCursor = "FUN=410512&TBL_OUT=stkcode,bizdate;";
    for (int row = 0; row < 2'000; ++row)
        noCursor += std::to_string(600000 + row) + ",20261201;";
    peers::trading::CParsedAnswers parsed;
    for (const std::string& text : {answer, answer + "600000,20261201,c1;", noCursor})
        for (const std::string& request : requests) {
            EXPECT_EQ(AnswerPage(text, request, &parsed), AnswerPage(text, request)) << request;
            EXPECT_NE(parsed.Find(text), nullptr);
        }
}

// A paged query's answer is made at its first page and kept: its later pages are cut from that
// answer (also when the books would now answer otherwise); a first page, a cursor at the kept
// answer's end (a trade list polling for what is new) or one it does not have makes the answer
// afresh; another account, another filter, a request without a count or a query pushed out by
// newer ones is not answered from it.
TEST(TradingPeerAnswerPages, LaterPagesAreCutFromTheAnswerMadeAtTheQuerysFirstPage)
{
    const std::string grown = "FUN=410512&TBL_OUT=stkcode,poststr;1,a;2,b;3,c;4,d;5,e;6,f;";
    CQueryAnswers queries;
    EXPECT_FALSE(queries.LaterPage("A1", Request("2", "")));
    EXPECT_EQ(queries.Page("A1", Request("2", ""), kAnswer), AnswerPage(kAnswer, Request("2", "")));
    for (const char* cursor : {"b", "d"})
        EXPECT_EQ(queries.LaterPage("A1", Request("2", cursor)), AnswerPage(kAnswer, Request("2", cursor))) << cursor;
    for (const char* cursor : {"e", "nowhere"})
        EXPECT_FALSE(queries.LaterPage("A1", Request("2", cursor))) << cursor;
    // The poll from the last row gets the rows added since, and continues from that answer.
    EXPECT_EQ(queries.Page("A1", Request("2", "e"), grown), "FUN=410512&TBL_OUT=stkcode,poststr;6,f;");
    EXPECT_EQ(queries.LaterPage("A1", Request("2", "d")), "FUN=410512&TBL_OUT=stkcode,poststr;5,e;6,f;");

    const std::string otherFilter = "FUN=410512&TBL_IN=fundid,count,poststr;7,2,b;";
    EXPECT_FALSE(queries.LaterPage("A2", Request("2", "b")));
    EXPECT_FALSE(queries.LaterPage("A1", otherFilter));
    EXPECT_FALSE(queries.LaterPage("A1", "FUN=410512&TBL_IN=fundid,poststr;,b;"));
    EXPECT_EQ(queries.Page("A1", "FUN=410512&TBL_IN=fundid,poststr;,b;", kAnswer), kAnswer);
    // A later page of a query not kept makes it, and keeps it.
    EXPECT_EQ(queries.Page("A1", otherFilter, grown), AnswerPage(grown, otherFilter));
    EXPECT_EQ(queries.LaterPage("A1", otherFilter), AnswerPage(grown, otherFilter));
    // The query asked again from its start: its answer is made again.
    EXPECT_EQ(queries.Page("A1", Request("2", ""), kAnswer), AnswerPage(kAnswer, Request("2", "")));
    EXPECT_EQ(queries.LaterPage("A1", Request("2", "d")), "FUN=410512&TBL_OUT=stkcode,poststr;5,e;");

    for (std::size_t fund = 0; fund < CQueryAnswers::kKept; ++fund) {
        const std::string other = "FUN=410512&TBL_IN=fundid,count,poststr;" + std::to_string(100 + fund) + ",2,;";
        (void)queries.Page("A1", other, kAnswer);
    }
    EXPECT_FALSE(queries.LaterPage("A1", Request("2", "b"))) << "the oldest query is no longer kept";
}

}  // namespace
