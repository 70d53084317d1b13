#pragma once

// The market-price buy view ("\股票\市价买入"): the market order view with the buy form (form
// 1009). Buying shows the available funds and runs the fund documents and their signing with
// the order type's letter. UI thread.
#include "Business/Pentrix/OrderEntry/CMarketOrderView.h"

class CViewMarketPriceBuy final : public CMarketOrderView {
public:
    enum ControlId : int {
        kOrderType = 1040,
        kQuantityCaption = 1102,
        kUnitCaption = 1103,
        kQuantityUnit = 1104,
        kSubmit = 1123,
        kProtectionCaption = 1598,
        kProtection = 1599,
        kProtectionSpin = 1600,
        kProtectionUnit = 1601,
        kMaximumCaption = 1603,
        kCode = 2003,
        kName = 2004,
        kQuantity = 2007,
        kQuantitySpin = 2008,
        kAll = 2022,
        kFirstFraction = 2025,
        kShareholder = 2030,
        kFunds = 2031,
        kMaximum = 2032,
    };
    static const SMarketOrderForm kForm;

    CViewMarketPriceBuy() : CMarketOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewMarketPriceBuy; }
};
