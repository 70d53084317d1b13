#pragma once

// What tells the market-price order views apart: the side, the form's control ids and every
// text and colour that differs between buying and selling at the market price.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"

// The form's control ids, by their role.
struct SMarketOrderIds {
    int shareholder = 0;
    int code = 0;
    int name = 0;
    int orderType = 0;
    int protectionCaption = 0;
    int protection = 0;
    int protectionSpin = 0;
    int protectionUnit = 0;
    int funds = 0;  // 0: the form shows no available funds
    int maximumCaption = 0;
    int maximum = 0;
    int all = 0;
    int unitCaption = 0;
    int quantityUnit = 0;
    int firstFraction = 0;
    int quantityCaption = 0;
    int quantity = 0;
    int quantitySpin = 0;
    int submit = 0;
};

// The ids a view names in its ControlId enumeration, which has one entry per role.
template <class View> constexpr SMarketOrderIds MarketOrderIdsOf()
{
    return {View::kShareholder,
            View::kCode,
            View::kName,
            View::kOrderType,
            View::kProtectionCaption,
            View::kProtection,
            View::kProtectionSpin,
            View::kProtectionUnit,
            View::kFunds,
            View::kMaximumCaption,
            View::kMaximum,
            View::kAll,
            View::kUnitCaption,
            View::kQuantityUnit,
            View::kFirstFraction,
            View::kQuantityCaption,
            View::kQuantity,
            View::kQuantitySpin,
            View::kSubmit};
}

struct SMarketOrderForm {
    EOrderSide side = EOrderSide::Buy;
    const char* path = "";
    int formId = 0;
    SMarketOrderIds ids;

    // Texts: [0] an ordinary order, [1] the financing or securities-lending one of repos ("G").
    const char* maximumCaptions[2] = {};
    const char* quantityCaptions[2] = {};
    // What the maximum and quantity captions read until a security is shown; none: [0].
    const char* formMaximumCaption = nullptr;
    const char* formQuantityCaption = nullptr;
    const char* submitCaptions[2] = {};
    COLORREF quantityCaptionColour = 0;
    const char* protectionTip = "";
    const char* operation = "";        // "买入" or "卖出" in the confirmation
    const char* methodSeparator = "";  // what follows the order type's name in the confirmation
    const char* exceedsConfirmLine = "";
    const char* badQuantityText = "";
    const char* noTypeText = "";
    const char* noShareholderText = "";
    const char* noShareholderCaption = "";
    const char* confirmCaption = "";
    const char* confirmButton = "";
    COLORREF confirmColour = 0;
};
