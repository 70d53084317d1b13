// The bank forms' rules without a window: reading the password rules, the lookup of the
// passwords a bank needs, and the checks of the form in their order.
#include "Business/Ostavi/Transfer/BankRules.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Builds the table as the reader gets it, titles first and in GBK, so a test writes only the rows,
// in this order of columns.
std::vector<STransferBankInfo> Rules(const std::string& rows)
{
    CTextTable table;
    EXPECT_TRUE(table.Parse(
        plat::Utf8ToGbk("orgid,bankcode,moneytype,sourcetype,banktrantype,fundpwdflag,bankpwdflag;" + rows)));
    return ReadBankRules(table);
}

TEST(BankRules, RulesAreReadBoundedButTheBankCodeWhole)
{
    // Fields longer than their bound are cut: 000123 to 0001, 01 to 0, 2x to 2 and 00 to 0. The
    // bank code is kept whole, since cut to four characters 10015 would become 1001, another
    // bank's code.
    const std::vector<STransferBankInfo> rules = Rules("000123,10015,01,2x,1,00,1;");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].orgid, "0001");
    EXPECT_EQ(rules[0].bankcode, "10015");
    EXPECT_EQ(rules[0].moneytype, "0");
    EXPECT_EQ(rules[0].sourcetype, "2");
    EXPECT_EQ(rules[0].fundpwdflag, "0");
    // A five-character code finds its rule.
    EXPECT_EQ(LookUpPasswordNeeds(rules, "10015", '1', "0"), (SPasswordNeeds{.bank = true, .fund = false}));
}

TEST(BankRules, TheFirstRuleOfBankKindSourceAndCurrencyDecidesElseBothAreNeeded)
{
    // The order of the rows matters. The rule of source 1 stands before the balance rule and would
    // ask for no password if it were read; the second rule for kind 1 would do the same if the
    // last match won instead of the first.
    const std::vector<STransferBankInfo> rules = Rules("0001,1001,0,0,1,0,1;"    // in: bank only
                                                       "0001,1001,0,2,2,1,0;"    // out: fund only
                                                       "0001,1001,0,1,4,0,0;"    // source 1: not read
                                                       "0001,1001,0,0,4,1,1;"    // balance: both
                                                       "0001,1001,0,0,1,0,0;"    // later: not read
                                                       "0001,1002,2,0,1,0,0;");  // the dollar bank: none
    struct SCase {
        const char* bank;
        char kind;
        const char* money;
        SPasswordNeeds needs;
    };
    // Without a matching rule both passwords are asked for, the stricter outcome. The bank code is
    // compared whole, so "100" does not find 1001, whereas the money type counts by its first
    // character only.
    const SCase cases[] = {
        {"1001", '1', "0", {.bank = true, .fund = false}},
        {"1001", '2', "0", {.bank = false, .fund = true}},
        {"1001", '4', "0", {.bank = true, .fund = true}},
        {"1001", '1', "2", {.bank = true, .fund = true}},  // no rule for the currency
        {"1002", '1', "2", {.bank = false, .fund = false}},
        {"1002", '1', "20", {.bank = false, .fund = false}},  // the first character counts
        {"1003", '1', "0", {.bank = true, .fund = true}},     // no rule at all
        {"100", '1', "0", {.bank = true, .fund = true}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + c.kind + " " + c.money);
        EXPECT_EQ(LookUpPasswordNeeds(rules, c.bank, c.kind, c.money), c.needs);
    }
}

TEST(BankRules, TheChecksComeInOrderWithTheirTexts)
{
    // A form that passes every check; the cases below each start from it.
    const SBankFormInput good{.currencyText = "人民币",
                              .bankText = "1001 演示银行[人民币]",
                              .needs = {.bank = true, .fund = true},
                              .bankPasswordEmpty = false,
                              .fundPasswordEmpty = false,
                              .transfer = true,
                              .direction = 0,
                              .amount = "500.00"};
    struct SCase {
        const char* what;
        SBankFormInput input;
        const char* refusal;
    };
    // Works on a copy, so a change made for one case does not reach the next.
    auto with = [&](auto change) {
        SBankFormInput input = good;
        change(input);
        return input;
    };
    // The order is currency, bank, bank password, fund password, direction, amount. Several cases
    // break two things at once and expect the text of the earlier check, which pins the order and
    // not just the checks. A bank text that begins with a space has no code before it and counts
    // as no bank.
    const SCase cases[] = {
        {"currency", with([](SBankFormInput& i) {
             i.currencyText = "欧元";
             i.bankText.clear();
         }),
         kCurrencyRefusal},
        {"no bank", with([](SBankFormInput& i) {
             i.bankText.clear();
             // A second fault further down the order, which must stay unreported.
             i.amount = "-1";
         }),
         kBankRefusal},
        {"blank bank", with([](SBankFormInput& i) { i.bankText = " 演示银行"; }), kBankRefusal},
        {"bank password", with([](SBankFormInput& i) {
             // Both passwords are missing and the bank's is named first.
             i.bankPasswordEmpty = true;
             i.fundPasswordEmpty = true;
         }),
         kBankPasswordRefusal},
        {"fund password", with([](SBankFormInput& i) {
             i.fundPasswordEmpty = true;
             // 5 is outside the directions, but the missing fund password is reported before it.
             i.direction = 5;
         }),
         kFundPasswordRefusal},
        {"direction", with([](SBankFormInput& i) {
             i.direction = -1;
             i.amount.clear();
         }),
         kDirectionRefusal},
        {"empty amount", with([](SBankFormInput& i) { i.amount.clear(); }), kAmountRefusal},
        {"-500", with([](SBankFormInput& i) { i.amount = "-500"; }), kAmountRefusal},
        {"0", with([](SBankFormInput& i) { i.amount = "0"; }), kAmountRefusal},
        {"0.00", with([](SBankFormInput& i) { i.amount = "0.00"; }), kAmountRefusal},
        {"-", with([](SBankFormInput& i) { i.amount = "-"; }), kAmountRefusal},
        {"unneeded passwords", with([](SBankFormInput& i) {
             // An empty password is refused only when the rules ask for it.
             i.needs = {.bank = false, .fund = false};
             i.bankPasswordEmpty = i.fundPasswordEmpty = true;
         }),
         ""},
        {"good", good, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckBankForm(c.input).refusal, c.refusal);
    }
    // Besides the refusal the check returns the codes for the request. Direction 1 becomes
    // banktrantype "2".
    const SBankFormCheck out = CheckBankForm(with([](SBankFormInput& i) {
        i.direction = 1;
        i.currencyText = "美元";
    }));
    // The money type comes from the currency text: the bank's text still says 人民币 here, and the
    // result is "2" all the same.
    EXPECT_EQ(out.moneytype, "2");
    // The code is the part of the bank text before the first space.
    EXPECT_EQ(out.bankcode, "1001");
    EXPECT_EQ(out.banktrantype, "2");
    // A balance query has neither direction nor amount.
    const SBankFormCheck balance = CheckBankForm(with([](SBankFormInput& i) {
        i.transfer = false;
        i.direction = -1;
        i.amount.clear();
    }));
    EXPECT_EQ(balance.refusal, "");
    EXPECT_EQ(balance.banktrantype, "");
}

}  // namespace
