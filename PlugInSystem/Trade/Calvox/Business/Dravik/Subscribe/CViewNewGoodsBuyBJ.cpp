/*
 * Supplies the constant table that the shared view holds by reference, so it must outlive each
 * Beijing view.
 */
#include "Business/Dravik/Subscribe/CViewNewGoodsBuyBJ.h"

const SNewGoodsForm CViewNewGoodsBuyBJ::kForm{
    .path = "\\股票\\新股申购\\北交所新股申购",
    .formId = 5032,
    .listFunction = "410663",
    .orderFunction = "410611",
    .orderFlag = "8B",
    .exportTitle = "北交所新股申购",
    .beijing = true,
    .minimumCaption = "最小数量:",
    .limitCaption = "下限价格:",
    .limitUnit = "",
};
