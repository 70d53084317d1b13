// How the query lists page: a full page of 100 rows asks for the next one with the last row's
// cursor, the delivery notes ask while answers add rows, the summary never asks again.
#include "Business/Sablet/QueryFixture.h"

#include <numeric>

namespace {

struct PagingCase {
    const char* name;
    EMember member;
    std::vector<int> pages;  // rows of each answer, in order
    bool repeatCursor;       // the last answer's last row repeats the cursor it was asked with
    std::size_t requests;    // requests sent in all
    int listed;              // rows listed at the end
};

const PagingCase kPagingCases[] = {
    {"ninetyNineRowsStop", EMember::Deal, {99}, false, 1, 99},
    {"exactlyOneHundredAsksAgain", EMember::Deal, {100, 0}, false, 2, 100},
    {"twoHundredFiftyAsOneHundredOneHundredFifty", EMember::Deal, {100, 100, 50}, false, 3, 250},
    {"deliveryUntilAnAnswerAddsNone", EMember::Delivery, {100, 100, 0}, false, 3, 200},
    {"deliveryAsksAgainAfterThirty", EMember::Delivery, {30, 0}, false, 2, 30},
    {"deliveryStopsOnARepeatedCursor", EMember::Delivery, {30, 5}, true, 2, 35},
    {"summaryNeverPages", EMember::Summary, {150}, false, 1, 150},
    {"shareHoldersOverTwoPages", EMember::ShareHolder, {100, 2}, false, 2, 102},
};

class QueryListPaging : public QueryListFixture, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(QueryListPaging, AsksForTheNextPageOnlyWhenThePageSaysThereMayBeMore)
{
    const PagingCase& c = GetParam();
    OpenMember(c.member);
    view->Refresh();
    int first = 1;
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
        ASSERT_EQ(manager.sent.size(), page + 1) << "page " << page;
        const std::string cursor = SentFieldOf(LastRequest(), "poststr");
        if (c.member == EMember::Summary)
            EXPECT_EQ(cursor, "(none)");
        else
            EXPECT_EQ(cursor, page == 0 ? "" : "p" + std::to_string(first - 1)) << "page " << page;
        const bool last = page + 1 == c.pages.size();
        Answer(QueryRows(first, c.pages[page], last && c.repeatCursor ? cursor : std::string()));
        first += c.pages[page];
        // The rows of each page are listed as it arrives.
        if (manager.sent.size() > page + 1) {
            EXPECT_EQ(ListRows(), first - 1) << "page " << page;
        }
    }
    EXPECT_EQ(manager.sent.size(), c.requests);
    EXPECT_EQ(view->OutstandingId(), 0u);
    EXPECT_EQ(ListRows(), c.listed);
    EXPECT_EQ(CountText(), "共" + std::to_string(c.listed) + "条");
    // Every row of every page is in the one table.
    EXPECT_EQ(view->Table()->GetRowCount(), std::accumulate(c.pages.begin(), c.pages.end(), 1));
}

INSTANTIATE_TEST_SUITE_P(Sablet, QueryListPaging, ::testing::ValuesIn(kPagingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryListFixture, ARefreshWhileAskingSendsAgainAndIgnoresTheLateAnswer)
{
    Open<CViewQueryDeal>();
    view->Refresh();
    const unsigned old = LastRequest().id;
    view->Refresh();
    ASSERT_EQ(manager.sent.size(), 2u);
    Deliver(*reqdata_test::TextAnswer(old, view->GetSafeHwnd(), "410512", QueryRows(1, 100)));
    EXPECT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(ListRows(), 0);
    Answer(QueryRows(1, 3));
    EXPECT_EQ(ListRows(), 3);
}

TEST_F(QueryListFixture, AnAnswerOfAnotherFunctionLeavesTheRequestOutstanding)
{
    Open<CViewQueryDeal>();
    view->Refresh();
    Answer(QueryRows(1, 3), "410511");
    EXPECT_EQ(view->OutstandingId(), LastRequest().id);
    EXPECT_EQ(ListRows(), 0);
}

TEST_F(QueryListFixture, NothingIsSentWithoutAnAccount)
{
    Open<CViewQueryDeal>();
    manager.hasAccount = false;
    view->Refresh();
    EXPECT_TRUE(manager.sent.empty());
}

}  // namespace
