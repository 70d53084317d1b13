#pragma once

// The repo order view (form 1140): financing repos (borrowing against pledged bonds) and
// lending repos. The price is the annualised rate in percent, the quantity counts 张 of 100
// yuan; the form keeps its entries after an order. One class serves both menu paths. UI thread.
#include "Business/Lumeno/OrderEntry/CBondOrderView.h"

class CMarginTradingRepurchaseView final : public CBondOrderView {
public:
    explicit CMarginTradingRepurchaseView(const SBondOrderForm& form) : CBondOrderView(form) {}

    // The prototype of the menu path; null for a path that is neither mode.
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char* menuPath, bool keepsPath);

    ITradeBusiWnd* NewInstance() override { return new CMarginTradingRepurchaseView(Form()); }
};
