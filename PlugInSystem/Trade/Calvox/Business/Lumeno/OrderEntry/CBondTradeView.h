#pragma once

// The bond order view (form 11008): buying and selling exchange-traded bonds, and lodging bonds
// as repo collateral or withdrawing them (pledge in, pledge out). One class serves the four
// menu paths; the path the prototype was registered under chooses the mode's form table row.
// UI thread.
#include "Business/Lumeno/OrderEntry/CBondOrderView.h"

class CBondTradeView final : public CBondOrderView {
public:
    explicit CBondTradeView(const SBondOrderForm& form) : CBondOrderView(form) {}

    // The prototype of the menu path; null for a path that is none of the four modes.
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char* menuPath, bool keepsPath);

    ITradeBusiWnd* NewInstance() override { return new CBondTradeView(Form()); }
};
