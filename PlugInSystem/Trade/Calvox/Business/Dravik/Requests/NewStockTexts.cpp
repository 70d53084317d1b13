/*
 * Maps a lot status character to its display text and tests stock type texts for an exact,
 * case-sensitive match with one code.
 */
#include "Business/Dravik/Requests/NewStockTexts.h"

#include <cstring>

std::string GetWinningLotStatusText(char status)
{
    switch (status) {
    case '0': return "新股中签";
    case '1': return "中签缴款";
    case '2': return "中签确认";
    default: return {};
    }
}

bool IsStarMarketStockType(std::string_view stockType)
{
    return stockType == "W";
}

bool IsStockTypeJ(const char* stockType)
{
    return stockType != nullptr && std::strcmp(stockType, "J") == 0;
}
