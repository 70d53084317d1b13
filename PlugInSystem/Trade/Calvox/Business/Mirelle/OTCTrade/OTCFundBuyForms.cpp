/*
 * Defines the constant tables that set one window class's two modes apart; views hold a reference,
 * so the tables have static storage.
 */
#include "Business/Mirelle/OTCTrade/OTCFundBuyForm.h"

const SOTCFundBuyForm kOTCSubscriptionForm{
    .path = "\\基金\\场外基金\\基金认购",
    .purchase = false,
    .listedStatus = "1",
    .amountLabel = "认购金额：",
    .operation = "基金认购",
    .amountWord = "认购金额",
    .trdid = "240020",
};

const SOTCFundBuyForm kOTCPurchaseForm{
    .path = "\\基金\\场外基金\\基金申购",
    .purchase = true,
    .listedStatus = "0",
    .amountLabel = "申购金额：",
    .operation = "基金申购",
    .amountWord = "申购金额",
    .trdid = "240022",
};
