#pragma once

// One policy as the conditional-order server takes it: a 120-byte head and the policy's option
// blocks. The head's option length, the policy id x 100 and the two marker bytes follow from the
// other fields and are written from them.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyOptionBytes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/RecordField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTavroPolicyItemHeadSize = 120;
// The server refuses more: a policy carries at most 50 blocks in at most 50 KiB.
inline constexpr std::size_t kMaxPolicyOptionBytes = 51200;
inline constexpr WORD kMaxPolicyOptionBlocks = 50;

namespace tavro_policy_field {
inline constexpr RecordField<std::int64_t> kSignalId{0};
inline constexpr RecordField<std::int64_t> kSignalGroupId{8};
inline constexpr RecordField<DWORD> kTradeDate{16};
inline constexpr RecordField<std::int32_t> kGroupId{20};
inline constexpr RecordField<BYTE> kIsBuy{24};
inline constexpr RecordField<WORD> kPolicyId{25};
inline constexpr RecordField<DWORD> kTimeBegin{27};
inline constexpr RecordField<DWORD> kTimeEnd{31};
inline constexpr RecordField<BYTE> kCategory{35};
inline constexpr RecordField<WORD> kPolicyIdX100{36};
inline constexpr RecordTextField kSecuid{38, 13};
inline constexpr RecordField<BYTE> kMarket{51};
inline constexpr RecordTextField kStockCode{52, 9};
inline constexpr RecordField<std::int64_t> kQty{61};
inline constexpr RecordField<std::int64_t> kRefPrice{69};
inline constexpr RecordField<BYTE> kNotDue{85};
inline constexpr RecordField<WORD> kPolicyClass{86};
inline constexpr RecordField<WORD> kBlockCount{88};
inline constexpr RecordField<DWORD> kOptionLength{90};
inline constexpr RecordField<BYTE> kMarker94{94};  // always 9
inline constexpr RecordField<BYTE> kMarker95{95};  // 18 for the classes below, else 0
inline constexpr RecordTextField kMarketText{104, 4};
}  // namespace tavro_policy_field
static_assert(tavro_policy_field::kMarketText.offset + 4 + 12 == kTavroPolicyItemHeadSize);

struct STavroPolicyItem {
    // Written out, so that a list of records made at once (std::vector(n)) sets each member as
    // it says below and leaves the option bytes' inline room unset, instead of zeroing it first.
    STavroPolicyItem() {}  // NOLINT(modernize-use-equals-default)

    std::int64_t signalId = 0;
    std::int64_t signalGroupId = 0;
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;
    BYTE isBuy = 0;
    WORD policyId = 0;
    DWORD timeBegin = 0;
    DWORD timeEnd = 0;
    BYTE category = 0;   // 30 for buy and reverse-repo orders
    std::string secuid;  // twelve characters
    BYTE market = 0;
    std::string stockCode;
    std::int64_t qty = 0;
    std::int64_t refPrice = 0;
    BYTE notDue = 0;       // sell conditions whose holding period ends after the trade date
    WORD policyClass = 0;  // 10 buy, 150 reverse repo
    WORD blockCount = 0;
    std::string marketText;      // three characters; buy and reverse-repo orders
    CPolicyOptionBytes options;  // the option blocks

    bool operator==(const STavroPolicyItem&) const = default;
};

// The policy id x 100 as the 16-bit field holds it (693 gives 3,764).
[[nodiscard]] WORD PolicyIdTimes100(WORD policyId);
[[nodiscard]] BYTE PolicyClassMarker(WORD policyClass);

// A record's head as written, but for its block count and option length, which go with the
// blocks appended after it. The records of one order share all of it but their policy's own
// fields: the head is written once and each record's policy set into it.
using TavroPolicyHead = std::array<BYTE, kTavroPolicyItemHeadSize>;
[[nodiscard]] TavroPolicyHead WriteTavroPolicyHead(const STavroPolicyItem& item);
// A head's three texts, the rest of it untouched: the orders of a group that share their texts
// share these bytes.
void SetTavroPolicyTexts(TavroPolicyHead& head, std::string_view secuid, std::string_view stockCode,
                         std::string_view marketText);
// A head's fields from the item but for its texts, which are left as they stand in head.
void SetTavroPolicyFields(TavroPolicyHead& head, const STavroPolicyItem& item);
// The policy's own fields of a head: its id (and the id x 100), category, due mark and class
// (and the class's marker).
void SetTavroPolicyOfHead(std::span<BYTE, kTavroPolicyItemHeadSize> head, WORD policyId, BYTE category, BYTE notDue,
                          WORD policyClass);

// Appends head and options; false (nothing appended) for no blocks, more than 50 blocks or
// more than 51,200 option bytes.
[[nodiscard]] bool AppendTavroPolicyItem(const STavroPolicyItem& item, std::vector<BYTE>& out);
// The same for a head whose blocks were written elsewhere (options, blockCount blocks), so a
// record is built without a copy of its blocks.
[[nodiscard]] bool AppendTavroPolicyRecord(const TavroPolicyHead& head, WORD blockCount, std::span<const BYTE> options,
                                           std::vector<BYTE>& out);
// A record written in one piece (a head, then blockCount blocks) as a record of its own, its
// block count and option length set in the copy; empty where AppendTavroPolicyRecord refuses.
[[nodiscard]] std::vector<BYTE> CopyTavroPolicyRecord(std::span<const BYTE> written, WORD blockCount);
// Reads one record from the start of in and gives its length (120 + option bytes); false for a
// cut record, no blocks, more than 50 blocks or more than 51,200 option bytes.
[[nodiscard]] bool ReadTavroPolicyItem(std::span<const BYTE> in, STavroPolicyItem& out, std::size_t& consumed);
