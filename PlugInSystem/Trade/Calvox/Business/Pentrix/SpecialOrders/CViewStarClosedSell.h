#pragma once

// The after-hours fixed-price sell ("\股票\盘后定价委托\盘后固定价格卖出", form 3083): the
// after-hours view with the sell form. UI thread.
#include "Business/Pentrix/SpecialOrders/CStarClosedOrderView.h"

class CViewStarClosedSell final : public CStarClosedOrderView {
public:
    enum ControlId : int {
        kQuantitySpin = 1044,
        kQuantity = 1047,
        kAmount = 1049,
        kAll = 1050,
        kPriceSpin = 1072,
        kPrice = 1075,
        kModeSwitch = 1110,
        kMaximum = 1112,
        kPriceCaption = 1116,
        kSubmit = 1120,
        kMaximumCaption = 1121,
    };
    static constexpr const char* kPath = "\\股票\\盘后定价委托\\盘后固定价格卖出";
    static const SStarClosedForm kForm;

    CViewStarClosedSell() : CStarClosedOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewStarClosedSell; }
};
