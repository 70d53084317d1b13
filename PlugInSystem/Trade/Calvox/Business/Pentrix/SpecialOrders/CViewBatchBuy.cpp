/*
 * Supplies the wording, colours, control ids and flags with which the shared batch view becomes
 * the buy form.
 */
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"

// Designated initialisers must follow the member order of SBatchOrderForm. The ids are positional,
// and the second entry of each caption pair is the financing wording.
const SBatchOrderForm CViewBatchBuy::kForm{
    .side = EOrderSide::Buy,
    .path = kPath,
    .ids = {kPrice, kPriceCaption, kPriceSpin, kMaximum, kAll, kTotal, kTotalCaption, kQuantitySpin, kSubmit},
    .priceCaptions = {"买入价格:", "年化利率:"},
    .totalCaptions = {"买入数量:", "融资数量:"},
    .submitCaptions = {"买入下单", "融资下单"},
    .maximumCaption = "最大可买:",
    .operation = "买入",
    .badTotalText = "请输入合理的交易数量！",
    .zeroPerOrderText = "请输入单笔交易数量！",
    .tooManySlicesText = "您设置了单账户批量买入功能，您委托的买入次数\r\n"
                         "已经超过系统允许的最大分仓买入次数[最多允许分仓60次]",
    .totalBelowPerOrderText = "委托买入数量必须大于等于单次买入数量！",
    .aboveLimitWarning = "买入价格高于涨停价，",
    .belowLimitWarning = "买入价格低于跌停价，",
    .aboveMaximumWarning = "买入数量若大于最大可买，",
    .confirmCaption = "买入交易确认",
    .confirmButton = "买入确认",
    .confirmColour = 0x0000FF,
    .captionColour = 0x0000FF,
    .maximumFlag = "B",
    .orderFlag = "0B",
};
