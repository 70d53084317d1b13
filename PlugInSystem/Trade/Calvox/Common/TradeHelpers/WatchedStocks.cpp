/*
 * Compares watched stocks with a holdings table by exact market and code, reads the answer to a
 * watch update, and adds the watch column to a list. The functions share no state; each works only
 * on what it is given.
 */
#include "Common/TradeHelpers/WatchedStocks.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

std::string_view Text(const CTextTable& table, int row, const char* column)
{
    const char* value = table.GetValue(row, column);
    // A missing value becomes empty text, since a string_view must not be built from null.
    return value != nullptr ? value : "";
}

}  // namespace

bool IsWatched(std::span<const STradeStockInterestItem> watched, std::string_view market, std::string_view code)
{
    return std::any_of(watched.begin(), watched.end(), [&](const STradeStockInterestItem& item) {
        return item.Market() == market && item.Code() == code;
    });
}

std::vector<STradeStockInterestItem> UnheldWatchedStocks(std::span<const STradeStockInterestItem> watched,
                                                         const CTextTable& table)
{
    std::vector<STradeStockInterestItem> unheld;
    for (const STradeStockInterestItem& item : watched) {
        bool held = false;
        // Row 0 holds the column names. A table with no data rows therefore makes every watched
        // stock unheld.
        for (int row = 1; row < table.GetRowCount() && !held; ++row)
            held = Text(table, row, "market") == item.Market() && Text(table, row, "stkcode") == item.Code();
        if (!held)
            unheld.push_back(item);
    }
    return unheld;
}

std::optional<std::string> WatchUpdateRefusal(std::span<const BYTE> data)
{
    constexpr std::size_t kTextOffset = 20;
    if (data.size() < 4 || le::Get32(data.data()) == 0)
        return std::nullopt;
    // A non-zero result without text is still a refusal, so this returns an empty string, not
    // nullopt.
    if (data.size() <= kTextOffset)
        return std::string();
    const auto* start = reinterpret_cast<const char*>(data.data() + kTextOffset);
    // Bounded by the bytes left, as the text may lack a terminator: 24 bytes of data give at most
    // 4 characters.
    return std::string(start, ::strnlen(start, data.size() - kTextOffset));
}

void InsertWatchColumn(std::vector<SListColItem>& columns)
{
    constexpr int kWatchWidth = 50;
    constexpr int kFormatCentre = 2;
    if (std::any_of(columns.begin(), columns.end(), [](const SListColItem& c) { return c.key == kWatchField; }))
        return;
    SListColItem watch;
    watch.title = "关注";
    watch.key = kWatchField;
    watch.width = kWatchWidth;
    watch.format = kFormatCentre;
    columns.insert(columns.begin(), watch);
}
