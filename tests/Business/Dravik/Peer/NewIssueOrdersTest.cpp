// The trading-server peer's rules for subscriptions: the head of the named shareholder record,
// the quota of the issue's market or the Beijing issue's maximum, and nothing for other orders.
#include "peers/TradingServer/NewIssueOrders.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace peers::trading;

// Canned counter answers keyed by function number: a FUN field, a column list, then one row per
// entry, each ended by a semicolon. Market 1 has a quota of 10000 and a second one of 8000, and
// issue 787001 is of type W, so the cases can tell which of the two was applied. The maxqty of
// 12000 given for 732001 is higher than its quota, so a refusal at 10001 shows that the quota is
// the limit there.
const std::map<std::string, std::string> kAnswers{
    {"410610", "FUN=410610&TBL_OUT=market,custquota,kccustquota;0,5000,0;1,10000,8000;"},
    {"411549", "FUN=411549&TBL_OUT=market,stkcode,stktype,maxqty;1,732001,0,12000;1,787001,W,6000;0,301001,J,20000;"},
    {"410663", "FUN=410663&TBL_OUT=market,stkcode,maxqty;B,920001,500000;"},
};

// One login with two shareholder records whose customer numbers and branches differ, so a head
// that fits one record is wrong for the other.
SPeerAccount Account()
{
    SPeerAccount account;
    account.records.push_back({"1", "A100200300", "演示客户", 100200300, 880001, "演示客户", "0001", ""});
    account.records.push_back({"0", "0100200300", "演示客户", 100200300, 880002, "演示客户", "0002", ""});
    return account;
}

// An order buffer: the head names customer and branch, the text follows at 727.
Bytes Order(const std::string& function, const std::string& market, const std::string& secuid, const std::string& code,
            const std::string& flag, int quantity, std::int64_t customer, const std::string& branch)
{
    const std::string text = "FUN=" + function + "&TBL_IN=market,secuid,stkcode,bsflag,qty;" + market + "," + secuid +
                             "," + code + "," + flag + "," + std::to_string(quantity) + ";";
    // The fill with zeros does three jobs: it ends the text with a NUL, ends the branch, and
    // leaves a head of zeros when no customer is given.
    Bytes body(727 + text.size() + 1, 0);
    // Lowest byte first: 880001 is 0xD6D81, so the buffer begins 81 6D 0D and five zero bytes.
    for (int i = 0; i < 8; ++i)
        body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(customer >> (8 * i));
    std::memcpy(body.data() + 8, branch.data(), branch.size());
    // The length counts the closing NUL as well as the text.
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    std::memcpy(body.data() + 707, &length, 4);
    std::memcpy(body.data() + 727, text.data(), text.size());
    return body;
}

// The limit itself is still accepted: 10000 passes and 10001 is refused.
TEST(NewIssueOrders, RefuseAQuantityAboveTheQuotaAndAHeadOfAnotherRecord)
{
    const std::map<std::string, SPeerAccount> accounts{{"100200300", Account()}};
    struct Case {
        const char* name;
        Bytes body;
        const char* refusal;  // null: accepted
    };
    // The last three orders carry a zero head and a quantity far above the quotas and are still
    // accepted. That shows the check first decides whether an order is a subscription, by
    // function, flag and listed code, and leaves the others alone before it looks at head or
    // quota.
    const Case cases[] = {
        {"mainBoardAtTheQuota", Order("410411", "1", "A100200300", "732001", "0B", 10000, 880001, "0001"), nullptr},
        {"mainBoardAboveTheQuota", Order("410411", "1", "A100200300", "732001", "0B", 10001, 880001, "0001"),
         "申购数量10001超过可申购额度10000"},
        {"starUsesTheStarQuota", Order("410411", "1", "A100200300", "787001", "0B", 8001, 880001, "0001"),
         "申购数量8001超过可申购额度8000"},
        {"shenzhenQuota", Order("410411", "0", "0100200300", "301001", "0B", 5000, 880002, "0002"), nullptr},
        {"zeroHead", Order("410411", "1", "A100200300", "732001", "0B", 100, 0, ""),
         "委托的请求头不是股东A100200300的"},
        {"headOfTheOtherRecord", Order("410411", "0", "0100200300", "301001", "0B", 100, 880001, "0001"),
         "委托的请求头不是股东0100200300的"},
        {"unknownShareholder", Order("410411", "1", "A999", "732001", "0B", 100, 880001, "0001"),
         "股东代码A999不属于本资金账号"},
        {"ordinaryBuyIsNoSubscription", Order("410411", "1", "A100200300", "600000", "0B", 99999, 0, ""), nullptr},
        {"sellIsNoSubscription", Order("410411", "1", "A100200300", "732001", "0S", 99999, 0, ""), nullptr},
        {"beijingFlagOnTheWrongFunction", Order("410411", "B", "A1", "920001", "8B", 99999, 0, ""), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewIssueOrderRefusal(kAnswers, accounts, "100200300", c.body), c.refusal == nullptr ? "" : c.refusal)
            << c.name;
    }
}

TEST(NewIssueOrders, ABeijingSubscriptionIsHeldToTheIssuesMaximum)
{
    // Beijing issues have no row in the quota answer, so the limit of 500000 comes from the maxqty
    // of 410663.
    std::map<std::string, SPeerAccount> accounts{{"100200300", Account()}};
    // Account() has no record for market B; without this one the orders below would be refused for
    // their shareholder code before the quantity mattered.
    accounts["100200300"].records.push_back({"B", "B100200300", "演示客户", 100200300, 880003, "演示客户", "0003", ""});
    const auto refusal = [&](int quantity, const char* loggedIn) {
        return NewIssueOrderRefusal(kAnswers, accounts, loggedIn,
                                    Order("410611", "B", "B100200300", "920001", "8B", quantity, 880003, "0003"));
    };
    EXPECT_EQ(refusal(500000, "100200300"), "");
    EXPECT_EQ(refusal(500001, "100200300"), "申购数量500001超过可申购额度500000");
    // No account is stored under this login, so even a quantity of 1 is refused, with the same
    // text as for a shareholder code that is not in the account.
    EXPECT_EQ(refusal(1, "100200399"), "股东代码B100200300不属于本资金账号");
}

}  // namespace
