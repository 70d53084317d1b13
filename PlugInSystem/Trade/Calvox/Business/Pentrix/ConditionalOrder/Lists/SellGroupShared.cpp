/*
 * Holds the single sell-group key shared between windows, initially group 0, date 0.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/SellGroupShared.h"

SSellGroupKey g_LastSellGroupKey;
