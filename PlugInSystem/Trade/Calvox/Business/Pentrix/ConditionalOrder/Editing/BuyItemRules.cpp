/*
 * Decides whether the texts entered for a buy or repo item may become orders, and does the
 * conversions and sums around them. CheckPositions is the main gate: it runs the position checks
 * in order, then tests the order count, the funds and the previous close, and returns the first
 * refusal. The position checks share PriceError and QuantityError, whose result is empty when a
 * field passes. Nothing is stored between calls; answers depend on the arguments and, for allowed
 * codes, on the lookups passed in.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/BuyItemRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Records/SQuoteRecord.h"
#include "Platform/GbkCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace buy_item {
namespace {

constexpr std::size_t kMaxWholeDigits = 10;
// Stands in for zero when doubles are compared, both for a price and for the gap between two
// prices.
constexpr double kMinPositive = 0.000001;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

double Value(const std::string& text)
{
    return std::atof(text.c_str());
}

// One price field's checks; suffix follows the texts of the lower positions ("-2仓").
std::string PriceError(const std::string& text, const char* label, const std::string& suffix)
{
    // A text with no leading number reads as 0 and ends here, as does an empty one.
    if (text.empty() || Value(text) <= kMinPositive)
        return FormatText("请输入正确的“%s”%s！", label, suffix.c_str());
    // Value stops at the first character it cannot read, so "12a" passes the test above as 12 and
    // is refused here.
    if (!IsValidDecimalText(text))
        return FormatText("“%s”请填写合理数字%s！", label, suffix.c_str());
    if (Value(text) > kMaxPrice)
        return FormatText("“%s”最大为9999%s！", label, suffix.c_str());
    return {};
}

std::string QuantityError(const std::string& text, const char* label, const std::string& suffix)
{
    if (text.empty())
        return FormatText("请输入“%s”%s！", label, suffix.c_str());
    if (!IsValidDecimalText(text) || Value(text) <= 0)
        return FormatText("“%s”请填写合理数字%s！", label, suffix.c_str());
    if (Value(text) > kMaxQuantity)
        return FormatText("“%s”最大为10000000%s！", label, suffix.c_str());
    return {};
}

const char* PriceLabel(const SBuyItemForm& form)
{
    return form.repo ? "卖出价格" : "委托价格";
}

constexpr const char* kQuantityLabel = "委托数量";
constexpr const char* kSecondName = "2仓";
constexpr const char* kThirdName = "3仓";
constexpr const char* kAddOnName = "上涨加仓";

// A null aboveName means the position above is the first one, which has its own wording. The price
// is checked before the comparison, so a malformed text is reported as such and not as a wrong
// order of prices.
std::string LowerPositionError(const SBuyItemForm& form, const SPositionTexts& position, const char* name,
                               const SPositionTexts& above, const char* aboveName)
{
    const char* label = PriceLabel(form);
    const std::string suffix = std::string("-") + name;
    std::string error = PriceError(position.price, label, suffix);
    if (!error.empty())
        return error;
    // Compared as whole ten-thousandths, so equal prices are recognised exactly and refused: 9.99
    // under 10.00 passes, 10.00 does not.
    if (PriceTextToUnits(position.price) >= PriceTextToUnits(above.price))
        return aboveName == nullptr ? FormatText("%s“%s”需小于首仓“%s”！", name, label, label)
                                    : FormatText("%s“%s”需小于%s“%s”！", name, label, aboveName, label);
    return QuantityError(position.quantity, kQuantityLabel, suffix);
}

// A repo order ties up a fixed sum per lot whatever its price; a buy order costs price times
// quantity, raised by the fee factor.
double PositionFunds(const SBuyItemForm& form, const SPositionTexts& position)
{
    const double quantity = Value(position.quantity);
    return form.repo ? quantity * kRepoLotYuan : Value(position.price) * quantity * kFeeFactor;
}

bool TextsValid(const SPositionTexts& position)
{
    return IsValidDecimalText(position.price) && IsValidDecimalText(position.quantity);
}

}  // namespace

// Signs, blanks and letters are refused. An empty text passes, so callers that need a value test
// for that themselves.
bool IsValidDecimalText(std::string_view text)
{
    std::size_t points = 0;
    std::size_t whole = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            // Only the digits before the point are limited: "12.345" counts as 2. A text starting
            // with a point keeps its full length as the count.
            if (++points == 1 && i > 0)
                whole = i;
        } else if (!IsDigit(c) || points >= 2) {
            return false;
        }
    }
    return whole <= kMaxWholeDigits;
}

std::int64_t PriceTextToUnits(std::string_view text)
{
    std::int64_t units = 0;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (units > std::numeric_limits<std::int64_t>::max() / 100000)
            return 0;  // far beyond any price; IsValidDecimalText refuses such texts first
        units = units * 10 + (text[i] - '0');
    }
    units *= 10000;
    if (i < text.size() && text[i] == '.') {
        // Four decimals are kept and further ones dropped without rounding: "12.34" gives 120000 +
        // 3000 + 400 = 123400, and "0.00019" gives 1.
        std::int64_t scale = 1000;
        for (++i; i < text.size() && IsDigit(text[i]) && scale > 0; ++i, scale /= 10)
            units += (text[i] - '0') * scale;
    }
    return units;
}

std::int64_t QuantityFromText(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        // Reading stops at the first character that is not a digit, so "1200.5" gives 1200. It
        // also stops before the value would overflow, keeping the digits read so far.
        if (!IsDigit(c) || value > (std::numeric_limits<std::int64_t>::max() - 9) / 10)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string FormatPriceUnits(std::int64_t units, bool repo)
{
    return repo ? FormatText("%.3f", static_cast<double>(units + 5) / 10000.0)
                : FormatText("%.2f", static_cast<double>(units) / 10000.0);
}

float ProposedPrice(const SQuoteRecord& quote, bool repo)
{
    const float ask = quote.asks[0].price;
    const float bid = quote.bids[0].price;
    // A buyer starts from the best ask and a repo seller from the best bid. Zero prices are passed
    // over, so the other side, the last price and the previous close follow in turn.
    for (const float price : {repo ? bid : ask, repo ? ask : bid, quote.lastPrice, quote.previousClose})
        if (price > 0)
            return price;
    return 0;
}

// The limit counts GBK bytes, not UTF-8 bytes: 8 bytes hold four Chinese characters, which come
// back as 12 bytes of UTF-8.
std::string CutToCodePage(std::string_view utf8, std::size_t maxBytes)
{
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(utf8, maxBytes));
}

// Without a readable first position there is no sum at all. Later positions that cannot be read
// are left out, and a third counts only when the second did.
std::optional<double> ComputeFunds(const SBuyItemForm& form)
{
    if (!TextsValid(form.first))
        return std::nullopt;
    double funds = PositionFunds(form, form.first);
    if (form.second.on && TextsValid(form.second)) {
        funds += PositionFunds(form, form.second);
        if (form.third.on && TextsValid(form.third))
            funds += PositionFunds(form, form.third);
    }
    if (form.addOnOn && IsValidDecimalText(form.addOnHigh) && IsValidDecimalText(form.addOnQty) &&
        IsValidDecimalText(form.addOnTrigger)) {
        const double quantity = Value(form.addOnQty);
        // The sign turns the trigger into a rise or a fall from the high price: 100 at 10.50 with
        // a trigger of 0.10 and sign 0 gives 100 * 10.60 = 1060 before the fee factor.
        const double sign = form.addOnSign == 0 ? 1.0 : -1.0;
        funds += form.repo ? quantity * kRepoLotYuan
                           : quantity * (Value(form.addOnHigh) + sign * Value(form.addOnTrigger)) * kFeeFactor;
    }
    return funds;
}

std::uint32_t ReferenceQuantity(double fundsLimit, double firstPrice)
{
    // No price yet: nothing can be bought, rather than a division by zero.
    if (firstPrice <= 0 || fundsLimit <= 0)
        return 0;
    // Holds back a thousandth of the limit and rounds down to lots of 100: 10000 at a price of 10
    // gives 999 shares, so 9 lots and a result of 900.
    const double lots = std::trunc(fundsLimit * 0.999 / firstPrice / 100.0);
    // Above this bound the multiplication by 100 might not fit 32 bits, so the answer is 0 rather
    // than a wrapped number.
    if (lots >= static_cast<double>(std::numeric_limits<std::uint32_t>::max() / 100))
        return 0;
    return static_cast<std::uint32_t>(lots) * 100;
}

std::string FirstPositionError(const SBuyItemForm& form)
{
    std::string error = PriceError(form.first.price, PriceLabel(form), {});
    return error.empty() ? QuantityError(form.first.quantity, kQuantityLabel, {}) : error;
}

std::string SecondPositionError(const SBuyItemForm& form)
{
    return LowerPositionError(form, form.second, kSecondName, form.first, nullptr);
}

std::string ThirdPositionError(const SBuyItemForm& form)
{
    return LowerPositionError(form, form.third, kThirdName, form.second, kSecondName);
}

std::string AddOnError(const SBuyItemForm& form)
{
    const char* label = PriceLabel(form);
    const std::string name = std::string("-") + kAddOnName;
    std::string error = PriceError(form.addOnLow, label, name + "-区间低");
    if (error.empty())
        error = PriceError(form.addOnHigh, label, name + "-区间高");
    if (!error.empty())
        return error;
    // Equal ends are allowed, so the range may be a single price.
    if (PriceTextToUnits(form.addOnLow) > PriceTextToUnits(form.addOnHigh))
        return FormatText("%s-区间高“%s”需≥%s-区间低“%s”！", kAddOnName, label, kAddOnName, label);
    error = QuantityError(form.addOnQty, kQuantityLabel, name);
    if (!error.empty())
        return error;
    // The range must lie wholly above the first position's price: with 10.00 there, a low end of
    // 10.00 is refused and 10.01 passes.
    if (Value(form.addOnLow) - Value(form.first.price) <= kMinPositive)
        return "上涨加仓-低区间价格需＞首仓委托价格！";
    return {};
}

float ReferencePreClose(float tablePreClose, float quotedPreClose)
{
    return tablePreClose > 0 ? tablePreClose : quotedPreClose;
}

std::optional<SRefusal> CheckPositions(const SBuyItemForm& form, const SPositionCheck& check)
{
    // The first position is always tested, the others only when switched on. A position is checked
    // after the one above it, so its comparison meets a price already found valid where that one
    // is on too.
    for (const auto& [on, test] :
         {std::pair{true, &FirstPositionError}, std::pair{form.second.on, &SecondPositionError},
          std::pair{form.third.on, &ThirdPositionError}, std::pair{form.addOnOn, &AddOnError}})
        if (on)
            if (std::string error = test(form); !error.empty())
                return SRefusal{std::move(error)};
    const int positions = 1 + (form.second.on ? 1 : 0) + (form.third.on ? 1 : 0) + (form.addOnOn ? 1 : 0);
    if (positions + check.otherItems > kMaxOrders)
        return SRefusal{FormatText("条件数量超限，最多%d个", kMaxOrders)};
    // A limit of zero or less switches this test off.
    if (check.fundsLimit > 0 && check.fundsShown > check.fundsLimit)
        return SRefusal{"“占用资金” 必须小于等于占用资金上限！"};
    // Repo orders carry no previous close, so the checks below do not concern them.
    if (form.repo)
        return std::nullopt;
    if (form.preClose.empty())
        return SRefusal{"请输入昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！", true};
    const double preClose = Value(form.preClose);
    if (!IsValidDecimalText(form.preClose) || preClose <= 0 || preClose >= 10000)
        return SRefusal{"“昨收价”请填写合理数字！"};
    // A code the table gives no previous close for takes the value entered.
    if (check.comparePreClose && check.tablePreClose > 0 &&
        std::fabs(preClose - check.tablePreClose) > kPreCloseTolerance)
        return SRefusal{"请输入正确的昨收价-用于检查是否除权，避免因除权等因素导致条件设置错误！", true};
    return std::nullopt;
}

// Without lookups nothing is refused. A code the lookups reject still passes while the current
// date is before the submit trade date and its name starts with a capital N.
bool IsBuyCodeAllowed(const IBuyItemLookups* lookups, std::string_view code, EGroupKind kind, std::string_view name)
{
    if (lookups == nullptr)
        return true;
    if (lookups->IsCodeAllowed(code, kind == EGroupKind::Stock))
        return true;
    return lookups->CurrentDate() < lookups->GetSubmitTradeDate(kind) && name.starts_with("N");
}

}  // namespace buy_item
