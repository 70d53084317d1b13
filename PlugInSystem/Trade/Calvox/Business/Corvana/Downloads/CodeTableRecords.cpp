/*
 * Converts between the byte layout of the code table messages and plain values.
 * WriteCodeTableRequest builds a request, ReadCodeTableAnswer checks an answer and exposes its
 * entries, and the CodeEntry functions pick fields out of one entry. Nothing here keeps state, and
 * entries are not copied out of the answer.
 */
#include "Business/Corvana/Downloads/CodeTableRecords.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// Request and answer share the market word and the kind, then part: offset 6 starts the values in
// a request but is the table flag in an answer.
constexpr std::size_t kMarketBytes = 4;
constexpr std::size_t kKindOffset = 4;
constexpr std::size_t kRequestValuesOffset = 6;
constexpr std::size_t kHasTableOffset = 6;
constexpr std::size_t kCountOffset = 9;
constexpr std::size_t kAnswerValuesOffset = 13;

}  // namespace

std::array<BYTE, kCodeTableRequestSize> WriteCodeTableRequest(std::string_view market, WORD kind,
                                                              const CodeTableValues& values)
{
    std::array<BYTE, kCodeTableRequestSize> out{};
    // A market shorter than four characters leaves zeros behind it, a longer one is cut. The five
    // values fill bytes 6 to 25.
    std::memcpy(out.data(), market.data(), std::min(market.size(), kMarketBytes));
    le::Put16(out.data() + kKindOffset, kind);
    for (std::size_t i = 0; i < values.size(); ++i)
        le::Put32(out.data() + kRequestValuesOffset + 4 * i, values[i]);
    return out;
}

bool ReadCodeTableAnswer(std::span<const BYTE> body, SCodeTableAnswer& out)
{
    // The fixed offsets read below all lie inside the 45-byte head, so this one check covers them.
    if (body.size() < kCodeTableAnswerHeadSize)
        return false;
    const BYTE* p = body.data();
    out.market.assign(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), kMarketBytes));
    out.kind = le::Get16(p + kKindOffset);
    out.hasTable = p[kHasTableOffset] != 0;
    out.count = le::Get32(p + kCountOffset);
    for (std::size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = le::Get32(p + kAnswerValuesOffset + 4 * i);
    // The count is checked against the bytes there before it sizes anything.
    const std::size_t available = (body.size() - kCodeTableAnswerHeadSize) / kCodeEntrySize;
    // A body of 157 bytes has room for (157 - 45) / 56 = 2 entries, so a count of 3 is refused.
    // The head fields of out are already filled by then, but entries is not set.
    if (out.count > available)
        return false;
    // A view into body, not a copy: the answer's bytes must outlive the use of out.entries.
    out.entries = body.subspan(kCodeTableAnswerHeadSize, static_cast<std::size_t>(out.count) * kCodeEntrySize);
    return true;
}

std::string_view CodeEntryKey(const CodeEntry& entry)
{
    // The search for the terminator stops after 38 bytes, at offset 42 where the value begins. The
    // view points into entry and lives no longer than it.
    const char* key = reinterpret_cast<const char*>(entry.data() + code_entry::kKeyOffset);
    return {key, ::strnlen(key, code_entry::kKeyBytes)};
}

std::int32_t CodeEntryValue(const CodeEntry& entry)
{
    // The bits are reread as signed: 0xFFFFFFFF gives -1, which falls below kMinListedValue.
    return static_cast<std::int32_t>(le::Get32(entry.data() + code_entry::kValueOffset));
}

bool CodeEntryHasSuffixFlags(const CodeEntry& entry)
{
    // Both bits are needed: 0x80 in byte 47 with 0x02 in byte 52 gives true, 0x80 with 0x01 gives
    // false.
    return (entry[code_entry::kFirstFlagByte] & code_entry::kFirstFlagBit) != 0 &&
           (entry[code_entry::kSecondFlagByte] & code_entry::kSecondFlagBit) != 0;
}
