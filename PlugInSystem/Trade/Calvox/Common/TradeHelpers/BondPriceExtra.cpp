/*
 * Derives a bond's display values from its quote and the figures of its security row, then hands
 * them to the price panel. BondPriceExtraOf only fills the struct; ShowBondQuote alone touches the
 * panel.
 */
#include "Common/TradeHelpers/BondPriceExtra.h"

#include "Common/Interfaces/IDlgPriceInterface.h"
#include "Common/Records/SQuoteRecord.h"

SBondPriceExtra BondPriceExtraOf(const SQuoteRecord& quote, std::string_view stktype, float limitUp, float limitDown,
                                 float accruedInterest)
{
    // Other types get a band of 0, whatever limits the caller passed.
    const bool banded = stktype == "8" || stktype == "9";
    SBondPriceExtra extra;
    extra.limitUp = banded ? limitUp : 0;
    extra.limitDown = banded ? limitDown : 0;
    extra.lastPrice = quote.lastPrice;
    extra.netPrice = quote.lastPrice;
    extra.fullPrice = quote.lastPrice + accruedInterest;
    extra.accruedInterest = accruedInterest;
    return extra;
}

void ShowBondQuote(IDlgPriceInterface& panel, const SQuoteRecord& quote, const char* priceFormat,
                   const SBondPriceExtra& extra)
{
    // The values go by position, all of one type, so a swapped pair would still compile.
    panel.SetQuoteEx(quote, priceFormat, extra.limitUp, extra.limitDown, extra.unread, extra.lastPrice, extra.netPrice,
                     extra.fullPrice, extra.accruedInterest);
}
