#pragma once

// What tells the bond order windows apart: the order view's four modes (buy, sell, pledge in,
// pledge out) and the repo view's two (financing, lending). One row per mode: the menu path,
// the form, every caption, colour and text that differs, and the few behaviours in which the
// repo view differs from the order view (a rate instead of a price, a timer that ignores the
// system status, a form kept after the order). The shared view reads nothing else to know
// which mode it is in.
#include "Business/Lumeno/Holdings/CBondHoldingsList.h"
#include "Common/Controls/ColorRef.h"

#include <span>
#include <string_view>

// The control ids of one form, by role.
struct SBondOrderIds {
    int shareholder = 1020;
    int code = 1001;
    int name = 1108;
    int price = 1113;
    int priceCaption = 1114;
    int priceSpin = 0;
    int maximum = 1117;
    int maximumCaption = 1123;
    int maximumUnit = 1125;
    int quantity = 1071;
    int quantitySpin = 0;
    int amount = 1072;
    int quantityMode = 1115;
    int quantityUnit = 1126;
    int funds = 1122;
    int fundsUnit = 1124;
    int firstFraction = 1009;
    int all = 0;
    int submit = 1119;
    int clear = 1147;
    int amountHint = 1148;
    int repoDays = 1118;
};

struct SBondOrderForm {
    const char* path = "";
    int formId = 0;
    SBondOrderIds ids;
    bool repo = false;        // the repo view: a rate, repo days, amounts of 100 yuan a 张
    bool buySide = true;      // chooses the quoted price's order and the over-maximum hint
    bool fixedPrice = false;  // the pledge modes: price "1" proposed, "1.00" sent
    bool showsFunds = false;
    bool showsAmountHint = true;
    const char* priceCaption = "";
    const char* maximumCaption = "";
    const char* submitCaption = "";
    const char* quantityLabel = "";
    COLORREF quantityLabelColour = 0;
    const char* amountLabel = nullptr;  // null: no amount entry
    COLORREF captionColour = 0;         // price caption and quantity label
    COLORREF hintColour = 0;            // the amount line under the quantity
    const char* operation = "";
    const char* bsflag = "";
    COLORREF confirmColour = 0;
    const char* exceedsHint = "";
    const char* exceedsConfirmLine = "";
    const char* noPriceText = "";
    const char* noQuantityText = "";
    const char* codeLine = "";  // the confirmation's code line
    const char* listLayoutPath = "";
    EBondListMode listMode = EBondListMode::Trade;
    int panelMode = 3;  // the panel's display mode until a security says otherwise
    bool quotesOnlyInNormalStatus = true;
    bool keepsFormAfterOrder = false;
};

// The order view's four modes, then the repo view's two.
[[nodiscard]] std::span<const SBondOrderForm> BondTradeForms();
[[nodiscard]] std::span<const SBondOrderForm> BondRepoForms();
// The row of forms whose path is path; null when none is.
[[nodiscard]] const SBondOrderForm* BondOrderFormOf(std::span<const SBondOrderForm> forms, std::string_view path);
