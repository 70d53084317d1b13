/*
 * Converts flash-order and convertible-bond commands to and from their fixed-size records. The
 * typed functions only translate between their enum and an i32; WriteCommand and ReadCommand do
 * the layout for both, taking the record's size from the span. The fixed-extent spans in the
 * public signatures make that size certain at compile time, so the codec checks no lengths.
 */
#include "Business/Pentrix/Shared/OrderCommandRecords.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

namespace off = order_command_offset;

// The code field must end before the choice begins in the shorter record: 3 + 11 = 14 against 44 -
// 8 = 36. The 64-byte record then has room as well.
static_assert(off::kCode + off::kCodeSize <= kConvertibleBondCommandSize - off::kChoiceFromEnd);
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "the price is an IEEE single");

// The two records differ only in the zero gap between the code and the choice, so one codec
// serves both, placing the choice and the price from the record's end.
void WriteCommand(std::span<BYTE> out, const std::string& market, const std::string& code, std::int32_t choice,
                  float price)
{
    // Clearing first makes the gap zero and leaves no old bytes behind a short market or code.
    std::fill(out.begin(), out.end(), BYTE{0});
    PutRecordText(out.subspan(off::kMarket, off::kMarketSize), market);
    // An 11-character code uses the whole field, so a reader must stop at the field's end and not
    // count on a terminator.
    PutRecordTextUnterminated(out.subspan(off::kCode, off::kCodeSize), code);
    // Counted from the end, the choice lands at 64 - 8 = 56 in a flash order and at 44 - 8 = 36 in
    // a bond command, with the price 4 bytes further on.
    le::Put32(out.data() + out.size() - off::kChoiceFromEnd, static_cast<DWORD>(choice));
    // The price travels as its bit pattern, not as a rounded integer: 10.5 is stored as 0x41280000
    // and reads back exactly.
    le::Put32(out.data() + out.size() - off::kPriceFromEnd, std::bit_cast<DWORD>(price));
}

void ReadCommand(std::span<const BYTE> in, std::string& market, std::string& code, std::int32_t& choice, float& price)
{
    market = GetRecordText(in.subspan(off::kMarket, off::kMarketSize));
    code = GetRecordText(in.subspan(off::kCode, off::kCodeSize));
    choice = static_cast<std::int32_t>(le::Get32(in.data() + in.size() - off::kChoiceFromEnd));
    price = std::bit_cast<float>(le::Get32(in.data() + in.size() - off::kPriceFromEnd));
}

}  // namespace

void WriteFlashOrderCommand(const SFlashOrderCommand& command, std::span<BYTE, kFlashOrderCommandSize> out)
{
    WriteCommand(out, command.market, command.code, static_cast<std::int32_t>(command.side), command.price);
}

void ReadFlashOrderCommand(std::span<const BYTE, kFlashOrderCommandSize> in, SFlashOrderCommand& out)
{
    std::int32_t side = 0;
    ReadCommand(in, out.market, out.code, side, out.price);
    // The stored number is taken over unchanged: 2 reads back as MarketBuy.
    out.side = static_cast<EFlashOrderSide>(side);
}

void WriteConvertibleBondCommand(const SConvertibleBondCommand& command,
                                 std::span<BYTE, kConvertibleBondCommandSize> out)
{
    WriteCommand(out, command.market, command.code, static_cast<std::int32_t>(command.mode), command.price);
}

void ReadConvertibleBondCommand(std::span<const BYTE, kConvertibleBondCommandSize> in, SConvertibleBondCommand& out)
{
    std::int32_t mode = 0;
    ReadCommand(in, out.market, out.code, mode, out.price);
    out.mode = static_cast<EConvertibleBondMode>(mode);
}
