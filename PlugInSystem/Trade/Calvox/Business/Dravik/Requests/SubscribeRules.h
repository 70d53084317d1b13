#pragma once

// The rules of the single subscription views as plain functions of the texts they read from
// the answers and their fields: the largest quantity from the quotas, the fractions of it in
// buy units, the price range of a Beijing issue and the order of the submit's checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CTextTable;

namespace subscribe_rules {

// The subscription quotas of the investor (410610): Shenzhen, Shanghai and the STAR market.
struct SQuotas {
    std::int64_t shenzhen = 0;
    std::int64_t shanghai = 0;
    std::int64_t star = 0;
};

// Takes the quotas of a 410610 answer's rows: market "0" (letter case ignored) sets Shenzhen's
// from "custquota", market "1" Shanghai's and, from "kccustquota", the STAR quota. A later row of
// a market overwrites an earlier one; markets the answer does not name keep their quotas.
void TakeQuotas(const CTextTable& answer, SQuotas& quotas);
// The available funds in yuan of a 410502 answer: "fundavl" summed over the rows of moneytype "0".
[[nodiscard]] double YuanFunds(const CTextTable& answer);
// The quota an issue draws on: Shenzhen for market "0"; for "1" the STAR quota when the stock
// type is "W" (exactly), else Shanghai; 0 for every other market.
[[nodiscard]] std::int64_t QuotaOf(const SQuotas& quotas, std::string_view market, std::string_view stktype);
// The largest quantity the investor may subscribe: the smaller of the quota and the issue's
// maximum.
[[nodiscard]] std::int64_t LargestQuantity(std::int64_t quota, std::int64_t maxqty);
// A text read as a 64-bit number the way the counter's fields are (leading digits, 0 without).
[[nodiscard]] std::int64_t ToInt64(std::string_view text);
// The buy unit of the security-information answer; 100, as the order views take it, when it is
// missing or not above 0 (the fractions divide by it).
[[nodiscard]] int BuyUnit(std::string_view buyunitText);
// unit × (maximum / (unit × k)) in whole units, never below one unit.
[[nodiscard]] int FractionQuantity(int maximum, int unit, int k);

// What the submit's first checks need of the form.
struct SSubmitFields {
    std::string quantity;
    std::string code;
    std::string price;
    bool priceRange = false;  // a Beijing issue: the price must lie inside the limits
    std::string lowerLimit;   // empty: no lower limit to check
    std::string upperLimit;   // empty: no upper limit to check
    int priceDecimals = 3;    // the price edit's
    // The largest quantity of the chosen issue; none while no issue is chosen.
    std::optional<std::int64_t> largest;
};
// The outcome of the checks: the first refusal in their order (quantity, code, price, the price
// range, the largest quantity), or the numbers the order carries, read once and printed afresh.
struct SSubmitCheck {
    std::optional<std::string> refusal;
    int quantity = 0;
    std::string price;
};
[[nodiscard]] SSubmitCheck CheckSubmit(const SSubmitFields& fields);

}  // namespace subscribe_rules
