// The customer forms' rules: the contact data checks as tables, the fund company's list item at
// its byte limits and the shareholder codes of an account with several login records.
#include "Business/Mirelle/Customer/CustomerRules.h"

#include "Common/Records/SAccountInfo.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace customer_rules;

// A row shared by the telephone and postcode tables; name is printed when its expectation fails.
struct TextCase {
    const char* name;
    const char* text;
    const char* refusal;  // null: passes
};

// Turns a check's result into a string, so that texts are compared by content and not by pointer.
// Null needs its own marker because a std::string must not be built from a null pointer.
std::string RefusalText(const char* refusal)
{
    return refusal != nullptr ? refusal : "<passes>";
}

TEST(CustomerRules, TelephoneNeedsSevenToElevenDigits)
{
    // Length is judged before digits: the empty text gets the length refusal, while eleven
    // characters with a hyphen get the digit refusal. The last row counts 5 + 2 = 7 bytes and so
    // passes the length; counted as six characters it would be refused for its length instead.
    const TextCase cases[] = {
        {"sixDigits", "123456", "电话号码长度不对！"},
        {"sevenDigits", "1234567", nullptr},
        {"elevenDigits", "13800000000", nullptr},
        {"twelveDigits", "138000000001", "电话号码长度不对！"},
        {"elevenWithHyphen", "010-6666888", "电话号码只能是数字！"},
        {"empty", "", "电话号码长度不对！"},
        // A character of the code page counts its two bytes.
        {"fiveDigitsAndAWideCharacter", "12345号", "电话号码只能是数字！"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(RefusalText(CheckPhone(c.text)), RefusalText(c.refusal)) << c.name;
}

TEST(CustomerRules, PostcodeIsExactlySixDigits)
{
    // The letter row has the right length, so only the digit check can refuse it.
    const TextCase cases[] = {
        {"fiveDigits", "10003", "邮政编码长度不正确！"},
        {"sixDigits", "100033", nullptr},
        {"sevenDigits", "1000331", "邮政编码长度不正确！"},
        {"sixWithALetter", "10003A", "邮政编码只能是数字！"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(RefusalText(CheckPostcode(c.text)), RefusalText(c.refusal)) << c.name;
}

TEST(CustomerRules, EmailFollowsItsSixConditions)
{
    struct Case {
        const char* name;
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"fourCharacters", "a@bc", false},
        {"fourCharactersWithADot", "a@b.", false},
        {"lettersAtDomainWithOneDot", "abc@example.com", true},
        {"leadingZero", "0abc@example.com", false},
        {"leadingOne", "1abc@example.com", true},
        {"leadingUnderscore", "_abc@example.com", false},
        {"domainWithoutDot", "abc@examplecom", false},
        {"domainWithThreeDots", "abc@a.b.c.d", true},
        {"domainWithFourDots", "abc@a.b.c.d.e", false},
        {"dotAfterAt", "abc@.example.com", false},
        {"dotBeforeAt", "abc.@example.com", false},
        {"trailingDot", "abc@example.com.", false},
        {"dotsBeforeAtDoNotCount", "a.b.c.d@example.com", true},
        {"twoAtSigns", "abc@x@example.com", false},
        {"noAtSign", "abc.example.com", false},
        {"forbiddenCharacter", "ab+c@example.com", false},
        {"wideCharacter", "张三@example.com", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidEmail(c.address), c.valid) << c.name;
}

TEST(CustomerRules, CompanyItemPadsOrCutsTheCodeToEightAndTheNameTo91Bytes)
{
    // Eleven digits are cut to eight, and five digits get three spaces, so the name begins at the
    // ninth byte.
    EXPECT_EQ(FundCompanyItemText("12345678901", "甲基金"), "12345678甲基金");
    EXPECT_EQ(FundCompanyItemText("12345", "乙基金"), "12345   乙基金");
    EXPECT_EQ(FundCompanyItemText("98", ""), "98      ");
    // 45 wide characters are 90 bytes, the 46th would end at byte 92: it is left out whole.
    std::string longName;
    // Fifty wide characters make 100 bytes in GBK, well past the limit of 91.
    for (int i = 0; i < 50; ++i)
        longName += "基";
    const std::string item = FundCompanyItemText("98", longName);
    // Measured in GBK because the limit counts code page bytes, not the UTF-8 bytes the string
    // holds.
    EXPECT_EQ(plat::Utf8ToGbk(item).size(), 8u + 90u);
    // One letter and 45 wide characters make 1 + 90 = 91 bytes, exactly the limit. The factor 3 is
    // the length of this character in UTF-8.
    EXPECT_EQ(FundCompanyItemText("98", "a" + longName), "98      a" + longName.substr(0, 45 * 3));

    EXPECT_EQ(FundCompanyItemCode("12345678甲基金"), 12345678);
    EXPECT_EQ(FundCompanyItemCode("12345   乙基金"), 12345);
    // A name that begins with a digit is not part of the code.
    EXPECT_EQ(FundCompanyItemCode("98      3号基金"), 98);
    // An empty item yields zero.
    EXPECT_EQ(FundCompanyItemCode(""), 0);
}

TEST(CustomerRules, ShanghaiCodeIsTheLastOfItsMarketAndShenzhenTheFirst)
{
    struct Record {
        const char* market;
        const char* code;
    };
    // Both markets appear twice with different codes, so taking the first or the last record gives
    // a different result. Market 2 belongs to neither and must not be picked up.
    const Record records[] = {{"0", "SZ1"}, {"1", "SH1"}, {"2", "OTHER"}, {"0", "SZ2"}, {"1", "SH2"}};
    SAccountInfo account(static_cast<int>(std::size(records)));
    for (int i = 0; i < static_cast<int>(std::size(records)); ++i) {
        SKyvernAccountRecord record;
        record.marketCode = records[i].market;
        record.shareholderAccount = records[i].code;
        account.SetLoginRecord(i, record);
    }
    const SShareholderCodes codes = ShareholderCodes(account);
    EXPECT_EQ(codes.shanghai, "SH2");
    EXPECT_EQ(codes.shenzhen, "SZ1");

    // With no record of market 0, the Shenzhen code stays empty and the Shanghai one is not used
    // in its place.
    SAccountInfo shanghaiOnly(1);
    SKyvernAccountRecord record;
    record.marketCode = "1";
    record.shareholderAccount = "A1";
    shanghaiOnly.SetLoginRecord(0, record);
    EXPECT_EQ(ShareholderCodes(shanghaiOnly).shenzhen, "");
}

}  // namespace
