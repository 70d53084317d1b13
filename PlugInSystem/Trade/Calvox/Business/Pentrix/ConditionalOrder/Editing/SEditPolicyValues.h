#pragma once

// One security of a buy group as the buy-group dialog hands it to the item editor and gets it
// back: the first position and the optional second, third and rise-add positions. It never
// leaves the process, so it is a plain value in the fields' usual order; prices are x10,000
// (a reverse repo's rate likewise), quantities in shares or lots.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string>

struct SEditPolicyValues {
    std::string market;  // "1" Shanghai, "0" Shenzhen, empty before a lookup
    std::string code;    // at most 8 characters
    std::string name;    // UTF-8, at most 40 bytes of the code page, cut on a whole character
    std::int64_t firstPrice = 0;
    std::int64_t firstQty = 0;
    std::int64_t preClose = 0;
    // In: the group's funds limit in yuan (0: none). Out: the funds the positions need.
    double funds = 0;
    bool secondOn = false;
    std::int64_t secondPrice = 0;
    std::int64_t secondQty = 0;
    bool thirdOn = false;
    std::int64_t thirdPrice = 0;
    std::int64_t thirdQty = 0;
    BYTE itemCount = 0;  // in: the group's items that belong to other securities
    bool addOnOn = false;
    std::int64_t addOnLow = 0;
    std::int64_t addOnHigh = 0;
    std::int64_t addOnQty = 0;
    BYTE addOnSign = 0;  // 0 add, 1 subtract the trigger
    std::int64_t addOnTrigger = 0;

    bool operator==(const SEditPolicyValues&) const = default;
};

// The buy-group dialog's name for the same record.
using SBuyItemEditRecord = SEditPolicyValues;
