/*
 * Checks the buy editor's rules on plain values, without a dialog: text to units and back, the
 * proposed price, name cutting, the funds needed, the refusals and the codes allowed. Form fields
 * hold text, so the parsing rules tested first also matter to the funds and position checks.
 * StockForm gives a form that is accepted as it stands, and each case changes it just enough to
 * reach one outcome. DatedLookups supplies the dates and the code table for the last test.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/BuyItemRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Common/Records/SQuoteRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace buy_item;

TEST(BuyItemRules, DecimalTextAllowsDigitsAndPointsWithTenWholeDigits)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // A second point passes only with nothing after it: "1.2." is valid, "1.2.3" is not. Ten
    // digits before the point are accepted whatever follows, as in "1234567890.123", while an
    // eleventh is refused. Ten digits after a leading point are refused as well.
    for (const Case& c : {Case{"", true}, Case{"12.50", true}, Case{"1.2.", true}, Case{"1.2.3", false},
                          Case{"1234567890", true}, Case{"12345678901", false}, Case{"1234567890.123", true},
                          Case{".1234567890", false}, Case{"12a", false}, Case{"-1", false}})
        EXPECT_EQ(IsValidDecimalText(c.text), c.valid) << c.text;
}

TEST(BuyItemRules, PriceTextBecomesTenThousandthsFromItsDigits)
{
    struct Case {
        const char* text;
        std::int64_t units;
    };
    // Working from the digits avoids binary rounding: 1.13 * 10000 as a double lies just below
    // 11300 and would truncate to 11299. Digits after the fourth decimal are dropped, so 12.34567
    // gives 123456, and reading stops at a second point, so "1.2.3" gives 12000.
    for (const Case& c : {Case{"1.13", 11300}, Case{"0.0001", 1}, Case{"12.34567", 123456}, Case{"10", 100000},
                          Case{".5", 5000}, Case{"2.675", 26750}, Case{"", 0}, Case{"1.2.3", 12000}})
        EXPECT_EQ(PriceTextToUnits(c.text), c.units) << c.text;
    EXPECT_EQ(FormatPriceUnits(113000, false), "11.30");
    // Formatting rounds where parsing cuts: 25995 units are 2.5995, shown with three decimals as
    // 2.600.
    EXPECT_EQ(FormatPriceUnits(25995, true), "2.600");
    EXPECT_EQ(QuantityFromText("1500"), 1500);
    EXPECT_EQ(QuantityFromText("100.9"), 100);
}

TEST(BuyItemRules, ProposedPriceTakesTheFirstQuotedPriceOfTheSide)
{
    // The quote is filled from the last resort upwards: the previous close serves until a last
    // price exists, and the last price until the side's own quote exists. An empty quote gives 0.
    SQuoteRecord quote;
    quote.previousClose = 9.8f;
    EXPECT_FLOAT_EQ(ProposedPrice(quote, false), 9.8f);
    quote.lastPrice = 10.0f;
    EXPECT_FLOAT_EQ(ProposedPrice(quote, true), 10.0f);
    quote.bids[0].price = 10.1f;
    quote.asks[0].price = 10.2f;
    EXPECT_FLOAT_EQ(ProposedPrice(quote, false), 10.2f);  // a buy pays the ask
    EXPECT_FLOAT_EQ(ProposedPrice(quote, true), 10.1f);   // a repo is a sale at the bid
    EXPECT_FLOAT_EQ(ProposedPrice(SQuoteRecord{}, false), 0.0f);
}

TEST(BuyItemRules, NamesAreCutOnWholeCharacters)
{
    // Chinese characters take two bytes and Latin letters one. Seven bytes hold three characters
    // with one byte left over; in four bytes "N平" uses three and the next character would need two
    // more.
    EXPECT_EQ(CutToCodePage("平安银行", 7), "平安银");
    EXPECT_EQ(CutToCodePage("N平安", 4), "N平");
}

SBuyItemForm StockForm()
{
    SBuyItemForm form;
    form.first = {true, "10", "100"};
    form.preClose = "10.00";
    return form;
}

TEST(BuyItemRules, FundsAddTheCountedPositionsWithTheFee)
{
    struct Case {
        const char* name;
        SBuyItemForm form;
        std::optional<double> funds;
    };
    SBuyItemForm lower = StockForm();
    lower.second = {true, "9", "100"};
    lower.third = {true, "8", "100"};
    SBuyItemForm thirdAlone = StockForm();
    // A third position without a second must add nothing to the sum.
    thirdAlone.third = {true, "8", "100"};
    SBuyItemForm add = StockForm();
    add.addOnOn = true;
    add.addOnHigh = "12";
    add.addOnQty = "100";
    add.addOnTrigger = "0.5";
    SBuyItemForm subtract = add;
    subtract.addOnSign = 1;
    SBuyItemForm repo;
    repo.repo = true;
    repo.first = {true, "2.5", "10"};
    SBuyItemForm invalid = StockForm();
    invalid.first.quantity = "1.2.3";
    // The fee factor is 1.001, so 10 * 100 becomes 1001. The rise-add is priced at its high plus
    // or minus the trigger: 12.5 * 100 * 1.001 = 1251.25 and 11.5 * 100 * 1.001 = 1151.15. A repo
    // counts 100 per lot without fee, whatever its price: 10 lots make 1000.
    for (const Case& c : {Case{"first", StockForm(), 1001.0}, Case{"lower", lower, 1001.0 + 900.9 + 800.8},
                          Case{"thirdWithoutSecond", thirdAlone, 1001.0}, Case{"addOnAdds", add, 1001.0 + 1251.25},
                          Case{"addOnSubtracts", subtract, 1001.0 + 1151.15}, Case{"repoLots", repo, 1000.0},
                          Case{"invalidFirst", invalid, std::nullopt}}) {
        const std::optional<double> funds = ComputeFunds(c.form);
        // Has to stop the test on a mismatch, because *c.funds is read below whenever funds has a
        // value.
        ASSERT_EQ(funds.has_value(), c.funds.has_value()) << c.name;
        if (funds) {
            EXPECT_NEAR(*funds, *c.funds, 1e-6) << c.name;
        }
    }
    // At 10 with the fee, 5000 covers 499.5 shares, which leaves 400 in whole hundreds. A price of
    // 0 gives 0 instead of a division.
    EXPECT_EQ(ReferenceQuantity(5000, 10), 400u);
    EXPECT_EQ(ReferenceQuantity(5000, 0), 0u);
}

TEST(BuyItemRules, EachCheckRefusesWithItsText)
{
    struct Case {
        const char* name;
        std::function<void(SBuyItemForm&, SPositionCheck&)> change;
        const char* text;  // null: accepted
    };
    const Case cases[] = {
        {"accepted", [](SBuyItemForm&, SPositionCheck&) {}, nullptr},
        {"noPrice", [](SBuyItemForm& f, SPositionCheck&) { f.first.price = ""; }, "请输入正确的“委托价格”！"},
        {"priceTooHigh", [](SBuyItemForm& f, SPositionCheck&) { f.first.price = "10000"; }, "“委托价格”最大为9999！"},
        {"noQuantity", [](SBuyItemForm& f, SPositionCheck&) { f.first.quantity = ""; }, "请输入“委托数量”！"},
        {"quantityTooHigh", [](SBuyItemForm& f, SPositionCheck&) { f.first.quantity = "10000001"; },
         "“委托数量”最大为10000000！"},
        {"repoLabel",
         [](SBuyItemForm& f, SPositionCheck&) {
             // The same price check runs for a repo, but its text names the selling price.
             f.repo = true;
             f.first.price = "0";
         },
         "请输入正确的“卖出价格”！"},
        {"secondEqualsFirst",
         [](SBuyItemForm& f, SPositionCheck&) {
             // "10.00" against "10" shows that the values are compared and not the texts, and that
             // an equal price is refused.
             f.second = {true, "10.00", "100"};
         },
         "2仓“委托价格”需小于首仓“委托价格”！"},
        {"secondWithoutQuantity",
         [](SBuyItemForm& f, SPositionCheck&) {
             f.second = {true, "9", ""};
         },
         "请输入“委托数量”-2仓！"},
        {"thirdNotBelowSecond",
         [](SBuyItemForm& f, SPositionCheck&) {
             f.second = {true, "9", "100"};
             f.third = {true, "9", "100"};
         },
         "3仓“委托价格”需小于2仓“委托价格”！"},
        {"addOnLowAboveHigh",
         [](SBuyItemForm& f, SPositionCheck&) {
             // Both bounds lie above the first price of 10, so only their order is wrong.
             f.addOnOn = true;
             f.addOnLow = "12";
             f.addOnHigh = "11";
             f.addOnQty = "100";
         },
         "上涨加仓-区间高“委托价格”需≥上涨加仓-区间低“委托价格”！"},
        {"addOnNotAboveFirst",
         [](SBuyItemForm& f, SPositionCheck&) {
             // A low bound equal to the first price is refused; it has to be strictly higher.
             f.addOnOn = true;
             f.addOnLow = "10";
             f.addOnHigh = "11";
             f.addOnQty = "100";
         },
         "上涨加仓-低区间价格需＞首仓委托价格！"},
        {"thirteenPlusThree",
         [](SBuyItemForm& f, SPositionCheck& c) {
             // 13 other orders plus this form's three make 16, one over the limit; the next case
             // with 12 reaches exactly 15.
             c.otherItems = 13;
             f.second = {true, "9", "100"};
             f.third = {true, "8", "100"};
         },
         "条件数量超限，最多15个"},
        {"twelvePlusThree",
         [](SBuyItemForm& f, SPositionCheck& c) {
             c.otherItems = 12;
             f.second = {true, "9", "100"};
             f.third = {true, "8", "100"};
         },
         nullptr},
        {"fundsAboveLimit",
         [](SBuyItemForm&, SPositionCheck& c) {
             c.fundsLimit = 1000;
             c.fundsShown = 1001;
         },
         "“占用资金” 必须小于等于占用资金上限！"},
        {"noPreClose", [](SBuyItemForm& f, SPositionCheck&) { f.preClose = ""; },
         "请输入昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！"},
        {"preCloseTooHigh", [](SBuyItemForm& f, SPositionCheck&) { f.preClose = "10000"; }, "“昨收价”请填写合理数字！"},
        {"preCloseWithinTolerance",
         [](SBuyItemForm& f, SPositionCheck& c) {
             // A difference of 0.008 from the table passes, while the full 0.01 of the next case
             // does not.
             f.preClose = "10.008";
             c.comparePreClose = true;
             c.tablePreClose = 10.0;
         },
         nullptr},
        {"preCloseOutsideTolerance",
         [](SBuyItemForm& f, SPositionCheck& c) {
             f.preClose = "10.01";
             c.comparePreClose = true;
             c.tablePreClose = 10.0;
         },
         "请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！"},
        {"noTablePreCloseTakesTheValueEntered",
         [](SBuyItemForm& f, SPositionCheck& c) {
             // A table value of 0 means no previous close is known, so there is nothing to compare
             // with.
             f.preClose = "11.25";
             c.comparePreClose = true;
             c.tablePreClose = 0;
         },
         nullptr},
        {"repoNeedsNoPreClose",
         [](SBuyItemForm& f, SPositionCheck&) {
             f.repo = true;
             f.preClose = "";
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SBuyItemForm form = StockForm();
        SPositionCheck check;
        // Form and check are new for every case, so one change cannot leak into the next.
        c.change(form, check);
        const std::optional<SRefusal> refusal = CheckPositions(form, check);
        // An accepted form is mapped to the word "accepted" on both sides, so a missing refusal
        // and a null text compare equal.
        EXPECT_EQ(refusal ? refusal->text : std::string("accepted"), c.text != nullptr ? c.text : "accepted") << c.name;
    }
}

// Lists 600000 as the only allowed code. The two dates are open to the test, because the rule for
// new listings depends on whether the submit date lies after today.
class DatedLookups final : public IBuyItemLookups {
public:
    DWORD today = 20261215;
    DWORD submit = 20261215;
    bool IsCodeAllowed(std::string_view code, bool) const override { return code == "600000"; }
    bool GetCodeInfo(std::string_view, std::string&, std::uint32_t&) const override { return false; }
    float GetPreClosePrice(std::string_view, DWORD) const override { return 0; }
    DWORD CurrentDate() const override { return today; }
    DWORD GetSubmitTradeDate(EGroupKind) const override { return submit; }
    bool CanSubmitNow(EGroupKind) const override { return true; }
    SServerTime ServerNow() const override { return {CurrentDate(), 100000}; }
    bool IsTradingDay(DWORD) const override { return true; }
};

TEST(BuyItemRules, ANewListingIsAllowedOnlyForTheNextTradeDate)
{
    DatedLookups lookups;
    EXPECT_TRUE(IsBuyCodeAllowed(&lookups, "600000", EGroupKind::Stock, "浦发银行"));
    EXPECT_FALSE(IsBuyCodeAllowed(&lookups, "603999", EGroupKind::Stock, "N新股"));
    // With the submit date one day ahead, a code missing from the table is accepted if its name
    // starts with N; "新股" without it is still refused.
    lookups.submit = 20261216;
    EXPECT_TRUE(IsBuyCodeAllowed(&lookups, "603999", EGroupKind::Stock, "N新股"));
    EXPECT_FALSE(IsBuyCodeAllowed(&lookups, "603998", EGroupKind::Stock, "新股"));
    // Without lookups the code is accepted, even with an empty name.
    EXPECT_TRUE(IsBuyCodeAllowed(nullptr, "603998", EGroupKind::Stock, ""));
}

}  // namespace
