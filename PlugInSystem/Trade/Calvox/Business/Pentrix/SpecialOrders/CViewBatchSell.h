#pragma once

// The single-account batch sell ("\股票\批量委托\单账户批量卖出", form 3005): the batch view
// with the sell form. Only whole orders of the per-order quantity are sent. UI thread.
#include "Business/Pentrix/SpecialOrders/CBatchOrderView.h"

class CViewBatchSell final : public CBatchOrderView {
public:
    enum ControlId : int {
        kTotalSpin = 1044,
        kTotal = 1047,
        kAll = 1050,
        kPriceSpin = 1072,
        kPrice = 1075,
        kTotalCaption = 1110,
        kMaximum = 1112,
        kPriceCaption = 1116,
        kSubmit = 1120,
    };
    static constexpr const char* kPath = "\\股票\\批量委托\\单账户批量卖出";
    static const SBatchOrderForm kForm;

    CViewBatchSell() : CBatchOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewBatchSell; }
};
