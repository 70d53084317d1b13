/*
 * Checks both halves of the conditional-order right query: the request bytes that go out, and the
 * reading of an answer into a right text, a granted flag and an error. RightAnswer builds raw
 * answers, ReadPolicyRightAnswer turns each into text and a table with ParseText as its parser,
 * and PolicyRightGranted decides from those two. An answer has a 24-byte head, while the text
 * ParseText reads starts at byte 20.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyRightQuery.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads "FUN=<function>&TBL_OUT=<table>" from byte 20, as the manager's parser does.
bool ParseText(std::span<const BYTE> buffer, std::string& function, CTextTable& table)
{
    // The text must end in a zero byte inside the span, since the string is read up to the first
    // one.
    const std::string text(reinterpret_cast<const char*>(buffer.data() + 20));
    const std::size_t split = text.find("&TBL_OUT=");
    if (!text.starts_with("FUN=") || split == std::string::npos)
        return false;
    function = text.substr(4, split - 4);
    return table.Parse(text.substr(split + 9));
}

// The length field is the GBK body's byte count unless a length is passed; 500 for a shorter body
// declares more bytes than the answer holds.
std::vector<BYTE> RightAnswer(DWORD errorCode, const std::string& utf8, DWORD length = ~0u)
{
    const std::string body = plat::Utf8ToGbk(utf8);
    std::vector<BYTE> answer(24, 0);
    le::Put32(answer.data(), length == ~0u ? static_cast<DWORD>(body.size()) : length);
    le::Put32(answer.data() + 20, errorCode);
    answer.insert(answer.end(), body.begin(), body.end());
    return answer;
}

TEST(PolicyRightQuery, RequestIsTheTextBehindItsLength)
{
    const std::vector<BYTE> request = BuildPolicyRightRequest(1234567890123);
    const std::string text(reinterpret_cast<const char*>(request.data() + 20));
    // The length counts the closing zero: 20 head bytes, the text and that zero make text.size() +
    // 21.
    EXPECT_EQ(le::Get32(request.data()), text.size() + 1);
    EXPECT_EQ(request.size(), text.size() + 21);
    EXPECT_TRUE(text.starts_with("FUN=KCRM.15420505")) << text;
    EXPECT_NE(text.find("khbh"), std::string::npos);
    EXPECT_NE(text.find("1234567890123"), std::string::npos);
    EXPECT_NE(text.find("300094"), std::string::npos);
}

TEST(PolicyRightQuery, AnswersGiveTheRightOrTheReason)
{
    const std::string failed = "查询用户条件单权限失败：";
    struct Case {
        const char* name;
        std::vector<BYTE> answer;
        bool granted;
        std::string rightText;
        std::string error;
    };
    // A grant needs the expected function and a 300094 row. Code 7 with the "no record" text gives
    // no grant but no error either, and 23 bytes are one short of a head.
    const Case cases[] = {
        {"granted", RightAnswer(0, "FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;1,300001;1,300094;"), true, "", ""},
        {"otherProduct", RightAnswer(0, "FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;1,300001;"), false, "", ""},
        {"otherFunction", RightAnswer(0, "FUN=KCRM.1&TBL_OUT=khbh,cpdm;1,300094;"), false, "", ""},
        {"refused", RightAnswer(5, "x"), false, "ErrCode=5;x", failed + "ErrCode=5;x"},
        {"noRecord", RightAnswer(7, "没有查询结果"), false, "ErrCode=7;没有查询结果", ""},
        // A failure text sharing some characters with the "no record" text keeps its reason.
        {"sharesCharacters", RightAnswer(8, "查询失败"), false, "ErrCode=8;查询失败", failed + "ErrCode=8;查询失败"},
        {"lengthPastTheBytes", RightAnswer(0, "FUN=KCRM.15420505&TBL_OUT=cpdm;300094;", 500), false,
         "ErrCode=-1;条件单权限应答不完整", failed + "ErrCode=-1;条件单权限应答不完整"},
        {"noHead", std::vector<BYTE>(23, 0), false, "ErrCode=-1;条件单权限应答不完整",
         failed + "ErrCode=-1;条件单权限应答不完整"},
    };
    for (const Case& c : cases) {
        CTextTable table;
        const SPolicyRightAnswer answer = ReadPolicyRightAnswer(c.answer, ParseText, table);
        EXPECT_EQ(answer.text, c.rightText) << c.name;
        // A stale value shows that a call without an error clears the string.
        std::string error = "old";
        EXPECT_EQ(PolicyRightGranted(answer, table, error), c.granted) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
