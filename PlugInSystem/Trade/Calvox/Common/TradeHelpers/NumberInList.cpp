/*
 * Walks the list from comma to comma and compares numbers, not texts, stopping at the first match.
 * An empty list matches nothing, but "1,,2" matches "0" through its empty middle piece.
 */
#include "Common/TradeHelpers/NumberInList.h"

#include "Common/Utility/AtoiClamped.h"

#include <string_view>

BOOL IsNumberInList(const char* list, const char* value)
{
    if (list == nullptr || value == nullptr)
        return FALSE;
    const int wanted = AtoiClamped(value);
    std::string_view rest(list);
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        if (AtoiClamped(rest.substr(0, comma)) == wanted)
            return TRUE;
        rest.remove_prefix(comma + 1);
    }
    return !rest.empty() && AtoiClamped(rest) == wanted ? TRUE : FALSE;
}
