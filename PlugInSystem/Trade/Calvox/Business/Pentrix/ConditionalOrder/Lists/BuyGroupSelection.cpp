/*
 * Keeps one shared key, zeroed until a caller assigns through the reference.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"

SGroupKey& LastSelectedBuyGroup()
{
    static SGroupKey key;
    return key;
}
