/*
 * Works out which order types the flash-order dialog offers, where its list starts, and the
 * quantities, prices and names it fills in. The functions keep no state and can be called in any
 * order, but OfferedTypes returns indexes into one constant table and InitialTypePosition looks
 * them up there again, so its list must hold valid table indexes. A quantity comes either from the
 * saved settings or from a fraction of the maximum, and only the second is raised to a minimum for
 * the security type.
 */
#include "Business/Pentrix/SpecialOrders/FlashOrderRules.h"

#include "Business/Pentrix/OrderEntry/OrderRules.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// Must stay byte for byte equal to the name used in kTypes, because InitialTypePosition finds the
// row by this text and falls back to the first entry when nothing matches.
constexpr const char* kFiveLevelName = "五档即成剩撤";
constexpr std::size_t kMarketNameBytes = 8;
constexpr std::size_t kNameBytes = 40;
// A limit price below single precision's step or at the exchanges' "no limit" mark is none.
constexpr double kNoPrice = 1.1920929e-7;
constexpr double kNoLimitMark = 99999.0;

// The index of a row is what OfferedTypes hands out, so moving rows changes both the list order
// and what an index means. The two rows without a market come first, one per side, so a limit
// order heads every offered list and the list is never empty.
constexpr std::array<SFlashOrderType, 46> kTypes{{
    {"", 0, "0B", "限价委托"},          {"", 1, "0S", "限价委托"},        {"1", 0, "0d", "五档即成剩撤"},
    {"3", 0, "0d", "五档即成剩撤"},     {"1", 0, "0q", "五档即成转限价"}, {"3", 0, "0q", "五档即成转限价"},
    {"1", 0, "0a", "对方最优价格"},     {"1", 0, "0b", "本方最优价格"},   {"1", 0, "3m", "盘后定价买"},
    {"1", 1, "0i", "五档即成剩撤"},     {"3", 1, "0i", "五档即成剩撤"},   {"1", 1, "0r", "五档即成转限价"},
    {"3", 1, "0r", "五档即成转限价"},   {"1", 1, "0f", "对方最优价格"},   {"1", 1, "0g", "本方最优价格"},
    {"1", 1, "3n", "盘后定价卖"},       {"0", 0, "0a", "对方最优价格"},   {"0", 0, "0b", "本方最优价格"},
    {"0", 0, "0c", "即时成交剩余撤销"}, {"0", 0, "0d", "五档即成剩撤"},   {"0", 0, "0e", "全额成交或撤销"},
    {"0", 0, "3m", "盘后定价买"},       {"2", 0, "0a", "对方最优价格"},   {"2", 0, "0b", "本方最优价格"},
    {"2", 0, "0c", "即时成交剩余撤销"}, {"2", 0, "0d", "五档即成剩撤"},   {"2", 0, "0e", "全额成交或撤销"},
    {"0", 1, "0f", "对方最优价格"},     {"0", 1, "0g", "本方最优价格"},   {"0", 1, "0h", "即时成交剩余撤销"},
    {"0", 1, "0i", "五档即成剩撤"},     {"0", 1, "0j", "全额成交或撤销"}, {"0", 1, "3n", "盘后定价卖"},
    {"2", 1, "0f", "对方最优价格"},     {"2", 1, "0g", "本方最优价格"},   {"2", 1, "0h", "即时成交剩余撤销"},
    {"2", 1, "0i", "五档即成剩撤"},     {"2", 1, "0j", "全额成交或撤销"}, {"B", 0, "0d", "五档即成剩撤"},
    {"B", 0, "0q", "五档即成转限价"},   {"B", 0, "0a", "对方最优价格"},   {"B", 0, "0b", "本方最优价格"},
    {"B", 1, "0i", "五档即成剩撤"},     {"B", 1, "0r", "五档即成转限价"}, {"B", 1, "0f", "对方最优价格"},
    {"B", 1, "0g", "本方最优价格"},
}};

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> values)
{
    return std::find(values.begin(), values.end(), text) != values.end();
}

}  // namespace

namespace flash_order {

std::span<const SFlashOrderType> OrderTypeTable()
{
    return kTypes;
}

bool IsAfterHoursType(const SFlashOrderType& type)
{
    return IsOneOf(type.bsflag, {"3m", "3n"});
}

bool IsMarketPriceType(const SFlashOrderType& type)
{
    // The empty market marks the limit rows, so they fail here before the after-hours test.
    return *type.market != '\0' && !IsAfterHoursType(type);
}

bool IsBuySide(EFlashOrderSide side)
{
    return side == EFlashOrderSide::Buy || side == EFlashOrderSide::MarketBuy;
}

bool IsMarketSide(EFlashOrderSide side)
{
    return side == EFlashOrderSide::MarketBuy || side == EFlashOrderSide::MarketSell;
}

std::vector<int> OfferedTypes(EFlashOrderSide side, std::string_view market, std::string_view stktype)
{
    const int wanted = IsBuySide(side) ? 0 : 1;
    std::vector<int> offered;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const SFlashOrderType& type = kTypes[i];
        // For the sell side in market "1" this keeps rows 1, 9, 11, 13, 14 and 15; row 15 is the
        // after-hours one and stays only when stktype is "W".
        if (type.side != wanted || (*type.market != '\0' && !plat::EqualsNoCase(type.market, market)))
            continue;
        if (IsAfterHoursType(type) &&
            ((IsOneOf(market, {"0", "2"}) && stktype != "R") || (IsOneOf(market, {"1", "3"}) && stktype != "W")))
            continue;
        offered.push_back(static_cast<int>(i));
    }
    return offered;
}

int InitialTypePosition(EFlashOrderSide side, const std::vector<int>& offered)
{
    if (!IsMarketSide(side))
        return 0;
    // The result counts within offered, not within kTypes: for the rows 1, 9, 11 the name is found
    // at row 9, which gives position 1.
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (std::string_view(kTypes[static_cast<std::size_t>(offered[i])].name) == kFiveLevelName)
            return static_cast<int>(i);
    return 0;
}

bool IsShanghaiMarket(std::string_view market)
{
    return market == "1" || market == "3";
}

bool TakesProtectionPrice(std::string_view market, std::string_view stktype)
{
    return IsShanghaiMarket(market) || stktype == "J";
}

bool CountsInPieces(std::string_view stktype)
{
    // Financing types count as pieces here too, while FractionQuantity gives its minimum of 10 to
    // bond-like types only.
    return order_rules::IsBondLikeType(stktype) || order_rules::IsFinancingType(stktype);
}

std::optional<std::int32_t> SettingsQuantity(const FlashOrderSettings& settings, std::int32_t maximum, int buyUnit)
{
    // The fixed quantity is only capped, with no cut to buy units: 500 against a maximum of 300
    // gives 300.
    if (settings.mode == static_cast<std::int32_t>(EFlashQuantityMode::Fixed))
        return std::min(maximum, settings.quantity);
    if (settings.mode != static_cast<std::int32_t>(EFlashQuantityMode::Ratio))
        return std::nullopt;
    // The percentage is taken in single precision, so an exact half may round down.
    const double share = static_cast<float>(static_cast<float>(settings.ratio) * 0.01F * static_cast<float>(maximum));
    // The cap comes before the cast because converting a double beyond the 32-bit range is
    // undefined. With ratio 60, maximum 1050 and unit 100, the share of about 630 is rounded to
    // 630 and then cut to 600.
    auto quantity = static_cast<std::int32_t>(std::min(share + 0.5, 2147483647.0));
    if (buyUnit > 0)
        quantity -= quantity % buyUnit;
    return quantity;
}

std::int32_t FractionQuantity(std::int32_t maximum, int buyUnit, int divisor, std::string_view stktype)
{
    if (buyUnit <= 0 || divisor <= 0)
        return 0;
    // A negative maximum becomes 0 first, as the cast to unsigned would otherwise turn it into a
    // huge quantity.
    const std::uint32_t top = maximum > 0 ? static_cast<std::uint32_t>(maximum) : 0;
    std::int32_t quantity = order_rules::FractionQuantity(top, buyUnit, divisor);
    const bool pieces = order_rules::IsBondLikeType(stktype);
    // Each minimum applies only if the maximum itself reaches it, so raising never asks for more
    // than is available. For type "W" a fraction of 100 out of 250 becomes 200, but out of 150 it
    // stays 100.
    if (stktype == "W" && maximum > 199 && quantity < 200)
        quantity = 200;
    // This step holds for "J" whether or not IsBondLikeType accepts it, so the minimum of 10 below
    // cannot be the one that decides for it.
    if (stktype == "J" && maximum > 99 && quantity < 100)
        quantity = 100;
    if (!pieces && maximum > 99 && quantity < 100)
        quantity = 100;
    if (pieces && maximum > 9 && quantity < 10)
        quantity = 10;
    return quantity;
}

std::string ProtectionPrice(double limit, const std::string& priceFormat)
{
    // Written as a negated comparison so that a NaN limit, for which every comparison is false,
    // also gives an empty text.
    if (!(limit > kNoPrice) || limit >= kNoLimitMark)
        return {};
    return order_form::Format(priceFormat.c_str(), limit);
}

std::string InitialPriceText(float price)
{
    // Zero passes and is shown as a price; only negative, infinite and NaN values leave the edit
    // empty.
    if (!std::isfinite(price) || price < 0)
        return {};
    return order_form::Format("%.2f", price);
}

std::string ShareholderEntryText(const std::string& marketName, const std::string& secuid)
{
    std::string gbk = plat::Utf8ToGbkCut(marketName, kMarketNameBytes);
    // The padding is counted in GBK bytes, two per Chinese character, so a name of three such
    // characters gets two blanks. The cut above must never return more than 8 bytes, or this
    // unsigned subtraction would wrap.
    gbk.append(kMarketNameBytes - gbk.size(), ' ');
    return plat::GbkToUtf8(gbk) + secuid;
}

std::string KeptName(const std::string& name)
{
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(name, kNameBytes));
}

}  // namespace flash_order
