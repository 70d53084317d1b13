#pragma once

// The market-price sell view ("\股票\市价卖出"): the market order view with the sell form (form
// 3002). Selling shows no funds and runs no document step; it preselects the shareholder that
// holds the security and asks the maximum again when the shareholder changes. UI thread.
#include "Business/Pentrix/OrderEntry/CMarketOrderView.h"

class CViewMarketPriceSell final : public CMarketOrderView {
public:
    enum ControlId : int {
        kCode = 1002,
        kFirstFraction = 1022,
        kMaximumCaption = 1038,
        kOrderType = 1040,
        kQuantitySpin = 1044,
        kQuantity = 1047,
        kAll = 1050,
        kUnitCaption = 1103,
        kQuantityUnit = 1104,
        kQuantityCaption = 1110,
        kMaximum = 1112,
        kSubmit = 1120,
        kShareholder = 1145,
        kName = 1146,
        kProtectionCaption = 1598,
        kProtection = 1599,
        kProtectionSpin = 1600,
        kProtectionUnit = 1601,
        kFunds = 0,  // the sell form shows no funds
    };
    static const SMarketOrderForm kForm;

    CViewMarketPriceSell() : CMarketOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewMarketPriceSell; }
};
