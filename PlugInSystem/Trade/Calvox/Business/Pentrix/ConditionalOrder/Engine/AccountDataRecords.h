#pragma once

// The account records the market-data client receives when it asks for the account's data:
// funds, holdings, today's trades, historical trades and delivery slips, built row by row from
// the answer tables of the refresh download. The records are a packed little-endian wire format
// shared with that program, so each is a fixed block of bytes written field by field at its
// offset; nothing here lays a struct over them.
#include "Business/Pentrix/ConditionalOrder/Engine/CAccountRecordList.h"
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTextTable;

inline constexpr std::size_t kTradeFundsItemSize = 123;
inline constexpr std::size_t kTradeHoldItemSize = 126;
inline constexpr std::size_t kTradeDealItemSize = 232;
inline constexpr std::size_t kTradeDealHisItemSize = 251;
inline constexpr std::size_t kTradeDeliveryItemSize = 261;

using STradeFundsItem = std::array<BYTE, kTradeFundsItemSize>;
using STradeHoldItem = std::array<BYTE, kTradeHoldItemSize>;
using STradeDealItem = std::array<BYTE, kTradeDealItemSize>;
using STradeDealHisItem = std::array<BYTE, kTradeDealHisItemSize>;
using STradeDeliveryItem = std::array<BYTE, kTradeDeliveryItemSize>;

// The heads of the packets that carry the lists: funds and delivery slips count their records
// at 24, holdings and trades carry the account too and count at 32.
inline constexpr std::size_t kShortDataHeadSize = 28;
inline constexpr std::size_t kAccountDataHeadSize = 36;

using CTradeFundsList = CAccountRecordList<STradeFundsItem, kShortDataHeadSize>;
using CTradeHoldList = CAccountRecordList<STradeHoldItem, kAccountDataHeadSize>;
using CTradeDealList = CAccountRecordList<STradeDealItem, kAccountDataHeadSize>;
using CTradeDealHisList = CAccountRecordList<STradeDealHisItem, kAccountDataHeadSize>;
using CTradeDeliveryList = CAccountRecordList<STradeDeliveryItem, kShortDataHeadSize>;

// The fields of a today's trade that link it to the conditional order that placed it.
namespace trade_deal_field {
inline constexpr std::size_t kOrderSno = 18;        // i32
inline constexpr std::size_t kOrderId = 22;         // text of 10 and its terminator
inline constexpr std::size_t kSignalId = 198;       // i64
inline constexpr std::size_t kSignalGroupId = 206;  // i64
inline constexpr std::size_t kSignalType = 214;     // u16, the group's K-line period
}  // namespace trade_deal_field

// The suffix the counter's code table gives a security (code, market), appended to its name.
using StockNameSuffix = std::function<std::string(const std::string& code, const std::string& market)>;

// A decimal text times 10,000, truncated toward zero, computed on the digits themselves so that
// "0.29" gives 2900 (a double would give 2899). Leading blanks and a sign are read; the number
// ends at the first other character; a value beyond 64 bits is held at the nearest bound.
[[nodiscard]] std::int64_t ScaledDecimal(std::string_view text);

// One record per qualifying data row, in row order; a missing table gives none. Funds and
// holdings take only rows of money type "0".
[[nodiscard]] CTradeFundsList BuildFundsItems(const CTextTable* table);
[[nodiscard]] CTradeHoldList BuildHoldItems(const CTextTable* table, const StockNameSuffix& suffix);
[[nodiscard]] CTradeDealList BuildDealItems(const CTextTable* table, const StockNameSuffix& suffix);
[[nodiscard]] CTradeDealHisList BuildDealHisItems(const CTextTable* table, const StockNameSuffix& suffix);
[[nodiscard]] CTradeDeliveryList BuildDeliveryItems(const CTextTable* table, const StockNameSuffix& suffix);

// What links a trade to its conditional order: the server's execution records by order id
// (136 bytes each), its policy status records (198 bytes each), and the K-line period of a
// stored group (group id, trade date; 0 when there is no such group).
struct SDealSignalSources {
    const std::map<std::string, std::array<BYTE, 136>>* execRecords = nullptr;
    const std::map<std::pair<WORD, std::int32_t>, std::array<BYTE, 198>>* statuses = nullptr;
    std::function<WORD(std::int32_t groupId, DWORD tradeDate)> groupPeriod;
};

// Fills the signal id, signal group id and period of each trade record from the execution record
// of its order id, or, when that names no complete pair of ids, from the first status record of
// the same order (by order number or order id) that has a signal and a traded quantity.
void FillDealSignals(std::span<STradeDealItem> items, const SDealSignalSources& sources);

// Whether the lists' builders may read number cells with the byte shuffle of SSSE3 and SSE4.1
// where the processor has them (the default); false reads them as every processor can. Both
// write the same bytes, which the tests compare.
void AllowShuffledNumberCells(bool allowed) noexcept;

// From how many rows on a list without the money-type filter is built by two threads at once,
// the calling one and the split worker: 32,768 unless set, 0 or less setting that again. The tests
// set fewer, to build short lists that way.
void SetSplitListRows(int rows) noexcept;

// BuildDealItems and FillDealSignals in one: each block of records is linked while it is still in
// the cache of the core that wrote it. The suffix and the group periods are asked on the calling
// thread only.
[[nodiscard]] CTradeDealList BuildLinkedDealItems(const CTextTable* table, const StockNameSuffix& suffix,
                                                  const SDealSignalSources& sources);
