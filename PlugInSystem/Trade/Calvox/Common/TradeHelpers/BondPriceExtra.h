#pragma once

// The bond values the price panel shows beside a bond's quote (its display mode 3): the price
// band of a banded bond, the last price as net price and the full price with the accrued
// interest. Every order view that quotes a bond hands the panel these seven values.
#include <string_view>

class IDlgPriceInterface;
struct SQuoteRecord;

struct SBondPriceExtra {
    float limitUp = 0;  // only bonds of type "8" and "9" have a price band
    float limitDown = 0;
    float unread = 0;
    float lastPrice = 0;
    float netPrice = 0;   // the last price
    float fullPrice = 0;  // net price + accrued interest
    float accruedInterest = 0;

    bool operator==(const SBondPriceExtra&) const = default;
};

// The values of quote for a bond of stktype, whose security row gives the band and the accrued
// interest ("maxrisevalue", "maxdownvalue", "bondintr").
[[nodiscard]] SBondPriceExtra BondPriceExtraOf(const SQuoteRecord& quote, std::string_view stktype, float limitUp,
                                               float limitDown, float accruedInterest);
// The quote with its bond values on the panel.
void ShowBondQuote(IDlgPriceInterface& panel, const SQuoteRecord& quote, const char* priceFormat,
                   const SBondPriceExtra& extra);
