/*
 * Turns the text cells of answers into quotas, funds and order quantities, and checks a typed
 * order before it is sent. TakeQuotas fills the SQuotas that QuotaOf later reads by market, and
 * LargestQuantity caps such a quota by the issue's own maximum. Nothing is kept here between
 * calls; the caller holds the results.
 */
#include "Business/Dravik/Subscribe/SubscribeRules.h"

#include "Business/Dravik/Plugin/NewStockTexts.h"
#include "Business/Dravik/Views/CNewStockView.h"
#include "Common/Request/CTextTable.h"

#include <cstdlib>

namespace subscribe_rules {

namespace {

constexpr int kDefaultUnit = 100;
constexpr std::int64_t kLargestQuantity = 1'000'000'000;
// A price must be above this to be one.
constexpr double kSmallestPrice = 0.000001;

double ToDouble(const std::string& text)
{
    return std::atof(text.c_str());
}

}  // namespace

// A market with no row in the answer keeps its earlier quota, so clear the quotas first if old
// values must not survive.
void TakeQuotas(const CTextTable& answer, SQuotas& quotas)
{
    for (int row = 1; row < answer.GetRowCount(); ++row) {
        const std::string market = CellValue(answer, row, "market");
        const std::int64_t custquota = ToInt64(CellValue(answer, row, "custquota"));
        if (market == "0") {
            quotas.shenzhen = custquota;
        } else if (market == "1") {
            quotas.shanghai = custquota;
            quotas.star = ToInt64(CellValue(answer, row, "kccustquota"));
        }
    }
}

double YuanFunds(const CTextTable& answer)
{
    double funds = 0;
    for (int row = 1; row < answer.GetRowCount(); ++row)
        if (CellValue(answer, row, "moneytype") == "0")
            funds += ToDouble(CellValue(answer, row, "fundavl"));
    return funds;
}

std::int64_t QuotaOf(const SQuotas& quotas, std::string_view market, std::string_view stktype)
{
    if (market == "0")
        return quotas.shenzhen;
    if (market == "1")
        return IsStarMarketStockType(stktype) ? quotas.star : quotas.shanghai;
    return 0;
}

std::int64_t LargestQuantity(std::int64_t quota, std::int64_t maxqty)
{
    return quota < maxqty ? quota : maxqty;
}

std::int64_t ToInt64(std::string_view text)
{
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

int BuyUnit(std::string_view buyunitText)
{
    const int unit = std::atoi(std::string(buyunitText).c_str());
    // Empty or non-numeric text reads as 0 and so takes the default too.
    return unit > 0 ? unit : kDefaultUnit;
}

int FractionQuantity(int maximum, int unit, int k)
{
    if (unit <= 0)
        unit = kDefaultUnit;
    // Integer division rounds down to whole units: maximum 2500, unit 500 and k 3 give 500 * (2500
    // / 1500) = 500. A k of 0 gives 0, which the next line raises to one unit.
    const int quantity = k > 0 ? unit * (maximum / (unit * k)) : 0;
    return quantity < unit ? unit : quantity;
}

std::optional<std::string> SubmitRefusal(const SSubmitFields& fields)
{
    if (fields.quantity.empty())
        return "请输入申购数量！";
    // Read whole, so that a text beyond an int's range is refused rather than wrapped.
    const std::int64_t quantity = ToInt64(fields.quantity);
    if (quantity < 1 || quantity > kLargestQuantity)
        return "请输入合理的申购数量！";
    if (fields.code.empty())
        return "请输入证券代码！";
    if (fields.code.size() <= 5)
        return "请输入完整的股票代码！";
    if (fields.price.empty())
        return "请输入交易价格！";
    const double price = ToDouble(fields.price);
    // The negated test also refuses NaN, which a plain "less or equal" comparison would let
    // through.
    if (!(price > kSmallestPrice))
        return "输入的交易价格无效！";
    // Both limits are inclusive, and an empty limit skips its check.
    if (fields.priceRange) {
        if (!fields.lowerLimit.empty() && price < ToDouble(fields.lowerLimit))
            return "交易价格小于下限价格！";
        if (!fields.upperLimit.empty() && price > ToDouble(fields.upperLimit))
            return "交易价格大于上限价格！";
    }
    return std::nullopt;
}

}  // namespace subscribe_rules
