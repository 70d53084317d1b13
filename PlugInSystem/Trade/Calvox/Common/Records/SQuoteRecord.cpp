/*
 * Decodes and encodes the 141-byte quote record and picks a price from it. Reading and writing go
 * through the same offsets and the same walk over the order book, so a decoded record encodes back
 * to the same layout. Floats pass through their 32-bit patterns, which keeps the byte order
 * independent of the machine.
 */
#include "Common/Records/SQuoteRecord.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

// The bit casts below need equal sizes, and the record's format needs IEEE values.
static_assert(sizeof(float) == sizeof(DWORD) && std::numeric_limits<float>::is_iec559, "32-bit IEEE floats");

float GetFloat(const BYTE* p)
{
    return std::bit_cast<float>(le::Get32(p));
}

void PutFloat(BYTE* p, float value)
{
    le::Put32(p, std::bit_cast<DWORD>(value));
}

// Bytes is BYTE or const BYTE, so one walk serves both directions. For k = 2 it visits the ask at
// 61 + 16 = 77, then the bid at 101 + 16 = 117.
template <typename Bytes, typename Visit> void ForEachLevel(Bytes* record, Visit visit)
{
    for (std::size_t k = 0; k < kQuoteLevels; ++k) {
        visit(record + quote_field::kAsks + k * quote_field::kLevelSize, k, true);
        visit(record + quote_field::kBids + k * quote_field::kLevelSize, k, false);
    }
}

}  // namespace

std::uint32_t SQuoteRecord::MarketWord() const
{
    // "SHHQ" gives 0x51484853, since the first character is the lowest byte.
    return le::Get32(reinterpret_cast<const BYTE*>(market.data()));
}

// The view points into this record's code array, so it must not outlive the record.
std::string_view SQuoteRecord::Code() const
{
    const auto end = std::find(code.begin(), code.end(), '\0');
    return {code.data(), static_cast<std::size_t>(end - code.begin())};
}

void WriteQuoteRecord(const SQuoteRecord& quote, std::span<BYTE, kQuoteRecordSize> out)
{
    BYTE* p = out.data();
    std::memcpy(p + quote_field::kMarket, quote.market.data(), quote.market.size());
    std::memcpy(p + quote_field::kCode, quote.code.data(), quote.code.size());
    PutFloat(p + quote_field::kPreviousClose, quote.previousClose);
    std::memcpy(p + quote_field::kUnread29, quote.unread29.data(), quote.unread29.size());
    PutFloat(p + quote_field::kLastPrice, quote.lastPrice);
    std::memcpy(p + quote_field::kUnread45, quote.unread45.data(), quote.unread45.size());
    // The levels fill bytes 61 to 140; with the fields above every byte is written, so out needs
    // no clearing.
    ForEachLevel(p, [&](BYTE* at, std::size_t k, bool ask) {
        const SQuoteLevel& level = ask ? quote.asks[k] : quote.bids[k];
        PutFloat(at, level.price);
        PutFloat(at + 4, level.volume);
    });
}

bool ReadQuoteRecord(std::span<const BYTE> in, SQuoteRecord& out)
{
    if (in.size() < kQuoteRecordSize)
        return false;
    const BYTE* p = in.data();
    std::memcpy(out.market.data(), p + quote_field::kMarket, out.market.size());
    std::memcpy(out.code.data(), p + quote_field::kCode, out.code.size());
    out.previousClose = GetFloat(p + quote_field::kPreviousClose);
    std::memcpy(out.unread29.data(), p + quote_field::kUnread29, out.unread29.size());
    out.lastPrice = GetFloat(p + quote_field::kLastPrice);
    std::memcpy(out.unread45.data(), p + quote_field::kUnread45, out.unread45.size());
    ForEachLevel(p, [&](const BYTE* at, std::size_t k, bool ask) {
        SQuoteLevel& level = ask ? out.asks[k] : out.bids[k];
        level.price = GetFloat(at);
        level.volume = GetFloat(at + 4);
    });
    return true;
}

float QuotedFillPrice(const SQuoteRecord& quote, bool buying)
{
    const float first = buying ? quote.asks[0].price : quote.bids[0].price;
    const float second = buying ? quote.bids[0].price : quote.asks[0].price;
    // A buy with no ask and a best bid of 10.5 gets 10.5. Zero, negative and NaN prices all fail
    // the comparison and are passed over.
    for (const float candidate : {first, second, quote.lastPrice})
        if (candidate > 0)
            return candidate;
    return quote.previousClose;
}
