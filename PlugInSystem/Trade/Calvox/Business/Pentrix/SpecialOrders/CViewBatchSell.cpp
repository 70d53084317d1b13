/*
 * Supplies the wording, colours, control ids and flags with which the shared batch view becomes
 * the sell form.
 */
#include "Business/Pentrix/SpecialOrders/CViewBatchSell.h"

// The ids are positional, so kTotalSpin must stay just before kSubmit. The limit and maximum
// warnings end in a comma because more text follows them.
const SBatchOrderForm CViewBatchSell::kForm{
    .side = EOrderSide::Sell,
    .path = kPath,
    .ids = {kPrice, kPriceCaption, kPriceSpin, kMaximum, kAll, kTotal, kTotalCaption, kTotalSpin, kSubmit},
    .priceCaptions = {"卖出价格:", "年化利率:"},
    .totalCaptions = {"卖出数量:", "融券数量:"},
    .submitCaptions = {"卖出下单", "融券下单"},
    .maximumCaption = "最大可卖:",
    .operation = "卖出",
    .badTotalText = "请输入合理的卖出数量！",
    .zeroPerOrderText = "请输入单笔卖出数量！",
    .tooManySlicesText = "您设置了单账户批量卖出功能，您委托的卖出次数\r\n"
                         "已经超过系统允许的最大分仓卖出次数[最多允许分仓60次]",
    .totalBelowPerOrderText = "委托数量不能小于单笔数量！",
    .aboveLimitWarning = "卖出价格高于涨停价，",
    .belowLimitWarning = "卖出价格低于跌停价，",
    .aboveMaximumWarning = "卖出数量若大于最大可卖，",
    .confirmCaption = "卖出交易确认",
    .confirmButton = "卖出确认",
    .confirmColour = 0x008000,
    .captionColour = 0x008000,
    .maximumFlag = "S",
    .orderFlag = "0S",
};
