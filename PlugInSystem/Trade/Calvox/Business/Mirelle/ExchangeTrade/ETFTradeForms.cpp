/*
 * Holds the constant tables that let one view class serve four menu paths, and finds the table for
 * a path. Views keep a pointer to their entry, so the entries must live as long as the program,
 * which the static array ensures. The whole path is compared, as two of them end in the same
 * "基金认购".
 */
#include "Business/Mirelle/ExchangeTrade/ETFTradeForm.h"

#include "Business/Mirelle/ExchangeTrade/ExchangeOrderRules.h"

namespace {

// In each entry orderFlag is maximumFlag with a leading zero, such as "5" and "05". They go to
// different requests and must not be exchanged.
const SETFTradeForm kForms[] = {
    {
        .path = "\\基金\\场内基金\\货币ETF基金\\基金认购",
        .operation = "认购",
        .maximumCaption = "认购上限：",
        .quantityCaption = "认购份额：",
        .maximumFlag = "5",
        .orderFlag = "05",
        .firstTrade = true,
        .amountLabel = "认购份额",
        .unit = "份",
        .zeroQuantityText = "请输入认购份额！",
    },
    {
        .path = "\\基金\\场内基金\\货币ETF基金\\基金申购",
        .operation = "申购",
        .maximumCaption = "申购上限：",
        .quantityCaption = "申购份额：",
        .maximumFlag = "1",
        .orderFlag = "01",
        .firstTrade = true,
        .amountLabel = "申购份额",
        .unit = "元",
        .zeroQuantityText = "请输入认购金额！",
    },
    {
        .path = "\\基金\\场内基金\\货币ETF基金\\基金赎回",
        .operation = "赎回",
        .maximumCaption = "赎回上限：",
        .quantityCaption = "赎回份额：",
        .maximumFlag = "2",
        .orderFlag = "02",
        .firstTrade = false,
        .amountLabel = "赎回份额",
        .unit = "份",
        .zeroQuantityText = "请输入赎回份额！",
    },
    {
        .path = "\\基金\\场内基金\\ETF基金\\基金认购",
        .operation = "认购",
        .maximumCaption = "认购上限：",
        .quantityCaption = "认购份额：",
        .maximumFlag = "5",
        .orderFlag = "05",
        .firstTrade = true,
        .amountLabel = "认购份额",
        .unit = "份",
        .zeroQuantityText = "请输入认购份额！",
    },
};

}  // namespace

std::span<const SETFTradeForm> ETFTradeForms()
{
    return kForms;
}

const SETFTradeForm* ETFTradeFormOf(std::string_view path)
{
    return exchange_order::FormOfPath(ETFTradeForms(), path);
}
