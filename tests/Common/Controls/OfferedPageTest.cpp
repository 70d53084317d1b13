#include "Common/Controls/OfferedPage.h"

#include <gtest/gtest.h>

namespace {

// Only a web page with a host is an offered page; an empty address, another scheme, a page with
// a user part or a placeholder under the reserved ".invalid" domain is not.
TEST(OfferedPage, OnlyAWebPageWithAReachableNameIsOffered)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:9080/reits/szse.html", true},
        {"https://trade.example.cn/wsyyt/login.html", true},
        {"HTTPS://Trade.Example.cn/", true},
        {"", false},
        {"   ", false},
        {"https://", false},
        {"https://reits.szse.invalid/projects", false},
        {"https://REITS.SSE.INVALID/information", false},
        {"http://invalid/", false},
        {"https://user:secret@trade.example.cn/", false},
        {"file:///usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:service@example.cn", false},
        {"trade.example.cn/business", false},
    };
    for (const auto& [address, offered] : cases)
        EXPECT_EQ(IsOfferedPage(address), offered) << address;
}

}  // namespace
