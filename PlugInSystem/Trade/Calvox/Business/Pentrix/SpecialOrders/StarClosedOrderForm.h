#pragma once

// What tells the two after-hours fixed-price views apart: the side, the control ids and every
// text and colour that differs between the buy and the sell.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"
#include "Common/Controls/ColorRef.h"

struct SStarClosedIds {
    int price = 0;
    int priceCaption = 0;
    int priceSpin = 0;
    int maximum = 0;
    int maximumCaption = 0;
    int all = 0;
    int quantity = 0;
    int amount = 0;
    int quantitySpin = 0;
    int modeSwitch = 0;
    int submit = 0;
};

struct SStarClosedForm {
    EOrderSide side = EOrderSide::Buy;
    const char* path = "";
    const char* listPath = "";  // the holdings list chooses its columns by the limit view's path
    SStarClosedIds ids;
    const char* priceCaption = "";
    const char* maximumCaption = "";
    const char* submitCaption = "";
    const char* quantityLabel = "";
    const char* amountLabel = "";
    COLORREF quantityLabelColour = 0;
    COLORREF amountLabelColour = 0;
    COLORREF captionColour = 0;
    const char* operation = "";  // "买入" or "卖出"
    const char* exceedsHint = "";
    const char* exceedsConfirmLine = "";
    const char* emptyQuantityText = "";
    const char* badQuantityText = "";
    const char* zeroQuantityText = "";
    const char* badCodeCaption = "";
    const char* noShareholderText = "";
    const char* noShareholderCaption = "";
    const char* confirmCaption = "";
    const char* confirmButton = "";
    COLORREF confirmColour = 0;
    const char* orderFlag = "";  // also the maximum request's
};
