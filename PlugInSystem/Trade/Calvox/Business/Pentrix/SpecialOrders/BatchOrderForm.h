#pragma once

// What tells the two batch views apart: the side, the control ids and every text and colour
// that differs between the batch buy and the batch sell.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"
#include "Common/Controls/ColorRef.h"

struct SBatchOrderIds {
    int price = 0;
    int priceCaption = 0;
    int priceSpin = 0;
    int maximum = 0;
    int all = 0;
    int total = 0;
    int totalCaption = 0;
    int totalSpin = 0;
    int submit = 0;
};

struct SBatchOrderForm {
    EOrderSide side = EOrderSide::Buy;
    const char* path = "";
    SBatchOrderIds ids;
    // [0] an ordinary order, [1] a repo's financing or securities lending ("G").
    const char* priceCaptions[2] = {};
    const char* totalCaptions[2] = {};
    const char* submitCaptions[2] = {};
    const char* maximumCaption = "";
    const char* operation = "";  // "买入" or "卖出"
    const char* badTotalText = "";
    const char* zeroPerOrderText = "";
    const char* tooManySlicesText = "";
    const char* totalBelowPerOrderText = "";
    const char* aboveLimitWarning = "";
    const char* belowLimitWarning = "";
    const char* aboveMaximumWarning = "";
    const char* confirmCaption = "";
    const char* confirmButton = "";
    COLORREF confirmColour = 0;
    COLORREF captionColour = 0;
    const char* maximumFlag = "";
    const char* orderFlag = "";
};
