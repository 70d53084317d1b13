#pragma once

// The limit buy view ("\股票\买入"), the model of every order view: the limit order view with
// the buy form (form 1001). Buying shows the available funds, asks which market a code of both
// markets is meant in, checks the customer property, makes the investor read and sign a fund's
// documents and offers the delisting-arrangement signing. UI thread.
#include "Business/Pentrix/OrderEntry/CLimitOrderView.h"

class CViewLimitedBuy final : public CLimitOrderView {
public:
    enum ControlId : int {
        kCode = 1002,
        kPriceSpin = 1005,
        kPrice = 1008,
        kQuantitySpin = 1014,
        kQuantity = 1017,
        kAmount = 1018,
        kAll = 1019,
        kFirstFraction = 1022,
        kLastFraction = 1025,
        kFunds = 1052,
        kPriceCaption = 1059,
        kQuantityMode = 1102,
        kUnitCaption = 1103,
        kQuantityUnit = 1104,
        kMaximum = 1108,
        kPriceUnit = 1117,  // beside the available funds: "元", or "%" for a repo's rate
        kHint1 = 1118,
        kHint2 = 1119,
        kMaximumCaption = 1120,
        kSubmit = 1123,
        kShareholder = 1145,
        kName = 1146,
        kPosition = 1147,
        kAmountHint = 1655,
        kClear = 1684,
    };
    static const SLimitOrderForm kForm;

    CViewLimitedBuy() : CLimitOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewLimitedBuy; }
};
