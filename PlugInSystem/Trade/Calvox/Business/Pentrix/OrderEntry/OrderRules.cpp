/*
 * Turns the texts of a security-information answer and of the order form into quantities, prices,
 * order types and request letters. The functions keep no state, so a result follows from the
 * arguments and the shared market tests alone. EffectiveUnit and MaximumFromAnswer make the
 * numbers that the fraction and amount functions calculate with; those functions divide by the
 * unit without testing it, so it must be positive. PairedOrderTypes hands out kinds that
 * PairedOrderLetter later turns into the letter for the chosen side.
 */
#include "Business/Pentrix/OrderEntry/OrderRules.h"

#include "Common/Controls/EntryRoutines.h"
#include "Common/TradeHelpers/MarketTests.h"
#include "Common/TradeHelpers/OrderNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace order_rules {

namespace {

constexpr int kDefaultUnit = 100;
// Warrants ("W") are bought in pieces, at least this many.
constexpr int kWarrantMinimum = 200;

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> set)
{
    // The match is exact and case-sensitive, which the type codes depend on: "l" is bond-like
    // while "L" is a fund.
    return std::find(set.begin(), set.end(), text) != set.end();
}

}  // namespace

std::optional<std::string> CleanedCodeText(std::string_view text)
{
    return entry_routines::CleanedCodeText(text);
}

std::optional<std::string> StripFirstNonDigit(std::string_view text)
{
    return entry_routines::StripNonDigitText(text);
}

std::optional<int> PlainQuantity(std::string_view text)
{
    // More than the edits' ten digits is refused, unless it is only zeros.
    if (!entry_routines::IsPlainQuantityText(text))
        return text.find_first_not_of('0') == std::string_view::npos ? std::optional<int>(0) : std::nullopt;
    const std::optional<std::int64_t> quantity = order_numbers::ParseQuantity(text);
    return quantity ? std::optional<int>(static_cast<int>(*quantity)) : std::nullopt;
}

bool IsBondLikeType(std::string_view stktype)
{
    return IsOneOf(stktype, {"1", "2", "3", "6", "8", "9", "A", "B", "C", "D", "H", "K", "e", "j", "k", "l", "n", "t"});
}

bool IsFinancingType(std::string_view stktype)
{
    return stktype == "G";
}

bool IsFundSecurityType(std::string_view stktype)
{
    return IsOneOf(stktype, {"4", "5", "L", "o", "r", "s", "u"});
}

bool IsFundDocumentType(std::string_view stktype)
{
    // "E" needs the documents but is not a fund security type, so the two tests must stay
    // separate.
    return IsFundSecurityType(stktype) || stktype == "E";
}

int PanelDisplayMode(std::string_view stktype)
{
    if (IsBondLikeType(stktype))
        return 3;
    return IsFinancingType(stktype) ? 4 : 1;
}

bool HasBoardPriceRule(std::string_view jysstktype, std::string_view market, std::string_view stktype,
                       std::string_view stklevel)
{
    return IsSpecialStockType(jysstktype) != FALSE || CheckMarketAccountType(market, stktype, stklevel) != FALSE;
}

bool ShowsLimitRow(bool boardRule, std::string_view stktype)
{
    return boardRule || stktype == "J" || stktype == "W";
}

std::string PriceRuleText(bool buying, bool boardRule, std::string_view stktype)
{
    // The board rule is tested first, so a "W" or "J" security under it gets the board's text and
    // not that of its own type.
    if (boardRule)
        return buying ? "连续竞价阶段，买入申报价格不得高于买入基准价格的102%和\r\n"
                        "买入基准价格以上十个申报价格最小变动单位的孰高值；\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。"
                      : "连续竞价阶段，卖出申报价格不得低于卖出基准价格的98%和\r\n"
                        "卖出基准价格以下十个申报价格最小变动单位的孰低值；\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。";
    if (stktype == "W")
        return buying ? "连续竞价阶段，若您输入的买入价格高于基准价格的\r\n"
                        "102%，将被视为无效委托！\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。"
                      : "连续竞价阶段，若您输入的卖出价格低于基准价格的\r\n"
                        "98%，将被视为无效委托！\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。";
    if (stktype == "J")
        return buying ? "连续竞价阶段，买入申报价格不高于买入基准价格的105%或\r\n"
                        "买入基准价格以上10个最小价格变动单位（以孰高为准）；\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。"
                      : "连续竞价阶段，卖出申报价格不低于卖出基准价格的95%或\r\n"
                        "卖出基准价格以下10个最小价格变动单位（以孰低为准）；\r\n"
                        "开市期间临时停牌阶段的申报，不适用本条规定。";
    return {};
}

int EffectiveUnit(std::string_view buyunit)
{
    // from_chars leaves the unit at 0 when the text is empty, starts with a non-digit or
    // overflows, so each of these ends at the default. Trailing characters are ignored: "200.00"
    // gives 200.
    int unit = 0;
    (void)std::from_chars(buyunit.data(), buyunit.data() + buyunit.size(), unit);
    return unit > 0 ? unit : kDefaultUnit;
}

std::uint32_t MaximumFromAnswer(std::string_view maxstkqty)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(maxstkqty.data(), maxstkqty.data() + maxstkqty.size(), value);
    (void)end;
    // On overflow from_chars leaves value at 0, so the sign has to be read from the text itself to
    // tell a huge maximum from a hugely negative one.
    if (error == std::errc::result_out_of_range)
        return maxstkqty.starts_with('-') ? 0 : static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    // Characters after the number do not matter, so "1200.00" counts as 1200, while an empty text
    // is an error and gives 0.
    if (error != std::errc{} || value < 0)
        return 0;
    // The quantity the fractions make is a signed 32-bit number.
    return static_cast<std::uint32_t>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

int FractionQuantity(std::uint32_t maximum, int unit, int divisor)
{
    // The product is formed in 64 bits because unit × divisor can exceed 32. Both must be
    // positive, or the division below has a zero divisor.
    const auto step = static_cast<std::uint64_t>(unit) * static_cast<std::uint64_t>(divisor);
    // The integer division rounds down to whole units: a maximum of 1000 with unit 100 and divisor
    // 3 gives 100 × (1000 / 300) = 300.
    const auto quantity = static_cast<std::uint64_t>(unit) * (maximum / step);
    // A maximum too small for the fraction still yields one unit, so the result can exceed the
    // maximum: 50 with unit 100 gives 100. SellFractionQuantity differs here.
    return static_cast<int>(std::max<std::uint64_t>(quantity, static_cast<std::uint64_t>(unit)));
}

int SellFractionQuantity(std::uint32_t maximum, int unit, int divisor)
{
    // An odd remainder is sold whole: with unit 100, a maximum of 50 gives 50, whatever the
    // divisor.
    if (maximum < static_cast<std::uint32_t>(unit))
        return static_cast<int>(maximum);
    // Testing the divisor first avoids a division by zero; the 0 chosen instead is raised to one
    // unit below.
    const auto fraction =
        divisor > 0 ? static_cast<std::uint64_t>(unit) * (maximum / (static_cast<std::uint64_t>(unit) * divisor)) : 0;
    return static_cast<int>(std::max<std::uint64_t>(fraction, static_cast<std::uint64_t>(unit)));
}

int AmountQuantity(double amount, double price, std::string_view stktype, int unit)
{
    // Written as negated comparisons so that a NaN price or amount also gives 0.
    if (!(price > 0.0) || !(amount > 0.0))
        return 0;
    const double top = std::numeric_limits<int>::max();
    if (stktype == "W") {
        // The cap is applied while the number is still a double, since converting one beyond int's
        // range is undefined. An amount of 1000 at price 3 gives 333 pieces; at price 6 it gives
        // 166, which is below the minimum and becomes 0.
        const double pieces = std::min(std::floor(amount / price), top);
        return pieces < kWarrantMinimum ? 0 : static_cast<int>(pieces);
    }
    // Whole units are counted first and multiplied last: 10000 at 12.34 with unit 100 is 8.1
    // units, so 800. Capping the count at top / unit keeps the final product within int.
    return static_cast<int>(std::min(std::floor(amount / price / unit), top / unit)) * unit;
}

double SteppedPrice(double price, double step, int direction)
{
    // The direction is used as a factor, so it must be +1 or -1 to move by exactly one step.
    double stepped = price + direction * step;
    // The small addition keeps a later truncation from losing a digit when the subtraction lands
    // just under the intended value: 10.00 less 0.01 gives about 9.9901.
    if (direction < 0)
        stepped += 0.0001;
    return std::max(stepped, 0.0);
}

int SteppedQuantity(double quantity, int step, int direction, std::string_view stktype)
{
    // Going down from 300 by 100 gives 200.0001, which the cast below truncates to 200.
    double stepped = SteppedPrice(quantity, step, direction);
    // The minimum holds in both directions: stepping up from 0 by 100 gives 200 for "W", and
    // stepping down from 250 gives 200 as well.
    if (stktype == "W" && stepped < kWarrantMinimum)
        stepped = kWarrantMinimum;
    if (stktype == "J" && stepped < kDefaultUnit)
        stepped = kDefaultUnit;
    return static_cast<int>(std::min(stepped, static_cast<double>(std::numeric_limits<int>::max())));
}

std::optional<std::string> OrderFunctionOfMarket(std::string_view market)
{
    if (IsOneOf(market, {"0", "1", "2", "3", "5", "A", "J", "S"}))
        return "410411";
    if (IsOneOf(market, {"6", "7", "B"}))
        return "410611";
    return std::nullopt;
}

namespace {

// The Shanghai securities a buy needs a protection price for besides the board-rule ones.
bool IsShanghaiProtectedType(const SMarketSecurity& security)
{
    return IsShanghaiMarket(security.market) != FALSE &&
           IsOneOf(security.stktype, {"4", "5", "E", "L", "h", "g", "o", "r", "s", "u", "i", "z"});
}

bool NamesMarket(std::string_view accountText, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return accountText.find(name) != std::string_view::npos; });
}

}  // namespace

std::vector<SMarketOrderType> MarketOrderTypes(bool buying, std::string_view accountText,
                                               const SMarketSecurity& security)
{
    // The same six types on both sides, each with its own letter.
    const SMarketOrderType counterBest{"对方最优价格", buying ? 'a' : 'f'};
    const SMarketOrderType ownBest{"本方最优价格", buying ? 'b' : 'g'};
    const SMarketOrderType immediate{"即时成交剩余撤销", buying ? 'c' : 'h'};
    const SMarketOrderType fiveLevels{"五档即成剩撤", buying ? 'd' : 'i'};
    const SMarketOrderType fillOrKill{"全额成交或撤销", buying ? 'e' : 'j'};
    const SMarketOrderType toLimit{"五档即成转限价", buying ? 'q' : 'r'};
    // Shanghai is looked for first, then Beijing; a text naming neither, even an empty one, falls
    // through to the last list.
    if (NamesMarket(accountText, {"沪", "上海"})) {
        // Until a security is loaded, a Shanghai account gets the short list. After that a buy is
        // decided by the security's type and level, a sell by its market alone.
        const bool allTypes =
            security.loaded &&
            (buying ? CheckMarketAccountType(security.market, security.stktype, security.stklevel) != FALSE ||
                          IsShanghaiProtectedType(security) || security.stktype == "W"
                    : IsShanghaiMarket(security.market) != FALSE);
        if (allTypes)
            return {ownBest, counterBest, fiveLevels, toLimit};
        return {fiveLevels, toLimit};
    }
    if (NamesMarket(accountText, {"京"}))
        return {ownBest, counterBest, fiveLevels, toLimit};
    return {counterBest, ownBest, immediate, fiveLevels, fillOrKill};
}

bool NeedsProtectionPrice(bool buying, const SMarketSecurity& security)
{
    if (!security.loaded)
        return false;
    // A sell needs the price for everything on the Shanghai market, a buy only for certain types.
    // "J" needs it on both sides in any market, whereas "W" does so in any market only when
    // buying.
    if (!buying)
        return IsShanghaiMarket(security.market) != FALSE || security.stktype == "J";
    return CheckMarketAccountType(security.market, security.stktype, security.stklevel) != FALSE ||
           IsShanghaiProtectedType(security) || security.stktype == "J" || security.stktype == "W";
}

std::vector<SPairedOrderType> PairedOrderTypes(std::string_view accountText, const SMarketSecurity& security)
{
    // Each entry's kind must equal its position, because the list is built by indexing with the
    // kind. PairedOrderLetter's arrays follow the same order.
    static constexpr std::array<SPairedOrderType, 7> kKinds{{{0, "限价委托"},
                                                             {1, "五档即成转限价"},
                                                             {2, "对方最优价格"},
                                                             {3, "本方最优价格"},
                                                             {4, "即时成交剩余撤销"},
                                                             {5, "五档即成剩撤"},
                                                             {6, "全额成交或撤销"}}};
    auto list = [](std::initializer_list<int> kinds) {
        std::vector<SPairedOrderType> types;
        for (const int kind : kinds)
            types.push_back(kKinds[static_cast<std::size_t>(kind)]);
        return types;
    };
    const EPairedList kind = PairedListOf(accountText);
    if (kind == EPairedList::Shanghai) {
        // This is the condition MarketOrderTypes applies to a Shanghai buy, but here one list
        // serves both sides.
        const bool more =
            security.loaded && (security.stktype == "W" ||
                                CheckMarketAccountType(security.market, security.stktype, security.stklevel) != FALSE ||
                                IsShanghaiProtectedType(security));
        return more ? list({0, 5, 1, 3, 2}) : list({0, 5, 1});
    }
    if (kind == EPairedList::Beijing)
        return list({0, 2, 3, 5, 1});
    return list({0, 2, 3, 4, 5, 6});
}

EPairedList PairedListOf(std::string_view accountText)
{
    if (NamesMarket(accountText, {"沪", "上海"}))
        return EPairedList::Shanghai;
    return NamesMarket(accountText, {"京"}) ? EPairedList::Beijing : EPairedList::Shenzhen;
}

char PairedOrderLetter(int kind, bool buying)
{
    // Indexed by kind: 1 gives 'q' for a buy and 'r' for a sell, the letters MarketOrderTypes
    // pairs with the same name. A new kind needs an entry in both arrays.
    static constexpr std::array<char, 7> kBuy{'B', 'q', 'a', 'b', 'c', 'd', 'e'};
    static constexpr std::array<char, 7> kSell{'S', 'r', 'f', 'g', 'h', 'i', 'j'};
    // An unknown kind, such as -1 for no selection, gives a null character, which callers must not
    // put into a request.
    if (kind < 0 || kind >= static_cast<int>(kBuy.size()))
        return '\0';
    return (buying ? kBuy : kSell)[static_cast<std::size_t>(kind)];
}

}  // namespace order_rules
