/*
 * Runs one fixed request, made for account 880001, through CheckClientRequest and compares both
 * the verdict and the ordered log of what the user was told. The request never changes, so the
 * account and client identity of each case alone decide the outcome.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientRequestChecks.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientLinkTestKit.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/SQORBRequestItem.h"

#include <gtest/gtest.h>

using namespace client_link_test;

namespace {

struct CheckCase {
    const char* name;
    std::int64_t account;
    SClientIdentity client;
    bool passes;
    // Expected messages in the order they appear; an empty list means the check must stay silent.
    std::vector<std::string> log;
};

class ClientRequestChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ClientRequestChecks, TakeOnlyTheAccountsRequestsFromARecentClient)
{
    const SQORBRequestItem item(880001, 0, Packet(8050, 12));
    RecordingUi ui;
    EXPECT_EQ(CheckClientRequest(item, GetParam().account, GetParam().client, ui), GetParam().passes);
    EXPECT_EQ(ui.log, GetParam().log);
}

// The foreign account is 880001 plus 2^32, equal in its low 32 bits, so a comparison narrowed to
// 32 bits would accept it. Version 20230526 passes and 20230525 does not, which fixes the boundary
// to one day.
INSTANTIATE_TEST_SUITE_P(
    ClientLink, ClientRequestChecks,
    ::testing::Values(CheckCase{"sameAccountRecentClient", 880001, {"行情", 20230526}, true, {}},
                      CheckCase{"namelessRecentClient", 880001, {"", 20240101}, true, {}},
                      CheckCase{"anotherAccount",
                                880001LL + (1LL << 32),
                                {"行情", 20230526},
                                false,
                                {"box1:错误:非当前资金账号，请确认资金账号一致性"}},
                      CheckCase{
                          "olderClient",
                          880001,
                          {"行情", 20230525},
                          false,
                          {"8010:导入条件单版本过低，导入失败",
                           "box1:提示:\r\n \r\n                     导入条件单版本过低。                  \r\n \r\n"}},
                      CheckCase{"olderNamelessClient",
                                880001,
                                {"", 0},
                                false,
                                {"8010:导入条件单版本过低，导入失败", "box1:错误:未知的第三方软件，请确认。\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
