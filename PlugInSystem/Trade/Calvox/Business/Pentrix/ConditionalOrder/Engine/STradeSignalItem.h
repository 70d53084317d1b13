#pragma once

// One conditional order as groups, group files and the windows keep it: 8,620 bytes, held as
// they are read so that every byte the client does not name survives a round trip. The bytes
// from 108 on are read by direction and kind: a buy order, a stock sell order with its seven
// condition tables, or a treasury reverse-repo order.
#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyStatus.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t kTradeSignalItemSize = 8620;

// The order's state on the server.
enum class EServerState : DWORD { Cancelled = 40, Waiting = 50, Executing = 60, Stopping = 70 };

enum class EPositionType : BYTE { Unset = 0, First = 1, Second = 2, Third = 3, RiseAdd = 200 };

namespace signal_item_field {
inline constexpr RecordField<DWORD> kTradeDate{0};
inline constexpr RecordField<std::int32_t> kGroupId{4};
inline constexpr RecordField<DWORD> kItemNo{8};  // a 16-bit value: the buy order's policy id
inline constexpr RecordField<std::int64_t> kSignalId{12};
inline constexpr RecordField<std::int64_t> kSignalGroupId{20};
inline constexpr RecordField<WORD> kHoldType{28};  // K-line period
inline constexpr RecordField<WORD> kItemFlags{30};
inline constexpr RecordField<DWORD> kServerState{32};  // EServerState
inline constexpr RecordField<std::int64_t> kServerTradedQty{36};
inline constexpr RecordField<std::int64_t> kServerTradedAmount{44};
inline constexpr RecordTextField kSecuid{52, 21};
inline constexpr RecordTextField kMarket{73, 5};  // its first byte is the market
inline constexpr RecordTextField kStockCode{78, 9};
inline constexpr RecordTextField kStockName{87, 9};
inline constexpr RecordField<DWORD> kTimeBegin{96};
inline constexpr RecordField<DWORD> kTimeEnd{100};
inline constexpr RecordField<DWORD> kIsBuy{104};
inline constexpr std::size_t kVariantPart = 108;
// Trailer
inline constexpr RecordField<WORD> kDependPolicyId{8604};
inline constexpr RecordField<BYTE> kPositionType{8606};  // EPositionType
inline constexpr RecordField<BYTE> kItemKind{8607};      // 0 stock, 1 reverse repo
inline constexpr WORD kServerMark = 0x0001;              // in kItemFlags: rebuilt from or merged with server data
}  // namespace signal_item_field
static_assert(signal_item_field::kItemKind.offset + 1 + 12 == kTradeSignalItemSize, "12 reserved bytes end the order");

namespace buy_field {
inline constexpr RecordField<std::int64_t> kOrderAmount{108};  // price x quantity, x10000
inline constexpr RecordField<std::int64_t> kOrderQty{116};
inline constexpr RecordField<std::int64_t> kOrderPrice{124};
inline constexpr RecordField<WORD> kBuyPolicyId{132};
inline constexpr RecordField<std::int64_t> kPreClose{134};
inline constexpr std::size_t kStatus = 142;
inline constexpr RecordField<std::int64_t> kRangeLowPrice{346};  // rise-add only
inline constexpr RecordField<std::int64_t> kRangeHighPrice{354};
inline constexpr RecordField<BYTE> kPriceFloatDir{362};  // 0 add, 1 subtract
inline constexpr RecordField<std::int64_t> kPriceFloat{363};
inline constexpr std::size_t kPartSize = 263;  // 108 to 370
}  // namespace buy_field
static_assert(buy_field::kStatus + kPolicyStatusSize + 16 == buy_field::kRangeLowPrice.offset);
static_assert(buy_field::kPriceFloat.offset + 8 == signal_item_field::kVariantPart + buy_field::kPartSize);

namespace stock_sell_field {
inline constexpr RecordField<std::int64_t> kSellQty{108};
inline constexpr RecordField<std::int64_t> kBuyCostPrice{116};
inline constexpr RecordField<DWORD> kBuyDate{124};
inline constexpr RecordField<DWORD> kBuyTime{128};
inline constexpr RecordField<std::int64_t> kBaseRangeHighPrice{132};
inline constexpr RecordField<std::int64_t> kPreClose{140};
inline constexpr RecordField<DWORD> kBuyTimeHhmmss{148};
inline constexpr std::size_t kCondCounts = 152;  // four bytes of two nibbles
inline constexpr std::size_t kOrderMethods = 156;
inline constexpr RecordField<BYTE> kPriceRangeLimit{8204};  // set when a server record carried the range
inline constexpr RecordField<std::int32_t> kPriceRangeLowRate{8205};
inline constexpr RecordField<std::int32_t> kPriceRangeHighRate{8209};
inline constexpr RecordField<DWORD> kPriceRangeTime{8213};
inline constexpr RecordField<BYTE> kPriceRangeScope{8217};  // 1 every condition, 2 those flagged
}  // namespace stock_sell_field
static_assert(stock_sell_field::kPriceRangeTime.offset + 4 + 387 == signal_item_field::kDependPolicyId.offset);
static_assert(stock_sell_field::kPriceRangeScope.offset == stock_sell_field::kPriceRangeTime.offset + 4);

namespace repo_field {
inline constexpr RecordField<std::int64_t> kSellQty{108};  // lots of 100 yuan
inline constexpr RecordField<std::int64_t> kSellPrice{116};
inline constexpr RecordField<WORD> kRepoPolicyId{124};
inline constexpr std::size_t kStatus = 126;
}  // namespace repo_field

class STradeSignalItem : public CRecordFields<STradeSignalItem> {
public:
    STradeSignalItem() = default;  // all zero, as every order starts
    // An order of a file, its bytes copied once (no zero-fill first).
    explicit STradeSignalItem(std::span<const BYTE, kTradeSignalItemSize> bytes);

    [[nodiscard]] std::span<const BYTE, kTradeSignalItemSize> Bytes() const { return m_bytes; }
    [[nodiscard]] std::span<BYTE, kTradeSignalItemSize> MutableBytes() { return m_bytes; }
    // False when fewer than 8,620 bytes are given.
    [[nodiscard]] bool Read(std::span<const BYTE> in);

    [[nodiscard]] bool IsBuy() const { return Get(signal_item_field::kIsBuy) != 0; }
    [[nodiscard]] bool IsRepo() const { return Get(signal_item_field::kItemKind) == 1; }
    [[nodiscard]] bool IsStockSell() const { return !IsBuy() && !IsRepo(); }
    [[nodiscard]] WORD ItemNo() const { return static_cast<WORD>(Get(signal_item_field::kItemNo)); }
    [[nodiscard]] bool IsServerMarked() const
    {
        return (Get(signal_item_field::kItemFlags) & signal_item_field::kServerMark) != 0;
    }
    [[nodiscard]] char MarketByte() const { return static_cast<char>(m_bytes[signal_item_field::kMarket.offset]); }
    // An unset position counts as a first position: orders stored before positions existed
    // hold 0 there.
    [[nodiscard]] EPositionType PositionType() const;

    // Buy and reverse-repo orders.
    [[nodiscard]] SPolicyStatus BuyStatus() const;
    void SetBuyStatus(const SPolicyStatus& status);
    [[nodiscard]] SPolicyStatus RepoStatus() const;
    void SetRepoStatus(const SPolicyStatus& status);

    // Stock sell orders: the number of entries in use at the start of a table, 0..5 (a
    // damaged nibble above 5 counts as 5, so no entry past the table is ever reached).
    [[nodiscard]] int CondCount(ESellCondition condition) const
    {
        return std::min(RawCondCount(condition), kCondEntriesPerTable);
    }
    [[nodiscard]] int RawCondCount(ESellCondition condition) const
    {
        const auto& table = SellConditionTable(condition);
        const BYTE counts = m_bytes[table.countByte];
        return table.highNibble ? counts >> 4 : counts & 0x0F;
    }
    // Refuses a count outside 0..5.
    bool SetCondCount(ESellCondition condition, int count);
    // An index outside 0..4 gives a view of no bytes: it reads zeros and writes nothing.
    [[nodiscard]] CSellConditionEntry Entry(ESellCondition condition, int index);
    [[nodiscard]] CConstSellConditionEntry Entry(ESellCondition condition, int index) const
    {
        return {EntryBytes(condition, index), condition};
    }

    // The entry a server policy id names: among the entries in use of its condition the first
    // whose id equals it, else (extended fall-back only, whose re-posted entries move on within
    // their slot) the first of the same slot. Nothing for an id outside 99..791.
    [[nodiscard]] std::optional<int> FindEntryIndex(WORD policyId) const;

    bool operator==(const STradeSignalItem&) const = default;

private:
    [[nodiscard]] std::span<const BYTE> EntryBytes(ESellCondition condition, int index) const
    {
        if (index < 0 || index >= kCondEntriesPerTable)
            return {};
        const auto& table = SellConditionTable(condition);
        return Bytes().subspan(table.offset + static_cast<std::size_t>(index) * table.entrySize, table.entrySize);
    }

    std::array<BYTE, kTradeSignalItemSize> m_bytes{};
};
