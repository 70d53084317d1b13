/*
 * Supplies the constants that turn the shared market order view into the sell form, with no logic
 * of its own.
 */
#include "Business/Pentrix/OrderEntry/CViewMarketPriceSell.h"

// The second caption of each pair is the repo wording. The colours are COLORREF values with green
// in the middle byte, so 0x008000 is green.
const SMarketOrderForm CViewMarketPriceSell::kForm{
    .side = EOrderSide::Sell,
    .path = "\\股票\\市价卖出",
    .formId = 3002,
    .ids = MarketOrderIdsOf<CViewMarketPriceSell>(),
    .maximumCaptions = {"最大可卖:", "最大可融:"},
    .quantityCaptions = {"卖出数量:", "融券数量:"},
    .submitCaptions = {"卖出下单", "融券下单"},
    .quantityCaptionColour = 0x008000,
    .protectionTip = "市价卖出申报的成交价格和转限价的价格将不低于保护限价",
    .operation = "卖出",
    .methodSeparator = "",
    .exceedsConfirmLine = "卖出数量若大于最大可卖，交易可能不会成功！",
    .badQuantityText = "请输入合理的卖出数量！",
    .noTypeText = "请选择卖出类型！",
    .noShareholderText = "请选择股东",
    .noShareholderCaption = "错误",
    .confirmCaption = "卖出交易确认",
    .confirmButton = "卖出确认",
    .confirmColour = 0x008000,
};
