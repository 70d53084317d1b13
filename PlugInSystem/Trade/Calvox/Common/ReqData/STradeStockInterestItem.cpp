/*
 * Turns watched-list records into message bytes and back. An item is nothing but its raw record,
 * and code and market are cut out of it on request, so bytes without an accessor pass unchanged
 * from an answer into an update. Both directions place whole records behind a fixed-size head.
 */
#include "Common/ReqData/STradeStockInterestItem.h"

#include "Common/Utility/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kCodeOffset = 0;
constexpr std::size_t kCodeField = 7;
constexpr std::size_t kMarketOffset = 7;
constexpr std::size_t kMarketField = 3;
constexpr std::size_t kUpdateCountOffset = 1;

// Writes no terminator itself: it stops one byte short of the field and relies on m_bytes starting
// zeroed. "1234567" in the 7-byte code field keeps "123456" and the zero after it.
void PutText(BYTE* field, std::size_t fieldSize, std::string_view text)
{
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

std::string GetText(const BYTE* field, std::size_t fieldSize)
{
    const auto* begin = reinterpret_cast<const char*>(field);
    // A record taken from raw bytes may fill its field with no terminator.
    return std::string(begin, ::strnlen(begin, fieldSize));
}

}  // namespace

STradeStockInterestItem::STradeStockInterestItem(std::string_view code, std::string_view market)
{
    PutText(m_bytes.data() + kCodeOffset, kCodeField, code);
    PutText(m_bytes.data() + kMarketOffset, kMarketField, market);
}

STradeStockInterestItem::STradeStockInterestItem(std::span<const BYTE, kStockInterestItemSize> bytes)
{
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
}

std::string STradeStockInterestItem::Code() const
{
    return GetText(m_bytes.data() + kCodeOffset, kCodeField);
}

std::string STradeStockInterestItem::Market() const
{
    return GetText(m_bytes.data() + kMarketOffset, kMarketField);
}

std::vector<BYTE> WriteStockInterestUpdate(std::span<const STradeStockInterestItem> items, BYTE flag)
{
    // The zero fill supplies bytes 5 to 20, which nothing below writes; two items give 21 + 2 * 41
    // = 103 bytes.
    std::vector<BYTE> body(kStockInterestUpdateHeadSize + items.size() * kStockInterestItemSize, 0);
    body[0] = flag;
    le::Put32(body.data() + kUpdateCountOffset, static_cast<DWORD>(items.size()));
    BYTE* out = body.data() + kStockInterestUpdateHeadSize;
    for (const STradeStockInterestItem& item : items) {
        std::memcpy(out, item.Bytes().data(), kStockInterestItemSize);
        out += kStockInterestItemSize;
    }
    return body;
}

std::optional<std::vector<STradeStockInterestItem>> ReadStockInterestList(std::span<const BYTE> data)
{
    if (data.size() < kStockInterestListHeadSize)
        return std::nullopt;
    const std::size_t count = le::Get32(data.data());
    // Dividing avoids overflow from a huge count, which is refused before reserve. With 102 bytes,
    // (102 - 20) / 41 = 2, so a count of 3 fails; spare bytes at the end are ignored.
    const std::size_t room = (data.size() - kStockInterestListHeadSize) / kStockInterestItemSize;
    if (count > room)
        return std::nullopt;
    std::vector<STradeStockInterestItem> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.emplace_back(
            data.subspan(kStockInterestListHeadSize + i * kStockInterestItemSize).first<kStockInterestItemSize>());
    return items;
}
