#pragma once

// The limit sell view ("\股票\卖出"): the limit order view with the sell form (form 3001). A
// repo security ("G") makes it a securities-lending order ("融券"). Selling shows no funds,
// asks no market choice and no documents, takes the best bid first as the price, preselects
// the shareholder that holds the security and asks the maximum again when the shareholder
// changes. UI thread.
#include "Business/Pentrix/OrderEntry/CLimitOrderView.h"

class CViewLimitedSell final : public CLimitOrderView {
public:
    enum ControlId : int {
        kCode = 1002,
        kFirstFraction = 1022,
        kLastFraction = 1025,
        kQuantitySpin = 1044,
        kQuantity = 1047,
        kAmount = 1048,
        kAll = 1050,
        kPriceSpin = 1072,
        kPrice = 1075,
        kUnitCaption = 1103,
        kQuantityUnit = 1104,
        kQuantityMode = 1110,
        kMaximum = 1112,
        kPriceCaption = 1116,
        kPriceUnit = 1117,
        kFunds = 0,  // the sell form shows no funds
        kHint1 = 1118,
        kHint2 = 1119,
        kSubmit = 1120,
        kMaximumCaption = 1121,
        kShareholder = 1145,
        kName = 1146,
        kPosition = 1147,
        kAmountHint = 1655,
        kClear = 1684,
    };
    static const SLimitOrderForm kForm;

    CViewLimitedSell() : CLimitOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewLimitedSell; }
};
