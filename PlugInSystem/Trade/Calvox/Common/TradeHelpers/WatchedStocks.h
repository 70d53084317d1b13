#pragma once

// The watched-stock list the trading server keeps (kinds 7001 and 7002) as every holdings list
// shows it: the marks of its link cells, whether a holding is watched, and which watched stocks
// are no longer held (dropped from the list in one update).
#include "Common/Records/SListColItem.h"
#include "Common/ReqData/STradeStockInterestItem.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;

inline constexpr const char* kWatchField = "stkInterest";
inline constexpr const char* kWatchedMark = "☆";
inline constexpr const char* kUnwatchedMark = "＋";
// The update's flag: 0 adds the items, 1 removes them.
inline constexpr BYTE kWatchFlagAdd = 0;
inline constexpr BYTE kWatchFlagRemove = 1;

// Puts the watch column ("关注", 50 pixels at 96 dpi, centred) in front of a holdings list's
// columns, unless they have one.
void InsertWatchColumn(std::vector<SListColItem>& columns);

// Exactly this market text and code.
[[nodiscard]] bool IsWatched(std::span<const STradeStockInterestItem> watched, std::string_view market,
                             std::string_view code);
// Watched stocks that match no holding of the table (market and code).
[[nodiscard]] std::vector<STradeStockInterestItem> UnheldWatchedStocks(std::span<const STradeStockInterestItem> watched,
                                                                       const CTextTable& table);

// A watched-list update's answer (kind 7002): none when the server did it (int32 0 at byte 0,
// or too short to say otherwise), else the refusal's text (code page, from byte 20, up to its
// terminator; empty when the answer carries none).
[[nodiscard]] std::optional<std::string> WatchUpdateRefusal(std::span<const BYTE> data);
