#pragma once

// The after-hours fixed-price buy ("\股票\盘后定价委托\盘后固定价格买入", form 3082): the
// after-hours view with the buy form; buying also shows the available funds and the security's
// note before the confirmation. UI thread.
#include "Business/Pentrix/SpecialOrders/CStarClosedOrderView.h"

class CViewStarClosedBuy final : public CStarClosedOrderView {
public:
    enum ControlId : int {
        kPriceSpin = 1005,
        kPrice = 1008,
        kQuantitySpin = 1014,
        kQuantity = 1017,
        kAmount = 1018,
        kAll = 1019,
        kPriceCaption = 1059,
        kModeSwitch = 1102,
        kMaximum = 1108,
        kMaximumCaption = 1120,
        kSubmit = 1123,
    };
    static constexpr const char* kPath = "\\股票\\盘后定价委托\\盘后固定价格买入";
    static const SStarClosedForm kForm;

    CViewStarClosedBuy() : CStarClosedOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewStarClosedBuy; }
};
