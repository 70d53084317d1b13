// The trading-server peer's payment numbers of winning lots (411548): 1 to 99 are taken, every
// other number is refused with the counter's reason.
#include "peers/TradingServer/TradingPeerCounter.h"

#include <gtest/gtest.h>

namespace {

using namespace peers::trading;

TEST(PaymentOrderPeer, TakesOneToNinetyNineAndRefusesTheRestWithItsReason)
{
    const std::map<std::string, std::string> answers;
    const std::map<std::string, SPeerQuote> quotes;
    const SBookContext context{answers, quotes};
    CPaperCounter counter;
    struct SCase {
        const char* number;
        const char* text;     // the answer, empty for a refusal
        const char* refusal;  // empty for an answer
    };
    const SCase cases[] = {
        {"5", "FUN=411548&TBL_OUT=stkcode,clearsno;732001,5;", ""},
        {"99", "FUN=411548&TBL_OUT=stkcode,clearsno;732001,99;", ""},
        {"150", "", "缴款顺序150超出有效范围1到99"},
        {"0", "", "缴款顺序0超出有效范围1到99"},
        {"", "", "缴款顺序超出有效范围1到99"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string request = std::string("FUN=411548&TBL_IN=matchdate,market,secuid,stkcode,clearsno;") +
                                    "20261215,1,A100200300,732001," + c.number + ";";
        const std::optional<SCounterAnswer> answer = counter.Answer("100200300", request, context);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->text, c.text);
        EXPECT_EQ(answer->refusal, c.refusal);
    }
}

}  // namespace
