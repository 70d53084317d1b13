#pragma once

// What tells the two OTC buying windows apart: subscription during a fund's offering period and
// purchase of an open fund. Each window keeps its own table; the shared view reads nothing
// else to know which one it is.

struct SOTCFundBuyForm {
    const char* path = "";
    bool purchase = false;          // the purchase flag the window table gives the prototype
    const char* listedStatus = "";  // the "status" of the funds the window lists
    const char* amountLabel = "";   // beside the amount, and its line in the confirmation
    const char* operation = "";     // the confirmation's kind of operation
    const char* amountWord = "";    // the over-funds warning's first word
    const char* trdid = "";         // of the order
};

// "\基金\场外基金\基金认购" and "\基金\场外基金\基金申购".
extern const SOTCFundBuyForm kOTCSubscriptionForm;
extern const SOTCFundBuyForm kOTCPurchaseForm;
