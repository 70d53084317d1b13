#pragma once

// The sell lists' rules as plain functions: the sort both sell grids share (by keys computed
// once per sort), and the prepared sell list's filter, cells and keys. UI thread (the status
// texts read the server clock).
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Common/Controls/ColorRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CTradeCalendar;

namespace sell_rows {

// One field of a sort key; text is compared without regard to ASCII case (folded by Text).
struct SKeyPart {
    std::int64_t number = 0;
    std::string text;
    bool isText = false;
};

// The parts of one key, held in place: a sort makes a key for every row, and a vector per key
// would be an allocation per row. A key has at most kCapacity parts. The numbers sit together in
// plain bytes a sort can copy next to its rows, and the text parts share one string (a text
// part's number gives where its text lies in it).
class SKeyParts {
public:
    static constexpr std::size_t kCapacity = 4;

    struct SNumbers {
        std::array<std::int64_t, kCapacity> values{};  // a text part's: its start << 32 | its length
        std::uint8_t count = 0;
        std::uint8_t textParts = 0;  // bit i set: part i is text
    };

    SKeyParts() = default;
    SKeyParts(std::initializer_list<SKeyPart> parts);

    [[nodiscard]] std::size_t size() const { return m_numbers.count; }
    [[nodiscard]] const SNumbers& Numbers() const { return m_numbers; }
    // A text part's text, folded; the empty text for a number part.
    [[nodiscard]] std::string_view TextOf(std::size_t part) const;

private:
    SNumbers m_numbers;
    std::string m_texts;
};

// A row's key for one column. rank orders the same way in both directions (stock groups before
// reverse-repo groups); the parts follow the direction.
struct SSortKey {
    int rank = 0;
    SKeyParts parts;
};

using KeyMaker = SSortKey (*)(const SPolicyGroup& group, int column, const void* context);

// The header-click sort of a sell grid: the same column flips the direction, another starts
// descending; several selected rows stay on top, each part sorted on its own; keys are made
// once per row and sort. Keys order by rank, then part by part; rows of equal keys keep their
// order. False, and nothing changes, for a column outside the grid.
bool SortByKeys(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected, SGroupGridSort& sort, int column,
                int columnCount, bool toggle, KeyMaker key, const void* context);

[[nodiscard]] SKeyPart Number(std::int64_t value);
[[nodiscard]] SKeyPart Text(std::string value);
[[nodiscard]] std::string FirstCode(const SPolicyGroup& group);
// The extended fall-back column's key, shared by both grids.
[[nodiscard]] SSortKey ExtFallbackSortKey(const SPolicyGroup& group);

}  // namespace sell_rows

namespace prepared_sell {

enum Column : int { kGroupNoCol = 0, kSecurityCol, kQuantityCol, kStatusCol, kExtFallbackCol, kDateCol, kColumnCount };

// A live numbered sell group of the filter's period and dates: in today's mode the server's
// date or from the submit date of its kind on, else the history date; with abnormalOnly only
// a group the server stopped for a fault.
[[nodiscard]] bool IsListed(const SPolicyGroup& group, const SManagerFilter& filter, bool abnormalOnly,
                            const CTradeCalendar& calendar);

// The quantity column: the first order's, or a reverse-repo group's largest.
[[nodiscard]] std::int64_t OrderQuantity(const SPolicyGroup& group);

// The status column: the sell status text with the first order's window, in the status colour,
// red while an edit or a new order waits for the server, grey (greyOutdated) for an old group.
[[nodiscard]] std::string StatusCell(const SPolicyGroup& group, COLORREF& colour, const CTradeCalendar* calendar,
                                     bool greyOutdated);

// A data row's cell; format is a Qt alignment.
[[nodiscard]] std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, int& format,
                                   const CTradeCalendar* calendar);

// What column 0 draws: "无组号", "! %u" (red, the restricted-submission mark) or "%u".
[[nodiscard]] std::string GroupNoMark(const SPolicyGroup& group, COLORREF& colour);

// The sort key of a group for a column; context is the calendar (may be null).
[[nodiscard]] sell_rows::SSortKey SortKey(const SPolicyGroup& group, int column, const void* context);

}  // namespace prepared_sell
