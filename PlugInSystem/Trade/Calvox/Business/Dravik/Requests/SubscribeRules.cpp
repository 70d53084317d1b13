/*
 * Turns the texts of answers and form fields into quotas, funds and quantities, and judges a
 * subscription before it is sent. TakeQuotas fills an SQuotas that the caller keeps, QuotaOf picks
 * the one an issue draws on, and LargestQuantity caps it by the issue's maximum; that result comes
 * back to CheckSubmit as the field "largest". Nothing here holds state between calls.
 */
#include "Business/Dravik/Requests/SubscribeRules.h"

#include "Business/Dravik/Requests/NewStockTexts.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/CellValue.h"
#include "Common/TradeHelpers/OrderNumbers.h"

#include <cstdlib>

namespace subscribe_rules {

namespace {

constexpr int kDefaultUnit = 100;
// Far enough below the int limit of 2,147,483,647 that CheckSubmit can narrow a parsed quantity to
// int without loss.
constexpr std::int64_t kLargestQuantity = 1'000'000'000;
// A price must be above this to be one.
constexpr double kSmallestPrice = 0.000001;

double ToDouble(const std::string& text)
{
    return std::atof(text.c_str());
}

}  // namespace

void TakeQuotas(const CTextTable& answer, SQuotas& quotas)
{
    // Data begins at row 1, so an answer of one row changes no quota.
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
    // strtoll needs a terminated string, which a view does not promise, hence the copy. "12abc"
    // gives 12, and a number beyond 64 bits stops at the limit of the type.
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

int BuyUnit(std::string_view buyunitText)
{
    const int unit = std::atoi(std::string(buyunitText).c_str());
    return unit > 0 ? unit : kDefaultUnit;
}

int FractionQuantity(int maximum, int unit, int k)
{
    if (unit <= 0)
        unit = kDefaultUnit;
    // With maximum 10000, unit 500 and k 3, 10000 / 1500 is 6 and the result 3000. With maximum
    // 800 and k 2 the division gives 0, and the next line raises the result to 500, which may
    // exceed the share asked for.
    const int quantity = k > 0 ? unit * (maximum / (unit * k)) : 0;
    return quantity < unit ? unit : quantity;
}

SSubmitCheck CheckSubmit(const SSubmitFields& fields)
{
    SSubmitCheck check;
    const auto refuse = [&check](const char* text) {
        check.refusal = text;
        return check;
    };
    if (fields.quantity.empty())
        return refuse("请输入申购数量！");
    // Read whole, so that a text beyond the field's range is refused rather than wrapped.
    const std::optional<std::int64_t> quantity = order_numbers::ParseWholeNumber(fields.quantity, kLargestQuantity);
    if (!quantity || *quantity < 1)
        return refuse("请输入合理的申购数量！");
    if (fields.code.empty())
        return refuse("请输入证券代码！");
    if (fields.code.size() <= 5)
        return refuse("请输入完整的股票代码！");
    if (fields.price.empty())
        return refuse("请输入交易价格！");
    const std::optional<order_numbers::SOrderNumber> price =
        order_numbers::ParseNumber(fields.price, fields.priceDecimals, order_numbers::kLargestPrice);
    // Written as a negated "greater than", so a value that compares false with everything is
    // refused as well.
    if (!price || !(price->Value() > kSmallestPrice))
        return refuse("输入的交易价格无效！");
    if (fields.priceRange) {
        // Prices equal to a limit pass; an empty limit text skips its comparison.
        if (!fields.lowerLimit.empty() && price->Value() < ToDouble(fields.lowerLimit))
            return refuse("交易价格小于下限价格！");
        if (!fields.upperLimit.empty() && price->Value() > ToDouble(fields.upperLimit))
            return refuse("交易价格大于上限价格！");
    }
    // A subscription above what the investor may subscribe is void at the exchange.
    if (fields.largest && *quantity > *fields.largest)
        return refuse(order_numbers::kAboveLargestSubscription);
    check.quantity = static_cast<int>(*quantity);
    check.price = price->Text();
    return check;
}

}  // namespace subscribe_rules
