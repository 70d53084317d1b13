/*
 * Checks how a login answer is judged. Its first four bytes are the result and the next four the
 * record count; behind them come records of 414 bytes, or after a refusal the server's reason. The
 * length must fit the count exactly before the records are handed on.
 */
#include "Channel/Kyvern/Terminal/KyvernLoginAnswer.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Both numbers go in low byte first. The size checks in the loops allow bodies shorter than the
// eight head bytes, and 0x33 fills the rest.
std::vector<BYTE> Answer(DWORD result, DWORD count, std::size_t bodySize)
{
    std::vector<BYTE> body(bodySize, 0x33);
    for (int i = 0; i < 4 && static_cast<std::size_t>(i) < bodySize; ++i)
        body[i] = static_cast<BYTE>(result >> (8 * i));
    for (int i = 0; i < 4 && static_cast<std::size_t>(4 + i) < bodySize; ++i)
        body[4 + i] = static_cast<BYTE>(count >> (8 * i));
    return body;
}

constexpr const char* kLengthText = "返回的登录数据包长度不正确！";

struct LoginAnswerCase {
    const char* name;
    std::vector<BYTE> body;
    bool accepted;
    DWORD count;
    const char* error;
};

// The length must be 8 + 414 * count, so one record makes 422 bytes and a byte more or less is
// refused. A result of 7 is accepted like 1. More than 1000 records are refused even when the
// length fits, and an empty body is refused without an error text.
const LoginAnswerCase kAnswerCases[] = {
    {"noBody", {}, false, 0, ""},
    {"sevenBytes", Answer(1, 0, 7), false, 0, kLengthText},
    {"successWithoutRecords", Answer(1, 0, 8), true, 0, ""},
    {"oneRecord", Answer(1, 1, 422), true, 1, ""},
    {"oneRecordOneByteShort", Answer(1, 1, 421), false, 0, kLengthText},
    {"oneRecordOneByteOver", Answer(1, 1, 423), false, 0, kLengthText},
    {"largestCountTheLoginFramingLets", Answer(7, 494, 494 * 414 + 8), true, 494, ""},
    {"thousandRecords", Answer(1, 1000, 1000 * 414 + 8), true, 1000, ""},
    {"moreThanAThousand", Answer(1, 1001, 1001 * 414 + 8), false, 0, kLengthText},
    {"countOverflowingTheProduct", Answer(1, 0xFFFFFFFF, 8), false, 0, kLengthText},
};

class LoginAnswer : public ::testing::TestWithParam<LoginAnswerCase> {};

TEST_P(LoginAnswer, IsCheckedAgainstItsLength)
{
    const SKyvernLoginAnswer answer = CheckLoginAnswer(GetParam().body);
    EXPECT_EQ(answer.accepted, GetParam().accepted);
    EXPECT_EQ(answer.recordCount, GetParam().count);
    EXPECT_EQ(answer.errorText, GetParam().error);
    if (answer.accepted) {
        EXPECT_EQ(answer.records.size(), GetParam().count * 414u);
        // The records point into the body instead of being copied, so the body must outlive the
        // answer.
        EXPECT_EQ(answer.records.data(), GetParam().body.data() + 8);
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernLoginAnswer, LoginAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoginAnswerRefusal, QuotesTheServersReason)
{
    std::vector<BYTE> body = Answer(0, 0, 8);
    // The reason arrives in GBK and must come out as UTF-8 behind the fixed text.
    const std::string reason = plat::Utf8ToGbk("密码错误");
    body.insert(body.end(), reason.begin(), reason.end());
    body.push_back(0);
    body.insert(body.end(), {'x', 'y'});  // after the terminator: not part of the reason
    const SKyvernLoginAnswer answer = CheckLoginAnswer(body);
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(answer.errorText, "登录失败，证券系统返回的原因：\r\n 密码错误");
}

TEST(LoginAnswerRefusal, TakesAReasonWithoutTerminatorToTheEnd)
{
    std::vector<BYTE> body = Answer(0, 0, 8);
    body.insert(body.end(), {'b', 'u', 's', 'y'});
    EXPECT_EQ(CheckLoginAnswer(body).errorText, "登录失败，证券系统返回的原因：\r\n busy");
    // With nothing behind the head the reason is empty, and the fixed text stands alone.
    EXPECT_EQ(CheckLoginAnswer(Answer(0, 0, 8)).errorText, "登录失败，证券系统返回的原因：\r\n ");
}

}  // namespace
