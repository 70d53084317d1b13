#pragma once

// The single-account batch buy ("\股票\批量委托\单账户批量买入", form 2009): the batch view
// with the buy form. Buying also shows the available funds, warns of a REITs fund's price
// swings and asks the position detail again after an accepted batch. UI thread.
#include "Business/Pentrix/SpecialOrders/CBatchOrderView.h"

class CViewBatchBuy final : public CBatchOrderView {
public:
    enum ControlId : int {
        kPriceSpin = 1005,
        kPrice = 1008,
        kQuantitySpin = 1014,
        kTotal = 1017,
        kAll = 1019,
        kPriceCaption = 1059,
        kTotalCaption = 1102,
        kMaximum = 1108,
        kSubmit = 1123,
    };
    static constexpr const char* kPath = "\\股票\\批量委托\\单账户批量买入";
    static const SBatchOrderForm kForm;

    CViewBatchBuy() : CBatchOrderView(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewBatchBuy; }
};
