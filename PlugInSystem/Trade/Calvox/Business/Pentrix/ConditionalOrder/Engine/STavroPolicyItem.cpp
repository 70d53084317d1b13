/*
 * Turns a conditional-order policy into its record bytes and back. The write side builds the head
 * in layers: a zeroed array, then the texts, the order's fields, and last the policy's own fields,
 * so a caller can redo one layer of a head it reuses. Block count and option length are not part
 * of a built head; they are set once the head stands in front of its blocks. The read side checks
 * the counts against the same limits and against the bytes given before it changes the item.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>

namespace {

constexpr BYTE kMarker94Value = 9;
constexpr BYTE kMarkedClassValue = 18;

// A head text read into the item's own string, which keeps its buffer: ASCII (as ids, codes and
// markets are) is copied straight from the field, anything else converted as GetRecordText does.
// The copy empties the string and appends: a text this short then goes straight into the
// string's own room, where assign takes the general replace, several times slower.
void ReadHeadText(std::span<const BYTE> head, RecordTextField field, std::string& out)
{
    using namespace tavro_policy_field;
    const std::string_view text = RecordTextView(head.subspan(field.offset, field.size), out);
    // A view that starts at out's own buffer is text already converted into out; clearing out then
    // would wipe it.
    if (text.data() != out.data()) {
        out.clear();
        out.append(text);
    }
}

// Shared by both writers and the reader, so a record refused for its counts on one side is refused
// on the other. Both limits are inclusive: 50 blocks and 51,200 bytes pass, 51 blocks or 51,201
// bytes do not.
bool IsWithinLimits(WORD blockCount, std::size_t optionBytes)
{
    using namespace tavro_policy_field;
    return blockCount >= 1 && blockCount <= kMaxPolicyOptionBlocks && optionBytes <= kMaxPolicyOptionBytes;
}

// A written head's block count and option length.
void SetBlockCounts(std::span<BYTE> head, WORD blockCount, std::size_t optionBytes)
{
    using namespace tavro_policy_field;
    SetField(head, kBlockCount, blockCount);
    // The cast loses nothing, as both callers have checked the length against 51,200 first.
    SetField(head, kOptionLength, static_cast<DWORD>(optionBytes));
}

}  // namespace

WORD PolicyIdTimes100(WORD policyId)
{
    using namespace tavro_policy_field;
    // The cast keeps the low 16 bits. Ids up to 655 come out whole (65,500); from 656 on the
    // product wraps (65,600 becomes 64).
    return static_cast<WORD>(policyId * 100u);
}

BYTE PolicyClassMarker(WORD policyClass)
{
    using namespace tavro_policy_field;
    // Buy (10) and reverse repo (150) get 0 through the default, as does a class not listed here;
    // a new class that needs the marker must be given a case.
    switch (policyClass) {
    case 40:
    case 50:
    case 80:
    case 90:
    case 110:
    case 120:
    case 130:
    case 140: return kMarkedClassValue;
    default: return 0;
    }
}

TavroPolicyHead WriteTavroPolicyHead(const STavroPolicyItem& item)
{
    using namespace tavro_policy_field;
    // The zero fill matters: bytes 77 to 84, 96 to 103 and 108 to 119 belong to no field set here,
    // and the block count and option length stay 0 until AppendTavroPolicyRecord sets them.
    TavroPolicyHead bytes{};
    SetTavroPolicyTexts(bytes, item.secuid, item.stockCode, item.marketText);
    SetTavroPolicyFields(bytes, item);
    return bytes;
}

void SetTavroPolicyTexts(TavroPolicyHead& bytes, std::string_view secuid, std::string_view stockCode,
                         std::string_view marketText)
{
    using namespace tavro_policy_field;
    const std::span<BYTE> head(bytes);
    SetTextField(head, kSecuid, secuid);
    SetTextField(head, kStockCode, stockCode);
    SetTextField(head, kMarketText, marketText);
}

void SetTavroPolicyFields(TavroPolicyHead& bytes, const STavroPolicyItem& item)
{
    using namespace tavro_policy_field;
    const std::span<BYTE> head(bytes);
    SetField(head, kSignalId, item.signalId);
    SetField(head, kSignalGroupId, item.signalGroupId);
    SetField(head, kTradeDate, item.tradeDate);
    SetField(head, kGroupId, item.groupId);
    SetField(head, kIsBuy, item.isBuy);
    SetField(head, kTimeBegin, item.timeBegin);
    SetField(head, kTimeEnd, item.timeEnd);
    SetField(head, kMarket, item.market);
    SetField(head, kQty, item.qty);
    SetField(head, kRefPrice, item.refPrice);
    SetField(head, kMarker94, kMarker94Value);
    // Goes through the same function that callers use to change a head's policy, so the id and
    // class cannot be written without the values derived from them.
    SetTavroPolicyOfHead(bytes, item.policyId, item.category, item.notDue, item.policyClass);
}

// Rewrites each derived value along with its source, so a head reused for the next policy keeps
// nothing of the last one: id 120 with class 40 gives 12,000 and marker 18, and class 10 after it
// puts the marker back to 0.
void SetTavroPolicyOfHead(std::span<BYTE, kTavroPolicyItemHeadSize> head, WORD policyId, BYTE category, BYTE notDue,
                          WORD policyClass)
{
    using namespace tavro_policy_field;
    SetField(head, kPolicyId, policyId);
    SetField(head, kCategory, category);
    SetField(head, kPolicyIdX100, PolicyIdTimes100(policyId));
    SetField(head, kNotDue, notDue);
    SetField(head, kPolicyClass, policyClass);
    SetField(head, kMarker95, PolicyClassMarker(policyClass));
}

bool AppendTavroPolicyItem(const STavroPolicyItem& item, std::vector<BYTE>& out)
{
    using namespace tavro_policy_field;
    return AppendTavroPolicyRecord(WriteTavroPolicyHead(item), item.blockCount, item.options, out);
}

bool AppendTavroPolicyRecord(const TavroPolicyHead& head, WORD blockCount, std::span<const BYTE> options,
                             std::vector<BYTE>& out)
{
    using namespace tavro_policy_field;
    // Checked before the first insertion, so a refused record leaves out as it was.
    if (!IsWithinLimits(blockCount, options.size()))
        return false;
    // Kept as an index because the insertion may move the vector's buffer; the span for the counts
    // is likewise taken only afterwards.
    const std::size_t start = out.size();
    out.insert(out.end(), head.begin(), head.end());
    // Set in out and not in head, which is const and may serve several records.
    SetBlockCounts(std::span(out).subspan(start, kTavroPolicyItemHeadSize), blockCount, options.size());
    // options must not view out itself: inserting the head may already have moved those bytes.
    out.insert(out.end(), options.begin(), options.end());
    return true;
}

std::vector<BYTE> CopyTavroPolicyRecord(std::span<const BYTE> written, WORD blockCount)
{
    using namespace tavro_policy_field;
    // The size test comes first, since the unsigned subtraction would wrap for fewer than 120
    // bytes and give a huge length.
    if (written.size() < kTavroPolicyItemHeadSize ||
        !IsWithinLimits(blockCount, written.size() - kTavroPolicyItemHeadSize))
        return {};
    // The counts go into the copy: the copy never reads bytes just stored a few at a time.
    std::vector<BYTE> record(written.begin(), written.end());
    // The option length is whatever follows the head: 320 bytes written give 200.
    SetBlockCounts(record, blockCount, written.size() - kTavroPolicyItemHeadSize);
    return record;
}

// On false, out is untouched and consumed is 0. The id x 100 and the two markers are neither read
// nor compared, as writing derives them again.
bool ReadTavroPolicyItem(std::span<const BYTE> in, STavroPolicyItem& out, std::size_t& consumed)
{
    using namespace tavro_policy_field;
    consumed = 0;
    if (in.size() < kTavroPolicyItemHeadSize)
        return false;
    const WORD blockCount = GetField(in, kBlockCount);
    const DWORD optionBytes = GetField(in, kOptionLength);
    // Comparing what is left after the head, which the first test makes at least 0, avoids adding
    // an unchecked length from the input to the head size.
    if (!IsWithinLimits(blockCount, optionBytes) || in.size() - kTavroPolicyItemHeadSize < optionBytes)
        return false;
    // Nothing below fails: out is written in place.
    out.signalId = GetField(in, kSignalId);
    out.signalGroupId = GetField(in, kSignalGroupId);
    out.tradeDate = GetField(in, kTradeDate);
    out.groupId = GetField(in, kGroupId);
    out.isBuy = GetField(in, kIsBuy);
    out.policyId = GetField(in, kPolicyId);
    out.timeBegin = GetField(in, kTimeBegin);
    out.timeEnd = GetField(in, kTimeEnd);
    out.category = GetField(in, kCategory);
    ReadHeadText(in, kSecuid, out.secuid);
    out.market = GetField(in, kMarket);
    ReadHeadText(in, kStockCode, out.stockCode);
    out.qty = GetField(in, kQty);
    out.refPrice = GetField(in, kRefPrice);
    out.notDue = GetField(in, kNotDue);
    out.policyClass = GetField(in, kPolicyClass);
    out.blockCount = blockCount;
    ReadHeadText(in, kMarketText, out.marketText);
    const auto options = in.subspan(kTavroPolicyItemHeadSize, optionBytes);
    out.options.assign(options.begin(), options.end());
    // Bytes after the record are left alone, so a caller can step through a run of records by this
    // length: 200 option bytes give 320.
    consumed = kTavroPolicyItemHeadSize + optionBytes;
    return true;
}
