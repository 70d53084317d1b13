#include "Business/Pentrix/ConditionalOrder/Engine/COptionCursor.h"

#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>

COptionCursor::COptionCursor(std::span<BYTE> buffer)
    : m_buffer(buffer.first(std::min(buffer.size(), kMaxPolicyOptionBytes)))
{
}

std::optional<std::span<BYTE>> COptionCursor::AppendBlock(WORD type, BYTE role)
{
    const std::size_t size = GetOptionBlockSize(type);
    if (m_blocks >= kMaxPolicyOptionBlocks || size > m_buffer.size() - m_length)
        return std::nullopt;
    const std::span<BYTE> block = m_buffer.subspan(m_length, size);
    std::fill(block.begin(), block.end(), BYTE{0});
    SetField(block, option_head_field::kType, type);
    SetField(block, option_head_field::kBodyLength, static_cast<WORD>(GetOptionBodyLength(type)));
    SetField(block, option_head_field::kRole, role);
    m_length += size;
    ++m_blocks;
    return block.subspan(kOptionHeadSize);
}
