#pragma once

// What tells the limit order views apart: the side, the form's control ids and every text and
// colour that differs between buying and selling. Each view keeps its own table; the shared
// view reads nothing else to know which one it is.
#include "Common/Controls/ColorRef.h"

enum class EOrderSide { Buy, Sell };

// The form's control ids, by their role.
struct SLimitOrderIds {
    int code = 0;
    int priceSpin = 0;
    int price = 0;
    int quantitySpin = 0;
    int quantity = 0;
    int amount = 0;
    int all = 0;
    int firstFraction = 0;
    int funds = 0;  // 0: the form shows no available funds
    int priceCaption = 0;
    int quantityMode = 0;
    int unitCaption = 0;
    int quantityUnit = 0;
    int maximum = 0;
    int priceUnit = 0;
    int hint1 = 0;
    int hint2 = 0;
    int maximumCaption = 0;
    int submit = 0;
    int shareholder = 0;
    int name = 0;
    int position = 0;
    int amountHint = 0;
    int clear = 0;
};

// The ids a view names in its ControlId enumeration, which has one entry per role.
template <class View> constexpr SLimitOrderIds LimitOrderIdsOf()
{
    return {View::kCode,         View::kPriceSpin,   View::kPrice,          View::kQuantitySpin, View::kQuantity,
            View::kAmount,       View::kAll,         View::kFirstFraction,  View::kFunds,        View::kPriceCaption,
            View::kQuantityMode, View::kUnitCaption, View::kQuantityUnit,   View::kMaximum,      View::kPriceUnit,
            View::kHint1,        View::kHint2,       View::kMaximumCaption, View::kSubmit,       View::kShareholder,
            View::kName,         View::kPosition,    View::kAmountHint,     View::kClear};
}

struct SLimitOrderForm {
    EOrderSide side = EOrderSide::Buy;
    const char* path = "";
    int formId = 0;

    SLimitOrderIds ids;

    // Texts: [0] an ordinary order, [1] the financing or securities-lending one of repos ("G").
    const char* priceCaptions[2] = {};
    const char* maximumCaptions[2] = {};
    const char* submitCaptions[2] = {};
    const char* quantityLabels[2] = {};
    const char* amountLabels[2] = {};  // null: no amount entry
    COLORREF quantityLabelColour = 0;
    COLORREF amountLabelColour = 0;
    COLORREF captionColour = 0;  // the price caption, the quantity label's and the amount line's
    const char* operation = "";  // "买入" or "卖出" in the confirmation
    const char* exceedsHint = "";
    const char* exceedsConfirmLine = "";
    const char* zeroQuantityText = "";
    const char* badQuantityText = "";
    const char* noShareholderText = "";
    const char* noShareholderCaption = "";
    const char* confirmCaption = "";
    const char* confirmButton = "";
    COLORREF confirmColour = 0;
    const char* maximumFlag = "";  // bsflag of the maximum-quantity request
    const char* orderFlag = "";    // bsflag of the order
};
