/*
 * Checks how typed login fields become fixed-width byte fields, and how typed accounts are matched
 * against and added to a remembered list. Each test builds its own input, so no state passes
 * between them. Expected values include the terminating zeros, which makes field widths part of
 * what is compared.
 */
#include "Business/Corvana/Login/LoginAccountTypes.h"

#include "Business/Corvana/Login/LoginChoices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies the whole span, embedded and trailing zeros included, so a comparison also catches a
// wrong width.
std::string FieldBytes(std::span<const BYTE> field)
{
    return std::string(field.begin(), field.end());
}

TEST(LoginDlgParamFields, FillTheirWidthsAndNoMore)
{
    SLoginFields fields;
    fields.accountTypeIndex = 6;
    fields.typeCharacter = '7';
    // The tab and space must be dropped before cutting, or the tab would take one of the 65
    // places.
    fields.account = "\t" + std::string(70, '8') + " ";
    fields.password = std::string(35, 'p');
    fields.verificationCode = std::string(12, 'c');
    fields.verificationId = std::string(25, 'i');
    const std::optional<SLoginParam> param = MakeLoginParam(fields);
    ASSERT_TRUE(param.has_value());
    // An account of 65 characters or more fills its field without terminator.
    EXPECT_EQ(FieldBytes(param->Account()), std::string(65, '8'));
    EXPECT_EQ(FieldBytes(param->Password()), std::string(30, 'p') + '\0');
    EXPECT_EQ(FieldBytes(param->VerificationCode()), std::string(10, 'c') + '\0');
    EXPECT_EQ(FieldBytes(param->VerificationId()), std::string(20, 'i') + '\0');
    // The explicit length 2 keeps the zero, where a plain literal would end at it.
    EXPECT_EQ(FieldBytes(param->LoginKind()), std::string("7\0", 2));
    EXPECT_EQ(FieldBytes(param->LoginMarket()), std::string("7\0", 2));
}

TEST(LoginDlgParamFields, NoneWithoutAnAccountType)
{
    SLoginFields fields;
    fields.account = "880012";
    EXPECT_FALSE(MakeLoginParam(fields).has_value());
}

TEST(LoginDlgAccountTypes, TwoThirdBoardCurrenciesShareTheirCharacter)
{
    EXPECT_EQ(kLoginAccountTypes[6].typeCharacter, '7');
    EXPECT_EQ(kLoginAccountTypes[7].typeCharacter, '7');
    EXPECT_EQ(kLoginAccountTypes[0].typeCharacter, 'Z');
}

TEST(LoginDlgRememberedAccounts, TypedAccountJoinsOnceAndPointsAtTheLastEntry)
{
    std::vector<std::string> accounts{"A100", "b200"};
    // Picked: the picked entry; typed again in other case: nothing new, the last entry.
    EXPECT_EQ(RememberAccount(accounts, "A100", 0), 0);
    EXPECT_EQ(RememberAccount(accounts, " a100 ", -1), 1);
    EXPECT_EQ(accounts, (std::vector<std::string>{"A100", "b200"}));
    EXPECT_EQ(RememberAccount(accounts, " c300\t", -1), 2);
    EXPECT_EQ(accounts, (std::vector<std::string>{"A100", "b200", "c300"}));
    // The start of "b200" in other case is enough to match, but empty text matches nothing.
    EXPECT_EQ(FindAccountEntry(accounts, "B2"), 1);
    EXPECT_EQ(FindAccountEntry(accounts, ""), -1);
    EXPECT_EQ(FindAccountEntry(accounts, "x"), -1);
}

}  // namespace
