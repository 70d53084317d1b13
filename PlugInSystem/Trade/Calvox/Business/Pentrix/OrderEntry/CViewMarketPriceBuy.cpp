/*
 * Supplies the constants that turn the shared market order view into the buy form, with no logic
 * of its own.
 */
#include "Business/Pentrix/OrderEntry/CViewMarketPriceBuy.h"

// Caption pairs hold the ordinary wording first and the repo financing wording second. Designated
// initialisers must keep the member order of SMarketOrderForm.
const SMarketOrderForm CViewMarketPriceBuy::kForm{
    .side = EOrderSide::Buy,
    .path = "\\股票\\市价买入",
    .formId = 1009,
    .ids = MarketOrderIdsOf<CViewMarketPriceBuy>(),
    .maximumCaptions = {"最大可买", "最大可融"},
    .quantityCaptions = {"买入数量", "融资数量"},
    .submitCaptions = {"买入下单", "融资下单"},
    .quantityCaptionColour = 0x0000FF,
    .protectionTip = "市价买入申报的成交价格和转限价的价格将不高于保护限价",
    .operation = "买入",
    .methodSeparator = " ",
    .exceedsConfirmLine = "买入数量若大于最大可买，交易可能不会成功！",
    .badQuantityText = "请输入合理的交易数量！",
    .noTypeText = "请选择买入类型！",
    .noShareholderText = "请选择股东账号！",
    .noShareholderCaption = "提示",
    .confirmCaption = "买入交易确认",
    .confirmButton = "买入确认",
    .confirmColour = 0x0000FF,
};
