#pragma once

// The conditional-order server's head of a group, which the add-group request sends before the
// group's policy records and the group list answers (its first 125 bytes) carry back with the
// server's creation date and time filled in.
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kTavroPolicyGroupItemSize = 145;

namespace tavro_group_field {
inline constexpr RecordField<std::int64_t> kSignalGroupId{0};
inline constexpr RecordField<DWORD> kTradeDate{8};
inline constexpr RecordField<std::int32_t> kGroupId{12};
inline constexpr RecordField<std::int64_t> kFundAccount{16};
inline constexpr RecordTextField kBranch{24, 5};
inline constexpr RecordField<BYTE> kSignalType{29};
inline constexpr RecordField<BYTE> kIsBuy{30};
inline constexpr RecordField<DWORD> kTimeBegin{31};
inline constexpr RecordField<DWORD> kTimeEnd{35};
inline constexpr RecordField<std::int64_t> kFunds{39};
inline constexpr RecordField<BYTE> kMarket{47};
inline constexpr RecordTextField kStockCode{48, 9};
inline constexpr RecordField<std::int64_t> kSellQty{57};
inline constexpr RecordField<std::int64_t> kBuyCostPrice{65};
inline constexpr RecordField<DWORD> kBuyDate{73};
inline constexpr RecordField<std::int64_t> kBaseRangeHighPrice{77};
inline constexpr RecordField<float> kCompletionPercent{85};
inline constexpr RecordField<DWORD> kCreateDate{89};
inline constexpr RecordField<DWORD> kCreateTime{93};
inline constexpr RecordField<BYTE> kMaxOrderFailedCount{97};
inline constexpr RecordField<WORD> kIsRepo{98};
inline constexpr std::size_t kListedPart = 125;  // what the group list carries of the head
inline constexpr RecordField<DWORD> kRecordCount{125};
inline constexpr RecordField<DWORD> kWithdraw{129};
}  // namespace tavro_group_field
static_assert(tavro_group_field::kWithdraw.offset + 4 + 12 == kTavroPolicyGroupItemSize, "12 reserved bytes end it");

struct STavroPolicyGroupItem {
    std::int64_t signalGroupId = 0;
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;
    std::int64_t fundAccount = 0;
    std::string branch;  // four characters
    BYTE signalType = 0;
    BYTE isBuy = 0;
    DWORD timeBegin = 0;
    DWORD timeEnd = 0;
    std::int64_t funds = 0;  // x10000 as the windows hand it over
    BYTE market = 0;         // sell stock groups only, as the rest of the security part
    std::string stockCode;
    std::int64_t sellQty = 0;
    std::int64_t buyCostPrice = 0;
    DWORD buyDate = 0;
    std::int64_t baseRangeHighPrice = 0;
    float completionPercent = 0;  // 95.0 for buy groups
    DWORD createDate = 0;         // filled in by the server
    DWORD createTime = 0;
    BYTE maxOrderFailedCount = 0;
    WORD isRepo = 0;
    DWORD recordCount = 0;  // policy records that follow
    DWORD withdraw = 0;

    bool operator==(const STavroPolicyGroupItem&) const = default;
};

void WriteTavroPolicyGroupItem(const STavroPolicyGroupItem& item, std::span<BYTE, kTavroPolicyGroupItemSize> out);
// Reads the fields that lie inside in: the group list hands only the first 125 bytes, whose
// record count and withdraw flag then read as 0. False when in is shorter than that.
[[nodiscard]] bool ReadTavroPolicyGroupItem(std::span<const BYTE> in, STavroPolicyGroupItem& out);
