/*
 * Packs a stock code and price into 13 bytes and passes them between windows under an int. The
 * sender's copy is stored under a kind name and number, and the receiver must use the same kind to
 * take it.
 */
#include "Common/Records/SStockJumpItem.h"

#include "Common/Utility/LittleEndian.h"
#include "Platform/HandedRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kHandedKind = "SStockJumpItem";

}  // namespace

SStockJumpItem::SStockJumpItem(std::string_view code, float price)
{
    // The array starts zeroed and at most 8 bytes are copied, so byte 8 stays the terminator.
    const std::size_t length = std::min(code.size(), kStockJumpCodeLength);
    std::memcpy(m_bytes.data(), code.data(), length);
    le::Put32(m_bytes.data() + kStockJumpPriceOffset, std::bit_cast<std::uint32_t>(price));
}

std::string SStockJumpItem::Code() const
{
    const auto* text = reinterpret_cast<const char*>(m_bytes.data());
    // The bound of 9 stops the search before the price bytes.
    return std::string(text, ::strnlen(text, kStockJumpCodeLength + 1));
}

float SStockJumpItem::Price() const
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(le::Get32(m_bytes.data() + kStockJumpPriceOffset)));
}

int HandOverStockJumpItem(const SStockJumpItem& item)
{
    return plat::HandOverRecord(kHandedKind, std::make_shared<const SStockJumpItem>(item));
}

std::optional<SStockJumpItem> TakeStockJumpItem(int number)
{
    const std::shared_ptr<const void> record = plat::TakeHandedRecord(kHandedKind, number);
    if (record == nullptr)
        return std::nullopt;
    // Returns a copy, so the result does not depend on the shared record's lifetime.
    return *static_cast<const SStockJumpItem*>(record.get());
}
