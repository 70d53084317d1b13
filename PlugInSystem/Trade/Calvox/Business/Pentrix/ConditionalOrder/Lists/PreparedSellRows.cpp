#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Platform/AsciiCase.h"
#include "Platform/Check.h"

#include <Qt>

#include <algorithm>
#include <bit>
#include <limits>

namespace head = policy_group_field;

namespace prepared_sell {

bool IsListed(const SPolicyGroup& group, const SManagerFilter& filter, bool abnormalOnly,
              const CTradeCalendar& calendar)
{
    if (!IsPolicyGroupValid(&group) || !group.IsLive() || group.Get(head::kGroupNo) == -1 || group.IsBuy())
        return false;
    if (filter.period != 4 && group.Get(head::kSignalType) != filter.period)
        return false;
    std::string ignored;
    if (abnormalOnly && !CPolicyGroupManager::GetAbnormalStopText(&group, ignored))
        return false;
    const DWORD date = group.Get(head::kTradeDate);
    if (filter.history)
        return date == filter.historyDate;
    return date == calendar.Clock().Date() || date >= calendar.GetSubmitTradeDate(KindOf(group));
}

std::int64_t OrderQuantity(const SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group))
        return 0;
    if (KindOf(group) == EGroupKind::Repo)
        return CPolicyGroupManager::GetMaxItemValue(group);
    return group.Item(0)->Get(stock_sell_field::kSellQty);
}

std::string GroupNoMark(const SPolicyGroup& group, COLORREF& colour)
{
    colour = kStatusBlack;
    const auto number = static_cast<std::uint32_t>(group.Get(head::kGroupNo));
    if (number > 9999)
        return "无组号";
    const SPolicyGroup* pointer = &group;
    if (PolicyGroupHasWarning(&pointer)) {
        colour = kStatusRed;
        return FormatText("! %u", number);
    }
    return FormatText("%u", number);
}

std::string StatusCell(const SPolicyGroup& group, COLORREF& colour, const CTradeCalendar* calendar, bool greyOutdated)
{
    const STradeSignalItem& first = *group.Item(0);
    const std::string status = GetSellGroupStatusText(&group, colour, true, calendar);
    const DWORD begin = first.Get(signal_item_field::kTimeBegin);
    const DWORD end = first.Get(signal_item_field::kTimeEnd);
    const bool mixed = std::ranges::any_of(group.Items(), [](const auto& i) { return i.IsServerMarked(); }) &&
                       !std::ranges::all_of(group.Items(), [](const auto& i) { return i.IsServerMarked(); });
    if (FindUnsubmittedChange(&group) || mixed)
        colour = kStatusRed;
    if (greyOutdated && IsPolicyGroupOutdated(&group, calendar))
        colour = kStatusGrey;
    return FormatText("%s（%d:%02d-%d:%02d）", status.c_str(), static_cast<int>(begin / 10000),
                      static_cast<int>(begin / 100 % 100), static_cast<int>(end / 10000),
                      static_cast<int>(end / 100 % 100));
}

std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, int& format,
                     const CTradeCalendar* calendar)
{
    colour = kStatusBlack;
    format = Qt::AlignRight;
    const STradeSignalItem& first = *group.Item(0);
    switch (column) {
    case kGroupNoCol: return FormatText("%u", static_cast<std::uint32_t>(group.Get(head::kGroupNo)));
    case kSecurityCol: format = Qt::AlignLeft; return GetGroupStockListText(&group, false, false);
    case kQuantityCol: return FormatText("%lld", static_cast<long long>(OrderQuantity(group)));
    case kStatusCol: format = Qt::AlignLeft; return StatusCell(group, colour, calendar, true);
    case kExtFallbackCol: {
        format = Qt::AlignLeft;
        std::string text = GetExtFallbackRestrictionText(&group, colour, calendar);
        if (KindOf(group) == EGroupKind::Stock && IsPolicyGroupOutdated(&group, calendar))
            colour = kStatusGrey;
        return text;
    }
    case kDateCol: {
        const DWORD date = first.Get(signal_item_field::kTradeDate);
        return FormatText("%d/%02d/%02d", static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                          static_cast<int>(date % 100));
    }
    default: return {};
    }
}

sell_rows::SSortKey SortKey(const SPolicyGroup& group, int column, const void* context)
{
    using sell_rows::FirstCode;
    using sell_rows::Number;
    using sell_rows::SKeyPart;
    using sell_rows::Text;
    if (column == kExtFallbackCol)
        return sell_rows::ExtFallbackSortKey(group);
    const auto* calendar = static_cast<const CTradeCalendar*>(context);
    const SKeyPart number = Number(static_cast<std::uint32_t>(group.Get(head::kGroupNo)));
    const STradeSignalItem& first = *group.Item(0);
    switch (column) {
    case kGroupNoCol: return {0, {number, Text(FirstCode(group))}};
    case kSecurityCol: return {0, {Text(FirstCode(group)), number}};
    case kQuantityCol: return {0, {Number(OrderQuantity(group)), Text(FirstCode(group)), number}};
    case kStatusCol: {
        COLORREF ignored = 0;
        return {0,
                {Text(GetSellGroupStatusText(&group, ignored, true, calendar)),
                 Number(first.Get(signal_item_field::kTimeBegin)), Number(first.Get(signal_item_field::kTimeEnd)),
                 number}};
    }
    case kDateCol: return {0, {Number(group.Get(head::kTradeDate)), Text(FirstCode(group)), number}};
    default: return {};
    }
}

}  // namespace prepared_sell

namespace sell_rows {

namespace {

// What the sort moves about: a row's rank and one word per key part laid out so that plain
// unsigned comparisons, part by part, order the rows in the sort's direction, beside the row's
// place. Comparing two rows then reads the small block where the sort holds them.
struct SSortRow {
    std::array<std::uint64_t, SKeyParts::kCapacity> words;
    int rank;
    std::uint32_t row;
};

// A number's word: the sign bit flipped, so that unsigned order is signed order, and every bit
// flipped for a descending sort.
std::uint64_t WordOf(std::int64_t value, bool ascending)
{
    const std::uint64_t word = static_cast<std::uint64_t>(value) ^ std::uint64_t{1} << 63;
    return ascending ? word : ~word;
}

// A part the key lacks takes the word of the smallest number.
SSortRow SortRowOf(const SSortKey& key, std::uint32_t row, bool ascending)
{
    const SKeyParts::SNumbers& numbers = key.parts.Numbers();
    SSortRow sortRow{{}, key.rank, row};
    for (std::size_t i = 0; i < SKeyParts::kCapacity; ++i)
        sortRow.words[i] =
            WordOf(i < numbers.count ? numbers.values[i] : std::numeric_limits<std::int64_t>::min(), ascending);
    return sortRow;
}

// A text part's word is its place among the distinct texts of that part in this sort: the texts
// are compared here, once, and not in every comparison of the sort.
void PlaceTexts(std::vector<SSortRow>& order, const std::vector<SSortKey>& keys, bool ascending)
{
    unsigned textParts = 0;  // the parts some key has as text
    for (const SSortKey& key : keys)
        textParts |= key.parts.Numbers().textParts;
    std::vector<std::uint32_t> withText;
    for (std::size_t part = 0; part < SKeyParts::kCapacity; ++part) {
        if ((textParts >> part & 1u) == 0)
            continue;
        withText.clear();
        for (std::uint32_t row = 0; row < keys.size(); ++row)
            if ((keys[row].parts.Numbers().textParts >> part & 1u) != 0)
                withText.push_back(row);
        const auto text = [&keys, part](std::uint32_t row) { return keys[row].parts.TextOf(part); };
        std::sort(withText.begin(), withText.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return text(a) < text(b); });
        std::int64_t place = 0;
        for (std::size_t i = 0; i < withText.size(); ++i) {
            if (i > 0 && text(withText[i]) != text(withText[i - 1]))
                ++place;
            order[withText[i]].words[part] = WordOf(place, ascending);
        }
    }
}

// The lines a sell group's keys read: the group's head, and of its first order the condition
// counts and the first extended fall-back entry (the unsubmitted-change check and the
// restriction). Keys are made for a thousand groups far apart in memory; asking for a group's
// lines some rows before its key is made lets those loads overlap instead of each key waiting
// on its own. The order's place is read from the head, so the head is asked for first.
constexpr std::size_t kHeadAhead = 16;
constexpr std::size_t kOrderAhead = 8;

void PrefetchHead(const SPolicyGroup& group)
{
    const auto* bytes = reinterpret_cast<const char*>(&group);
    for (std::size_t at = 0; at < sizeof(SPolicyGroup); at += 64)
        __builtin_prefetch(bytes + at);
}

void PrefetchFirstOrder(const SPolicyGroup& group)
{
    if (group.Items().empty())
        return;
    const BYTE* order = group.Items().front().Bytes().data();
    const SSellConditionTable& table = SellConditionTable(ESellCondition::ExtendedFallBack);
    __builtin_prefetch(order + table.countByte);
    __builtin_prefetch(order + table.offset);
    __builtin_prefetch(order + table.offset + 63);
}

// The rows as single numbers that order as SortPart's comparison does, when they fit in 64 bits:
// the rank's place among the rows' ranks, each part's word less the smallest of that part among
// the rows of the same rank (rows of two ranks never compare by their parts, and a part one rank
// lacks has the smallest word there), and the row's place, each given the bits its spread needs,
// one after another from the highest bits. A column's keys seldom need more than forty bits (a
// small count, a mode, a time, a group number), and a sort of plain numbers moves a fifth of the
// bytes and compares once. Empty when they do not fit, or for more than a few ranks.
std::vector<std::uint64_t> PackedRows(const std::vector<SSortRow>& order)
{
    constexpr std::size_t kMostRanks = 4;
    constexpr std::size_t kParts = SKeyParts::kCapacity;
    struct SRank {
        int rank = 0;
        std::array<std::uint64_t, kParts> low{};
        std::array<std::uint64_t, kParts> high{};
    };
    if (order.size() < 2)
        return {};
    std::array<SRank, kMostRanks> ranks{};
    std::size_t rankCount = 0;
    const auto rankOf = [&](int rank) -> std::size_t {
        for (std::size_t i = 0; i < rankCount; ++i)
            if (ranks[i].rank == rank)
                return i;
        return kMostRanks;
    };
    for (const SSortRow& row : order) {
        std::size_t at = rankOf(row.rank);
        if (at == kMostRanks) {
            if (rankCount == kMostRanks)
                return {};
            at = rankCount++;
            ranks[at].rank = row.rank;
            ranks[at].low = row.words;
            ranks[at].high = row.words;
        }
        for (std::size_t part = 0; part < kParts; ++part) {
            ranks[at].low[part] = std::min(ranks[at].low[part], row.words[part]);
            ranks[at].high[part] = std::max(ranks[at].high[part], row.words[part]);
        }
    }
    // The ranks in their order, so that a rank's place orders as the rank does.
    std::sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(rankCount),
              [](const SRank& a, const SRank& b) { return a.rank < b.rank; });
    const int rowBits = std::bit_width(order.size() - 1);
    const int rankBits = std::bit_width(rankCount - 1);
    int total = rowBits + rankBits;
    std::array<int, kParts> bits{};
    for (std::size_t part = 0; part < kParts; ++part) {
        for (std::size_t i = 0; i < rankCount; ++i)
            bits[part] =
                std::max(bits[part], static_cast<int>(std::bit_width(ranks[i].high[part] - ranks[i].low[part])));
        total += bits[part];
    }
    if (total > 64)
        return {};
    std::vector<std::uint64_t> packed;
    packed.reserve(order.size());
    for (const SSortRow& row : order) {
        const std::size_t at = rankOf(row.rank);
        std::uint64_t key = at;
        for (std::size_t part = 0; part < kParts; ++part)
            if (bits[part] > 0)
                key = key << bits[part] | (row.words[part] - ranks[at].low[part]);
        packed.push_back(key << rowBits | row.row);
    }
    return packed;
}

void SortPart(std::vector<const SPolicyGroup*>& rows, const SGroupGridSort& sort, KeyMaker key, const void* context)
{
    std::vector<SSortKey> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + kHeadAhead < rows.size())
            PrefetchHead(*rows[i + kHeadAhead]);
        if (i + kOrderAhead < rows.size())
            PrefetchFirstOrder(*rows[i + kOrderAhead]);
        keys.push_back(key(*rows[i], sort.column, context));
    }
    std::vector<SSortRow> order;
    order.reserve(rows.size());
    for (std::uint32_t row = 0; row < keys.size(); ++row)
        order.push_back(SortRowOf(keys[row], row, sort.ascending));
    PlaceTexts(order, keys, sort.ascending);
    std::vector<const SPolicyGroup*> sorted;
    sorted.reserve(rows.size());
    if (std::vector<std::uint64_t> packed = PackedRows(order); !packed.empty()) {
        std::sort(packed.begin(), packed.end());
        const std::uint64_t rowMask = (std::uint64_t{1} << std::bit_width(rows.size() - 1)) - 1;
        for (const std::uint64_t key : packed)
            sorted.push_back(rows[key & rowMask]);
        rows = std::move(sorted);
        return;
    }
    // Rows of equal keys keep their order: the row's place decides last, which sorts as a stable
    // sort would, without its merge buffer. (Keys of one column share a shape; keys that did not
    // would still sort in one consistent order.)
    std::sort(order.begin(), order.end(), [](const SSortRow& a, const SSortRow& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        for (std::size_t i = 0; i < SKeyParts::kCapacity; ++i)
            if (a.words[i] != b.words[i])
                return a.words[i] < b.words[i];
        return a.row < b.row;
    });
    for (const SSortRow& at : order)
        sorted.push_back(rows[at.row]);
    rows = std::move(sorted);
}

}  // namespace

SKeyParts::SKeyParts(std::initializer_list<SKeyPart> parts)
{
    // The key makers of this file and the submitted grid's give four parts at most.
    CALVOX_CHECK_X(parts.size() <= kCapacity, lcWindows, "a sort key with too many parts", {});
    for (const SKeyPart& part : parts) {
        if (m_numbers.count == kCapacity)
            break;
        if (part.isText) {
            m_numbers.textParts = static_cast<std::uint8_t>(m_numbers.textParts | 1u << m_numbers.count);
            m_numbers.values[m_numbers.count] = static_cast<std::int64_t>(m_texts.size() << 32 | part.text.size());
            m_texts += part.text;
        } else {
            m_numbers.values[m_numbers.count] = part.number;
        }
        ++m_numbers.count;
    }
}

std::string_view SKeyParts::TextOf(std::size_t part) const
{
    if ((m_numbers.textParts >> part & 1u) == 0)
        return {};
    const auto place = static_cast<std::uint64_t>(m_numbers.values[part]);
    return std::string_view(m_texts).substr(place >> 32, place & 0xFFFF'FFFFu);
}

SKeyPart Number(std::int64_t value)
{
    return {value, {}, false};
}

SKeyPart Text(std::string value)
{
    // Folded once here, so that a comparison is a plain byte compare (as LessNoCase orders).
    std::ranges::transform(value, value.begin(), [](char c) { return plat::UpperAscii(c); });
    return {0, std::move(value), true};
}

std::string FirstCode(const SPolicyGroup& group)
{
    return group.ItemCount() > 0 ? group.Item(0)->Text(signal_item_field::kStockCode) : std::string();
}

SSortKey ExtFallbackSortKey(const SPolicyGroup& group)
{
    const SKeyPart number = Number(static_cast<std::uint32_t>(group.Get(head::kGroupNo)));
    if (!IsPolicyGroupValid(&group) || KindOf(group) != EGroupKind::Stock)
        return {1, {number}};
    const auto [count, mode, time] = ExtFallbackKey(group);
    return {0, {Number(count), Number(mode), Number(time), number}};
}

bool SortByKeys(std::vector<const SPolicyGroup*>& rows, std::vector<bool>& selected, SGroupGridSort& sort, int column,
                int columnCount, bool toggle, KeyMaker key, const void* context)
{
    if (!ChooseSortColumn(sort, column, columnCount, toggle))
        return false;
    SortSelectedApart(rows, selected,
                      [&](std::vector<const SPolicyGroup*>& part) { SortPart(part, sort, key, context); });
    return true;
}

}  // namespace sell_rows
